/*
 * Checks the sign-in throttle by calling it directly, with no web server. The fixture owns the
 * time, so minutes of lockout pass by moving a variable, and a wrong password is played as an
 * admit followed by a report of failure. The last test runs on the default clock and checks the
 * limit on hashing instead.
 */
#include "web/sign_in_throttle.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using orvane::web::SignInThrottle;
using orvane::web::ThrottleLimits;
using Verdict = SignInThrottle::Verdict;

// A throttle on a clock the test moves.
class Throttle : public testing::Test {
 protected:
  // Declared before throttle_ so that it is initialised before the throttle can call the clock.
  SignInThrottle::Clock::time_point now_ = SignInThrottle::Clock::now();
  SignInThrottle throttle_{ThrottleLimits{}, [this] { return now_; }};

  Verdict attempt(const std::string& user, const std::string& address) {
    return throttle_.admit(user, address).first;
  }
  void fail(const std::string& user, const std::string& address, int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(attempt(user, address), Verdict::Allowed) << user << " " << address << " " << i;
      throttle_.failed(user, address);
    }
  }
};

TEST_F(Throttle, TenFailuresLockTheNameAndAddressForFifteenMinutes) {
  fail("alice", "10.0.0.1", 10);
  EXPECT_EQ(attempt("alice", "10.0.0.1"), Verdict::Locked);
  // Another address, and another name from the same address, are not locked.
  EXPECT_EQ(attempt("alice", "10.0.0.2"), Verdict::Allowed);
  EXPECT_EQ(attempt("bob", "10.0.0.1"), Verdict::Allowed);
  now_ += 14min;
  EXPECT_EQ(attempt("alice", "10.0.0.1"), Verdict::Locked);
  now_ += 2min;
  EXPECT_EQ(attempt("alice", "10.0.0.1"), Verdict::Allowed);
}

TEST_F(Throttle, FailuresOutsideTheWindowAndBeforeASignInDoNotCount) {
  fail("alice", "10.0.0.1", 9);
  now_ += 16min;
  // Eighteen failures in all, but the first nine are 16 minutes old and no longer count.
  fail("alice", "10.0.0.1", 9);
  EXPECT_EQ(attempt("alice", "10.0.0.1"), Verdict::Allowed);
  throttle_.succeeded("alice", "10.0.0.1");
  now_ += 2s;
  // Nine earlier failures plus this one would make ten and lock the pair, had the sign-in not
  // cleared them.
  fail("alice", "10.0.0.1", 1);
  EXPECT_EQ(attempt("alice", "10.0.0.1"), Verdict::Allowed);
}

TEST_F(Throttle, ANameFailingFromManyAddressesIsSlowedNeverLocked) {
  // One failure for each address keeps every pair far below ten, while the name reaches ten.
  for (int i = 0; i < 10; ++i) fail("admin", "10.0.1." + std::to_string(i), 1);
  // One attempt a second goes through, from any address; those between are refused at once.
  EXPECT_EQ(attempt("admin", "192.168.0.9"), Verdict::Allowed);
  EXPECT_EQ(attempt("admin", "192.168.0.9"), Verdict::Slowed);
  EXPECT_EQ(attempt("admin", "10.0.1.1"), Verdict::Slowed);
  now_ += 1100ms;
  EXPECT_EQ(attempt("admin", "192.168.0.9"), Verdict::Allowed);
  EXPECT_EQ(attempt("carol", "10.0.1.1"), Verdict::Allowed);
}

TEST(SignInThrottle, HashesOnABoundedNumberOfThreadsAndRefusesBeyond) {
  ThrottleLimits limits;
  limits.hashThreads = 1;
  SignInThrottle throttle(limits);
  {
    // The whole pair is kept, because its second half occupies the only hashing place until the
    // block ends.
    auto held = throttle.admit("alice", "10.0.0.1");
    ASSERT_EQ(held.first, Verdict::Allowed);
    EXPECT_EQ(throttle.admit("bob", "10.0.0.2").first, Verdict::Busy);
  }
  EXPECT_EQ(throttle.admit("bob", "10.0.0.2").first, Verdict::Allowed);
}

}  // namespace
