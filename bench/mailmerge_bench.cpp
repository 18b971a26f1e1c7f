// A mail merge of 1,000 recipients with five merge fields in the body, against the look-ups the
// merge runs alone: the statements recorded from the same merge, run bare with SQLite (each
// prepared once, each on its own as the merge runs them, every row stepped and every column
// read). The ratio is what the library adds to its look-ups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/mailmerge.hpp"
#include "recorded_statements.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace bench = orvane::bench;

constexpr int kRecipients = 1000;
constexpr int kFirstRecipient = 10001;

// The sample database with 1,000 people, each a member with an e-mail record numbered as the
// person is.
const std::string& mergeDatabase() {
  static const std::string path = [] {
    const std::string& sample = bench::samplePath();
    auto connection = orvane::db::openConnection("sqlite:" + sample);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT " +
                                std::to_string(kFirstRecipient) +
                                " UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(kFirstRecipient + kRecipients - 1) + ") ";
    for (const char* insert : {
             "INSERT INTO individual (individual_ref, title, forenames, surname) "
             "SELECT i, 'Dr', 'Alex', 'Person' || i FROM n",
             "INSERT INTO member (member_ref, individual_ref, account_name) "
             "SELECT i, i, 'Account ' || i FROM n",
             "INSERT INTO email (email_ref, individual_ref, email_address, type) "
             "SELECT i, i, 'person' || i || '@example.org', 30 FROM n",
         }) {
      connection->execute(numbers + insert);
    }
    return sample;
  }();
  return path;
}

void mergeAll(orvane::MailMerge& merge) {
  for (std::int32_t recipient = kFirstRecipient; recipient < kFirstRecipient + kRecipients;
       ++recipient) {
    std::string body =
        "Dear [Title] [Forenames] [Surname],\r\nyour membership [MemberNo] ([AccountName]) is due.";
    std::int32_t emailRef = recipient, group = 1;
    orvane::Optional<bool> returnIfFalse;
    std::string connection;
    benchmark::DoNotOptimize(
        merge.BuildEmailText(body, emailRef, group, returnIfFalse, connection));
  }
}

void merge_vs_floor(benchmark::State& state) {
  orvane::MailMerge merge;
  const std::vector<std::string> statements =
      bench::statementsOf(mergeDatabase(), [&] { mergeAll(merge); });
  bench::BareStatements floor(mergeDatabase(), statements, bench::Batching::EachAlone);
  orvane::frame::state().CurrentConnectionString = "sqlite:" + mergeDatabase();
  bench::sideBySide(state, bench::repeated(1, [&] { mergeAll(merge); }),
                    bench::repeated(1, [&] { floor.run(); }));
  state.counters["statements"] = static_cast<double>(statements.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("merge_vs_floor", merge_vs_floor)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
