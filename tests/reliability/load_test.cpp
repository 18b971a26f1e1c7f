// Many page-script threads at once on one database: every call succeeds (no lock or busy error
// reaches a page), no owner ends with two main flags, every row a call reported is there, and no
// thread sees another's connection, text set or switches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "reliability/call_mix.hpp"
#include "reliability/invariants.hpp"

namespace {

using orvane::test::CallMix;
using orvane::test::Written;

// What one thread brings back. Each thread fills its own element and the main thread reads them
// after the joins, so no lock is needed.
struct ThreadResult {
  long calls = 0;
  std::vector<std::string> failures;
  Written written;
};

class Load : public orvane::test::DatabaseTest {};

TEST_P(Load, ThreadsOfMixedCallsLoseNothingAndKeepEveryMainFlagUnique) {
  loadSample();
  const orvane::test::LoadScale scale = orvane::test::loadScale();
  // The owners are prepared before rows() counts, so any rows this adds belong to the starting
  // figures.
  const orvane::test::SharedOwners owners =
      orvane::test::prepareLoad(connectionString(), scale.threads);
  const orvane::test::Invariants invariants(connectionString());
  ASSERT_EQ(invariants.broken(), "") << "the sample breaks an invariant before the run";
  const orvane::test::RowCounts before = invariants.rows();

  const bool postgresql = GetParam() == "postgresql";
  // Sized before the first thread starts, because the threads keep references to the elements and
  // growth would move them.
  std::vector<ThreadResult> results(static_cast<std::size_t>(scale.threads));
  std::vector<std::thread> threads;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < scale.threads; ++t) {
    // The thread number is captured by value, since the loop changes t while the threads run; what
    // is captured by reference outlives them through the joins below.
    threads.emplace_back([&, t] {
      ThreadResult& result = results[static_cast<std::size_t>(t)];
      CallMix mix(t, orvane::test::threadConnectionString(connectionString(), t), owners);
      for (int i = 0; i < scale.callsPerThread; ++i) {
        const orvane::test::MixOutcome outcome = mix.next();
        ++result.calls;
        if (!outcome.failure.empty())
          result.failures.push_back(outcome.call + ": " + outcome.failure);
      }
      // The server names the session by the connection string that opened it.
      if (postgresql) {
        const std::string session = orvane::general::LookupText(
            "SELECT current_setting('application_name')", mix.connectionString());
        // Thread 3 must find "orvane_load_3"; another name would mean it was given a session
        // opened with a different connection string.
        if (session != "orvane_load_" + std::to_string(t)) {
          result.failures.push_back("thread " + std::to_string(t) + " holds session " + session);
        }
      }
      result.written = mix.written();
      orvane::db::clearThreadPool();
    });
  }
  // The joins come before the clock is read and the results are used, so the time covers the
  // slowest thread and no element is still being written.
  for (std::thread& thread : threads) thread.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  long calls = 0;
  std::vector<std::string> failures;
  Written written;
  for (const ThreadResult& result : results) {
    calls += result.calls;
    failures.insert(failures.end(), result.failures.begin(), result.failures.end());
    written += result.written;
  }
  std::map<std::string, int> kinds;
  // Failures alike in their first 300 characters are counted together, so a fault met 500 times is
  // reported once as "500 x" and its text.
  for (const std::string& failure : failures) ++kinds[failure.substr(0, 300)];
  for (const auto& [failure, times] : kinds) ADD_FAILURE() << times << " x " << failure;
  EXPECT_EQ(failures.size(), 0u) << "calls failed under load";
  EXPECT_EQ(invariants.broken(), "");
  const long lost = invariants.rowsLost(before, written);
  // The report's queries run only when the expectation fails. The test goes on either way, so the
  // figures are printed for a failed run too.
  EXPECT_EQ(lost, 0) << invariants.rowsReport(before, written);
  std::printf("figures: load %s: %d threads, %ld calls, %zu failed, rows lost %ld, %.1f s\n",
              GetParam().c_str(), scale.threads, calls, failures.size(), lost, seconds);
}

// Runs the test once for each backend name, which GetParam() returns.
INSTANTIATE_TEST_SUITE_P(Backends, Load, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
