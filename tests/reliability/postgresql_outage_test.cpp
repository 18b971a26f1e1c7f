// The database server goes away in the middle of a load and comes back: while it is down every
// call fails at once with the driver's reason (none waits past the login time-out, none crashes),
// and once it is back the same threads' calls succeed again, with nothing they reported lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// How far a load thread has got, for the test to wait on.
struct Progress {
  std::atomic<long> calls{0};
  std::atomic<long> successes{0};
};

// Waits `least`, then on until every thread has counted `more` beyond what `counter` showed when
// the wait began, for at most a minute: on a slow or loaded machine a fixed pause may pass before
// a thread has made a single call. The first call counted may have begun before the wait; every
// further one began within it.
void waitFor(std::array<Progress, kThreads>& progress, std::atomic<long> Progress::*counter,
             long more, std::chrono::seconds least) {
  std::array<long, kThreads> from{};
  for (int t = 0; t < kThreads; ++t) from[t] = (progress[t].*counter).load();
  std::this_thread::sleep_for(least);
  const Clock::time_point limit = Clock::now() + std::chrono::minutes(1);
  const auto behind = [&] {
    for (int t = 0; t < kThreads; ++t) {
      if ((progress[t].*counter).load() < from[t] + more) return true;
    }
    return false;
  };
  while (behind() && Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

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
  std::array<Progress, kThreads> progress;
  std::vector<std::vector<Call>> calls(kThreads);
  std::vector<orvane::test::Written> written(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      orvane::test::CallMix mix(t, orvane::test::threadConnectionString(database, t), owners);
      while (!stop) {
        Call call{Clock::now(), {}, {}};
        call.failure = mix.next().failure;
        call.end = Clock::now();
        calls[static_cast<std::size_t>(t)].push_back(call);
        if (call.failure.empty()) ++progress[t].successes;
        ++progress[t].calls;
      }
      written[static_cast<std::size_t>(t)] = mix.written();
      orvane::db::clearThreadPool();
    });
  }
  // ORVANE_FAULT_ROUNDS / 100 outages, at least one, each of 3 s after 2 s of service. Every
  // span lasts until each thread has made calls wholly within it: two that succeeded before an
  // outage, two that met the server down, and after the last outage one that succeeded.
  const char* rounds = std::getenv("ORVANE_FAULT_ROUNDS");
  const int outageCount = std::max(1, (rounds == nullptr ? 0 : std::atoi(rounds)) / 100);
  std::vector<Outage> outages(static_cast<std::size_t>(outageCount));
  for (Outage& outage : outages) {
    waitFor(progress, &Progress::successes, 2, std::chrono::seconds(2));
    outage.goingDown = Clock::now();
    cluster.down();
    outage.down = Clock::now();
    waitFor(progress, &Progress::calls, 3, std::chrono::seconds(3));
    outage.comingUp = Clock::now();
    cluster.up();
    outage.up = Clock::now();
  }
  waitFor(progress, &Progress::successes, 2, std::chrono::seconds(2));
  stop = true;
  for (std::thread& thread : threads) thread.join();

  // A call made wholly while the server was up must succeed, one made wholly while it was down
  // must fail; one that a stop or a start cut through may do either.
  const auto whileDown = [&](const Call& call) {
    return std::any_of(outages.begin(), outages.end(), [&](const Outage& outage) {
      return call.start > outage.down && call.end < outage.comingUp;
    });
  };
  const auto whileUp = [&](const Call& call) {
    Clock::time_point upFrom{};
    for (const Outage& outage : outages) {
      if (call.start > upFrom && call.end < outage.goingDown) return true;
      upFrom = outage.up;
    }
    return call.start > upFrom;
  };
  long served = 0, during = 0, spanning = 0;
  std::map<std::string, int> reasons;
  const double slowest = orvane::db::odbc::kLoginTimeoutSeconds + 2.0;
  for (int t = 0; t < kThreads; ++t) {
    long succeededAfter = 0;
    for (const Call& call : calls[static_cast<std::size_t>(t)]) {
      const double seconds = std::chrono::duration<double>(call.end - call.start).count();
      EXPECT_LT(seconds, slowest) << "a call waited " << seconds << " s: " << call.failure;
      if (whileUp(call)) {
        ++served;
        EXPECT_EQ(call.failure, "") << "with the server up";
        if (call.start > outages.back().up && call.failure.empty()) ++succeededAfter;
      } else if (whileDown(call)) {
        ++during;
        EXPECT_NE(call.failure, "") << "a call succeeded with the server down";
        ++reasons[call.failure.substr(0, 300)];
      } else if (!call.failure.empty()) {
        ++spanning;
      }
    }
    EXPECT_GT(succeededAfter, 0) << "thread " << t << " never worked again";
  }
  EXPECT_GT(during, kThreads * outageCount) << "too few calls met an outage";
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
      "figures: outage: %d outages, %d threads, %ld calls with the server up (all succeeded), "
      "%ld while down (all failed), %ld cut off\n",
      outageCount, kThreads, served, during, spanning);
  orvane::db::clearThreadPool();
}

}  // namespace
