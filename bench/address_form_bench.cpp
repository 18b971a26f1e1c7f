// What an address form costs through the gateway against the bare cost of as many prepared
// look-ups as the form runs: every caption, setting and list is a look-up of its own, each on a
// pooled connection. The ratio of the two benchmarks is the figure to watch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "frame/thread_state.hpp"
#include "orvane/address.hpp"
#include "sample_database.hpp"

namespace {

using orvane::bench::samplePath;

// Builds one address form over a connection that counts its statements, then uses that count as
// the number of bare look-ups per iteration. The count is taken once per process, and both
// benchmarks ask for it before their timed loops, so either can run first or alone. The counter is
// a global because the connections are made inside a backend factory, where the benchmark has no
// handle on them. It has no locking, so counting has to stay on one thread.
long statementsRun = 0;

// A SQLite connection that counts the statements sent through it.
class CountingConnection final : public orvane::db::Connection {
 public:
  explicit CountingConnection(std::unique_ptr<orvane::db::Connection> inner)
      : inner_(std::move(inner)) {}
  const orvane::db::Dialect& dialect() const override { return inner_->dialect(); }
  std::unique_ptr<orvane::db::Rows> query(std::string_view sql) override {
    ++statementsRun;
    return inner_->query(sql);
  }
  void execute(std::string_view sql) override {
    ++statementsRun;
    inner_->execute(sql);
  }
  // Procedure calls pass through uncounted; the figure covers only text sent through query and
  // execute.
  std::unique_ptr<orvane::db::Rows> callRows(const orvane::db::ProcedureCall& call) override {
    return inner_->callRows(call);
  }
  orvane::Variant callExecute(const orvane::db::ProcedureCall& call) override {
    return inner_->callExecute(call);
  }
  bool reset() override { return inner_->reset(); }

 private:
  std::unique_ptr<orvane::db::Connection> inner_;
};

std::string buildForm(orvane::address& form) {
  // A details mask of -1 has all sixteen bits set. These locals are made anew on each call, so
  // every iteration starts from the same input.
  std::int16_t details = -1, mandatory = 578;
  std::string displayName = "14 Larkspur Close, Leeds, WEST YORKSHIRE", differentiator,
              add1 = "14 Larkspur Close", add2 = "Headingley", add3, town = "Leeds",
              county = "West Yorkshire", postcode = "LS6 3QT", country = "United Kingdom",
              countryRef, typeList = "40,41,42,43", entityType = "INDIVIDUAL", prefix, comments,
              connection;
  std::int32_t type = 40, sysRef = 1, locRef = 2002;
  orvane::Optional<std::string> main;
  orvane::Optional<bool> showMain;
  return form
      .BuildAddress(details, mandatory, displayName, differentiator, add1, add2, add3, town, county,
                    postcode, country, countryRef, type, typeList, main, showMain, entityType,
                    sysRef, locRef, prefix, comments, connection)
      .toString();
}

// How many statements one form runs, counted once on a counting connection.
long statementsPerForm() {
  // The static initialiser runs once, so the backend is registered once and later calls just
  // return the stored number.
  static const long count = [] {
    // Dropping the eight characters of "counted:" leaves the path, so "counted:a.db" opens
    // "sqlite:a.db" inside the counting wrapper.
    orvane::db::registerBackend("counted:", [](std::string_view text) {
      return std::unique_ptr<orvane::db::Connection>(std::make_unique<CountingConnection>(
          orvane::db::openConnection("sqlite:" + std::string(text.substr(8)))));
    });
    orvane::frame::state().CurrentConnectionString = "counted:" + samplePath();
    orvane::frame::state().CurrentTextID = 1;
    orvane::address form;
    // Zeroed right before the build, so nothing run earlier is included.
    statementsRun = 0;
    buildForm(form);
    return statementsRun;
  }();
  return count;
}

void FormThroughGateway(benchmark::State& state) {
  const long statements = statementsPerForm();
  // Must follow statementsPerForm(), whose first call leaves the counting connection string in the
  // thread state; set earlier, it would be overwritten and the timed forms would go through the
  // wrapper.
  orvane::frame::state().CurrentConnectionString = "sqlite:" + samplePath();
  orvane::frame::state().CurrentTextID = 1;
  orvane::address form;
  for (auto _ : state) benchmark::DoNotOptimize(buildForm(form));
  state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(FormThroughGateway);

void FormBarePreparedLookups(benchmark::State& state) {
  const long statements = statementsPerForm();
  sqlite3* db = nullptr;
  sqlite3_open(samplePath().c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND "
                     "web_text_label = 'Address1' AND text_id = 1",
                     -1, &statement, nullptr);
  for (auto _ : state) {
    // One iteration stands for one whole form: a form of 30 statements is matched by 30 runs of
    // this single look-up.
    for (long i = 0; i < statements; ++i) {
      // A stepped statement has to be reset before it can return its row again; on the first pass
      // this changes nothing.
      sqlite3_reset(statement);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
      }
    }
  }
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(FormBarePreparedLookups);

}  // namespace

BENCHMARK_MAIN();
