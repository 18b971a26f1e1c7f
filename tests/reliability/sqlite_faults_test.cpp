// The embedded database when its file cannot be written: a read-only file and a full disk. Each
// refused write fails with the database's own reason where the page can read it, and the file
// stays whole, holding exactly the writes that were reported done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "reliability/child_process.hpp"
#include "reliability/invariants.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;

class SqliteFaults : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
    // Closed connections leave the file alone, without its -wal and -shm companions.
    orvane::db::clearThreadPool();
    // The connection string is the prefix "sqlite:" followed by the path; chmod and file_size need
    // the bare path.
    path_ = connectionString().substr(std::string("sqlite:").size());
  }

  std::string integrity() { return scalar("PRAGMA integrity_check").toString(); }

  // The writes a page makes, each giving the failure the page can see (the error, or what the
  // trap put in LastError, or the failure result), empty when the write succeeded.
  struct Write {
    const char* name;
    std::function<std::string(const orvane::ObjectRef&, int)> call;
  };

  static std::vector<Write> writes() {
    return {
        {"AddIndividual",
         [](const orvane::ObjectRef& a, int i) {
           const auto call = callNamed(
               a, "AddIndividual",
               {{"Surname", "Full " + std::to_string(i)}, {"Comments", std::string(2000, 'c')}});
           return call.result.toLong() > 0 ? std::string() : "result 0";
         }},
        {"AddOrganisation",
         [](const orvane::ObjectRef& a, int i) {
           const auto call =
               callNamed(a, "AddOrganisation", {{"CompanyName", "Full " + std::to_string(i)}});
           return call.result.toLong() > 0 ? std::string() : "result 0";
         }},
        {"AddContact",
         [](const orvane::ObjectRef& a, int i) {
           // A freely running index would cycle through individuals 1 to 20. In the full-disk loop
           // this entry gets 2, 7, 12, 17, 22 and so on, which gives references 3, 8, 13, 18 and
           // then 3 again.
           const auto call = callNamed(a, "AddContact",
                                       {{"organisationRef", 501},
                                        {"individualRef", 1 + i % 20},
                                        {"MainContact", "Y"},
                                        {"JobTitle", std::string(1000, 'j')}});
           return call.result.toLong() > 0 ? std::string() : "result 0";
         }},
        {"AmmendLocation",
         [](const orvane::ObjectRef& a, int i) {
           const auto call = callNamed(a, "AmmendLocation",
                                       {{"sfEntityType", "individual"},
                                        {"sfSysRef", 1},
                                        {"sfEntLocRef", 0},
                                        {"sfAddress1", std::to_string(i) + " Full Street"},
                                        {"sfTown", "Leeds"},
                                        {"sfCountry", ""},
                                        {"sfCRef", 1},
                                        {"sfMain", "Y"},
                                        {"sfType", 3}});
           return call.result.toLong() > 0 ? std::string() : "result " + call.result.toString();
         }},
        {"InsertTelephoneNumber",
         [](const orvane::ObjectRef& a, int i) {
           const auto call = callNamed(a, "InsertTelephoneNumber",
                                       {{"TeleType", 20},
                                        {"individualRef", 1},
                                        {"Number", std::to_string(4960000 + i)},
                                        {"Main", "Y"}});
           // Compared as text, so that a Boolean and a number can both mark a refusal: "False" and
           // "-1" are failures, and other values count as a key.
           const std::string key = call.result.toString();
           return key != "False" && key != "-1" ? std::string() : "result " + key;
         }},
    };
  }

  // Runs a write with the debug trap on; its failure text ("" for none), the database's reason
  // included.
  static std::string attempt(const Write& write, const orvane::ObjectRef& a, int i) {
    std::string failure;
    try {
      failure = write.call(a, i);
    } catch (const orvane::Error& e) {
      return std::to_string(e.number) + " " + e.description;
    }
    const std::string trapped = a->get("LastError").toString();
    // Cleared after each read, because the same object serves the following writes and an old
    // reason would be charged to a later write that succeeded.
    a->put("LastError", Variant(""));
    // A trapped reason counts even when the result looked good: the text is then a space and the
    // reason, which is not empty, so the caller sees a refusal.
    if (!trapped.empty()) return failure + " " + trapped;
    return failure;
  }

  // Replaces the whole thread state first, so no setting from earlier work on this thread carries
  // over, and fills in the connection and debug settings before the object is created.
  static orvane::ObjectRef debuggedAddress(const std::string& connectionString) {
    orvane::frame::state() = orvane::frame::ThreadState{};
    orvane::frame::state().CurrentConnectionString = connectionString;
    orvane::frame::state().CurrentSysDebug = true;
    orvane::frame::state().CurrentOnErrorOnly = true;
    return orvane::create("Orvane.address");
  }

  std::string path_;
};

