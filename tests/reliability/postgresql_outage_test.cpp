// The database server goes away in the middle of a load and comes back: while it is down every
// call fails at once with the driver's reason (none waits past the login time-out, none crashes),
// and once it is back the same threads' calls succeed again, with nothing they reported lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "db/backend.hpp"
#include "db/backends/odbc/odbc_connection.hpp"
#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "reliability/call_mix.hpp"
#include "reliability/invariants.hpp"
#include "reliability/private_cluster.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Call {
  Clock::time_point start;
  Clock::time_point end;
  std::string failure;
};

// When the server was taken down and brought back, as the calls' clock tells it.
struct Outage {
  Clock::time_point goingDown;
  Clock::time_point down;
  Clock::time_point comingUp;
  Clock::time_point up;
};

constexpr int kThreads = 4;

TEST(PostgresqlOutage, CallsFailAtOnceWhileTheServerIsDownAndSucceedWhenItIsBack) {
  orvane::test::PrivateCluster cluster;
  orvane::db::openConnection(cluster.connectionString("postgres"))
      ->execute("CREATE DATABASE outage");
  const std::string database = cluster.connectionString("outage");
  orvane::db::initDatabase(database, true);
  const orvane::test::SharedOwners owners = orvane::test::prepareLoad(database, kThreads);
  const orvane::test::Invariants invariants(database);
  const orvane::test::RowCounts before = invariants.rows();
  orvane::db::clearThreadPool();

  std::atomic<bool> stop{false};
  std::vector<std::vector<Call>> calls(kThreads);
  std::vector<orvane::test::Written> written(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      orvane::test::CallMix mix(t, orvane::test::threadConnectionString(database, t), owners);
      while (!stop) {
        Call call{Clock::now(), {}, {}};
        call.failure = mix.next().failure;
        call.end = Clock::now();
        calls[static_cast<std::size_t>(t)].push_back(call);
      }
      written[static_cast<std::size_t>(t)] = mix.written();
      orvane::db::clearThreadPool();
    });
  }
  Outage outage;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  outage.goingDown = Clock::now();
  cluster.down();
  outage.down = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  outage.comingUp = Clock::now();
  cluster.up();
  outage.up = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  stop = true;
  for (std::thread& thread : threads) thread.join();

  long before_ = 0, during = 0, after = 0, spanning = 0;
  std::map<std::string, int> reasons;
  const double slowest = orvane::db::odbc::kLoginTimeoutSeconds + 2.0;
  for (int t = 0; t < kThreads; ++t) {
    long succeededAfter = 0;
    for (const Call& call : calls[static_cast<std::size_t>(t)]) {
      const double seconds = std::chrono::duration<double>(call.end - call.start).count();
      EXPECT_LT(seconds, slowest) << "a call waited " << seconds << " s: " << call.failure;
      if (call.end < outage.goingDown) {
        ++before_;
        EXPECT_EQ(call.failure, "") << "before the outage";
      } else if (call.start > outage.down && call.end < outage.comingUp) {
        ++during;
        EXPECT_NE(call.failure, "") << "a call succeeded with the server down";
        ++reasons[call.failure.substr(0, 300)];
      } else if (call.start > outage.up) {
        ++after;
        EXPECT_EQ(call.failure, "") << "after the server came back";
        if (call.failure.empty()) ++succeededAfter;
      } else if (!call.failure.empty()) {
        ++spanning;
      }
    }
    EXPECT_GT(succeededAfter, 0) << "thread " << t << " never worked again";
  }
  EXPECT_GT(during, kThreads) << "too few calls met the outage";
  for (const auto& [reason, times] : reasons) {
    // The driver's own words: the server's socket is gone.
    EXPECT_NE(reason.find("connection to server on socket"), std::string::npos)
        << times << " x " << reason;
  }

  orvane::test::Written all;
  for (const orvane::test::Written& w : written) all += w;
  EXPECT_EQ(invariants.broken(), "");
  // A write whose answer the outage cut off may have been stored or not: only those can differ.
  const long differing = invariants.rowsLost(before, all);
  EXPECT_LE(differing, spanning) << invariants.rowsReport(before, all);
  EXPECT_EQ(invariants.rowsMissing(before, all), 0) << invariants.rowsReport(before, all);
  std::printf(
      "figures: outage: %d threads, %ld calls before, %ld while down (all failed), %ld after, "
      "%ld cut off\n",
      kThreads, before_, during, after, spanning);
  orvane::db::clearThreadPool();
}

}  // namespace
