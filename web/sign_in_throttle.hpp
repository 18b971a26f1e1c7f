#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::web {

// How failed sign-ins are limited.
struct ThrottleLimits {
  // Failures of one user name from one client address within `window` that lock that pair.
  std::size_t failures = 10;
  std::chrono::seconds window = std::chrono::minutes(15);
  // How long a locked pair stays locked.
  std::chrono::seconds lock = std::chrono::minutes(15);
  // Once a user name has failed `failures` times within `window` from any addresses, its attempts
  // are checked at most this often: slowed, never locked, so that nobody can lock another out.
  std::chrono::milliseconds nameInterval{1000};
  // Password hashes computed at once; an attempt beyond is answered at once instead of waiting.
  std::size_t hashThreads = 2;
};

// Failed sign-ins of this site process, by user name and client address. Thread-safe.
class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Verdict {
    Allowed,
    // The pair of name and address is locked.
    Locked,
    // The name has failed too often lately; an attempt for it was checked a moment ago.
    Slowed,
    // Every hashing thread is busy.
    Busy,
  };

  // A permit to compute one password hash, released when destroyed.
  class HashPermit {
   public:
    explicit HashPermit(SignInThrottle* owner) : owner_(owner) {}
    ~HashPermit();
    HashPermit(HashPermit&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    HashPermit(const HashPermit&) = delete;
    HashPermit& operator=(const HashPermit&) = delete;
    HashPermit& operator=(HashPermit&&) = delete;

   private:
    SignInThrottle* owner_;
  };

  // `now` gives the time (tests give their own).
  explicit SignInThrottle(ThrottleLimits limits = {},
                          std::function<Clock::time_point()> now = &Clock::now);

  // Whether an attempt for the name from the address may be checked now; with Allowed, the permit
  // of one hash, held while the password is checked.
  std::pair<Verdict, std::optional<HashPermit>> admit(const std::string& user,
                                                      const std::string& address);
  // Records a wrong password (or an unknown name) for the pair.
  void failed(const std::string& user, const std::string& address);
  // Forgets the pair's failures after a sign-in.
  void succeeded(const std::string& user, const std::string& address);

 private:
  struct Failures {
    std::vector<Clock::time_point> times;
    Clock::time_point lockedUntil{};
    Clock::time_point lastChecked{};
  };
  void forgetOld(Failures& failures, Clock::time_point now) const;
  void bound(std::map<std::string, Failures, std::less<>>& entries, Clock::time_point now);

  ThrottleLimits limits_;
  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  // Keyed by name, then by name and address ("name\naddress").
  std::map<std::string, Failures, std::less<>> names_;
  std::map<std::string, Failures, std::less<>> pairs_;
  std::counting_semaphore<> hashing_;
};

}  // namespace orvane::web