TEST_P(SqliteFaults, AReadOnlyFileRefusesEveryWriteWithItsReasonAndStaysWhole) {
  const orvane::test::Invariants invariants(connectionString());
  const orvane::test::RowCounts before = invariants.rows();
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  const std::string connection = connectionString();
  const orvane::test::ChildResult child = orvane::test::inChild([&] {
    // Root is not held back by file mode bits, so the writes would go through under that identity.
    // This has to come before the database is opened.
    orvane::test::dropRoot();
    const orvane::ObjectRef a = debuggedAddress(connection);
    std::string report;
    for (const Write& write : writes())
      report += std::string(write.name) + ": " + attempt(write, a, 1) + "\n";
    return report;
  });
  // Write permission returns before the child's outcome is asserted, since a failed ASSERT leaves
  // the test at once and would leave the file read-only.
  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
  ASSERT_TRUE(child.exited) << child.output;
  std::istringstream lines(child.output);
  int refused = 0;
  for (std::string line; std::getline(lines, line); ++refused) {
    EXPECT_NE(line.find("readonly database"), std::string::npos) << line;
  }
  // One line is due for each of the five writes; a report with too few lines, or none, would pass
  // the loop above unnoticed.
  EXPECT_EQ(refused, static_cast<int>(writes().size())) << child.output;
  EXPECT_EQ(integrity(), "ok");
  EXPECT_EQ(invariants.rowsLost(before, {}), 0) << invariants.rowsReport(before, {});
}

// The file may grow by a little only, so writes soon meet the limit, and go on meeting it.
TEST_P(SqliteFaults, AFullDiskRefusesWritesWithItsReasonAndKeepsWhatWasWritten) {
  const orvane::test::Invariants invariants(connectionString());
  const orvane::test::RowCounts before = invariants.rows();
  const std::string connection = connectionString();
  // The limit is the present size plus 65,536 bytes: a file of 200,000 bytes may reach 265,536. It
  // holds for each file the process extends, so companion files are bounded by the same figure.
  const auto limit = static_cast<rlim_t>(std::filesystem::file_size(path_) + 64 * 1024);
  const orvane::test::ChildResult child = orvane::test::inChild([&] {
    // Crossing the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write call fails instead and the database can report it.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both lowered, and an unprivileged process cannot raise a hard limit
    // again, so this is done in the child and not in the test process.
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    const orvane::ObjectRef a = debuggedAddress(connection);
    std::string report;
    const std::vector<Write> all = writes();
    for (int i = 0; i < 300; ++i) {
      // Takes the writes in turn: 300 rounds over five give 60 tries each, and round 7 picks entry
      // 2, AddContact. Small writes are thus still tried after large ones have been refused.
      const Write& write = all[static_cast<std::size_t>(i) % all.size()];
      const std::string failure = attempt(write, a, i);
      report += std::string(write.name) + (failure.empty() ? " ok" : ": " + failure) + "\n";
    }
    return report;
  });
  ASSERT_TRUE(child.exited) << child.output;

  orvane::test::Written written;
  int refused = 0;
  std::istringstream lines(child.output);
  for (std::string line; std::getline(lines, line);) {
    // Whole lines are compared, so only a write reported done enters the tally that the row check
    // uses.
    if (line == "AddIndividual ok") ++written.individuals;
    if (line == "AddOrganisation ok") ++written.organisations;
    if (line == "AddContact ok") ++written.contacts;
    if (line == "AmmendLocation ok") ++written.addressLinks;
    if (line == "InsertTelephoneNumber ok") ++written.telephones;
    if (line.ends_with(" ok")) continue;
    ++refused;
    // SQLite has two texts for a write that finds no room, those of SQLITE_FULL and SQLITE_IOERR,
    // so either is accepted.
    const bool reason = line.find("database or disk is full") != std::string::npos ||
                        line.find("disk I/O error") != std::string::npos;
    EXPECT_TRUE(reason) << line;
  }
  EXPECT_GT(written.individuals, 0) << "no write fitted in the limit";
  EXPECT_GT(refused, 100) << "the limit was not met";
  EXPECT_EQ(integrity(), "ok");
  EXPECT_EQ(invariants.rowsLost(before, written), 0) << invariants.rowsReport(before, written);
  EXPECT_EQ(invariants.broken(), "");
  std::printf("figures: full disk: %d writes refused, %ld kept\n", refused,
              written.individuals + written.organisations + written.contacts +
                  written.addressLinks + written.telephones);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteFaults, testing::Values("sqlite"),
                         orvane::test::backendName);

}  // namespace
