// Loading a report costs in proportion to its page instances: a report of 40 pages against one of
// 20, each page holding a value for each of the report's ten parameters, loaded one after the
// other in every iteration on the same database.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/report.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace bench = orvane::bench;

// Fills the sample database with two reports that differ in page count, then times loading the
// larger against the smaller. The rows are written once, at the first call for the database path,
// and the timed loads only follow after that. Each load checks its page count, so a time stands
// for a report with all its pages. The keys in the inserts are computed from report, page and
// parameter numbers, and the later inserts depend on rows written by the earlier ones.
constexpr int kParameters = 10;

// Report `report` with ten parameter definitions and `pages` page instances, each holding a value
// for every definition. Keys are made from the report's number so that reports never share one.
void addReport(orvane::db::Connection& connection, int report, int pages) {
  const std::string r = std::to_string(report);
  // Yields from up to from + count - 1, so numbers(1, 10) gives 1 to 10. The first row comes out
  // unconditionally, so a count of zero would still give one.
  const auto numbers = [](int from, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(from) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(from + count - 1) + ") ";
  };
  connection.execute(
      "INSERT INTO report (report_ref, report_name, report_file_name_old, report_file_name_new, "
      "report_status, asp_file_name_new) VALUES (" +
      r + ", 'Report " + r + "', 'r.rpt', 'r.rpt', 1, '/render')");
  // Definition keys are report * 100 + i: report 120 gets 12001 to 12010.
  connection.execute(numbers(1, kParameters) +
                     "INSERT INTO report_parameter_definition (report_parameter_definition_ref, "
                     "report_ref, parameter_name, parameter_pass_name, parameter_default_value, "
                     "parameter_value_type, parameter_order, parameter_prompt) SELECT " +
                     r + " * 100 + i, " + r +
                     ", 'Parameter ' || i, 'p' || i, 'default ' || i, 3, i, 'Prompt ' || i FROM n");
  // Page keys are report * 10 + i, so 20 pages of report 120 take 1201 to 1220 and 40 pages of
  // report 140 take 1401 to 1440. Report numbers must lie far enough apart for these ranges not to
  // meet.
  connection.execute(numbers(1, pages) +
                     "INSERT INTO report_page_instance (report_page_instance_ref, report_ref, "
                     "page_name, page_report_ref, page_report_status, context_user) SELECT " +
                     r + " * 10 + i, " + r + ", 'Page ' || i, i, 1, 'desk' FROM n");
  // Joins the pages and definitions just inserted, giving 200 values for 20 pages. The factor 11
  // exceeds the highest parameter order, 10, so keys of neighbouring pages stay apart: page 1201
  // ends at 13221 and page 1202 starts at 13223.
  connection.execute(
      "INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, "
      "parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) "
      "SELECT p.report_page_instance_ref * 11 + d.parameter_order, d.parameter_name, "
      "'value ' || p.report_page_instance_ref, d.parameter_prompt, 1, 3, 'desk' "
      "FROM report_page_instance p JOIN report_parameter_definition d ON d.report_ref = "
      "p.report_ref WHERE p.report_ref = " +
      r);
  // Links each page and definition to its value by computing the value's key again; this
  // expression must stay the same as in the insert above.
  connection.execute(
      "INSERT INTO report_page_instance_parameter (report_page_instance_ref, "
      "report_parameter_definition_ref, report_parameter_ref, user_context) "
      "SELECT p.report_page_instance_ref, d.report_parameter_definition_ref, "
      "p.report_page_instance_ref * 11 + d.parameter_order, 'desk' "
      "FROM report_page_instance p JOIN report_parameter_definition d ON d.report_ref = "
      "p.report_ref WHERE p.report_ref = " +
      r);
}

constexpr std::int16_t kTwentyPages = 120;
constexpr std::int16_t kFortyPages = 140;

const std::string& reportDatabase() {
  // The benchmark function can be called several times, and a second fill would insert the same
  // keys again.
  static const std::string path = [] {
    const std::string& sample = bench::samplePath();
    auto connection = orvane::db::openConnection("sqlite:" + sample);
    addReport(*connection, kTwentyPages, 20);
    addReport(*connection, kFortyPages, 40);
    return sample;
  }();
  return path;
}

void load(std::int16_t reportRef, std::size_t pages) {
  orvane::Report report;
  std::int16_t ref = reportRef;
  // The same context that addReport writes into its rows.
  std::string context = "desk", connection;
  report.LoadReport(ref, context, connection);
  // Throws on a wrong page count, so that a short load is not timed as a full one.
  if (static_cast<std::size_t>(report.PageInstanceCount()) != pages) {
    throw std::runtime_error("the report did not load its pages");
  }
}

void report_linear(benchmark::State& state) {
  orvane::frame::state().CurrentConnectionString = "sqlite:" + reportDatabase();
  // The larger report goes first: with cost in proportion to pages, its time is about twice the
  // second, and any fixed cost per load pulls that below two.
  bench::sideBySide(state, bench::repeated(1, [] { load(kFortyPages, 40); }),
                    bench::repeated(1, [] { load(kTwentyPages, 20); }));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("report_linear", report_linear)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes last because the benchmarks read their database until the run is over.
  bench::removeDatabases();
  return 0;
}
