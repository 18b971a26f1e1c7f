/*
 * Decides whether a sign-in attempt may go on to password hashing, from failures kept in memory
 * per name and per name-and-address pair. A caller asks admit first, holds its permit while
 * hashing, then reports through failed or succeeded. One mutex guards both maps; the hashing
 * semaphore is taken outside it.
 */
#include "web/sign_in_throttle.hpp"

#include <algorithm>
#include <iterator>

namespace orvane::web {

namespace {

// Entries kept at most per map; beyond, those without a recent failure or a lock are dropped, so
// that a stream of invented names cannot grow the process without end.
constexpr std::size_t kMostEntries = 100000;

std::string pairKey(const std::string& user, const std::string& address) {
  return user + '\n' + address;
}

}  // namespace

SignInThrottle::HashPermit::~HashPermit() {
  // A moved-from permit has a null owner, so passing one out of admit gives its slot back once.
  if (owner_ != nullptr) owner_->hashing_.release();
}

SignInThrottle::SignInThrottle(ThrottleLimits limits, std::function<Clock::time_point()> now)
    : limits_(limits),
      now_(std::move(now)),
      hashing_(static_cast<std::ptrdiff_t>(std::max<std::size_t>(limits.hashThreads, 1))) {}

void SignInThrottle::forgetOld(Failures& failures, Clock::time_point now) const {
  std::erase_if(failures.times, [&](Clock::time_point at) { return now - at > limits_.window; });
}

void SignInThrottle::bound(std::map<std::string, Failures, std::less<>>& entries,
                           Clock::time_point now) {
  if (entries.size() <= kMostEntries) return;
  for (auto at = entries.begin(); at != entries.end();) {
    forgetOld(at->second, now);
    const bool idle = at->second.times.empty() && at->second.lockedUntil <= now;
    at = idle ? entries.erase(at) : std::next(at);
  }
}

std::pair<SignInThrottle::Verdict, std::optional<SignInThrottle::HashPermit>> SignInThrottle::admit(
    const std::string& user, const std::string& address) {
  const Clock::time_point now = now_();
  {
    std::lock_guard lock(mutex_);
    if (const auto pair = pairs_.find(pairKey(user, address));
        pair != pairs_.end() && pair->second.lockedUntil > now) {
      return {Verdict::Locked, std::nullopt};
    }
    if (const auto name = names_.find(user); name != names_.end()) {
      Failures& failures = name->second;
      forgetOld(failures, now);
      if (failures.times.size() >= limits_.failures) {
        if (now - failures.lastChecked < limits_.nameInterval)
          return {Verdict::Slowed, std::nullopt};
        // Refused attempts leave this mark alone and so do not prolong the wait: with the default
        // 1000 ms, tries at 0, 400 and 1000 ms pass, are slowed, and pass.
        failures.lastChecked = now;
      }
    }
  }
  if (!hashing_.try_acquire()) return {Verdict::Busy, std::nullopt};
  return {Verdict::Allowed, HashPermit(this)};
}

void SignInThrottle::failed(const std::string& user, const std::string& address) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  // Sweep before the lookups below: a new entry has no times and no lock, so a later sweep could
  // erase it and leave its reference dangling.
  bound(names_, now);
  bound(pairs_, now);
  Failures& name = names_[user];
  forgetOld(name, now);
  name.times.push_back(now);
  Failures& pair = pairs_[pairKey(user, address)];
  forgetOld(pair, now);
  pair.times.push_back(now);
  if (pair.times.size() >= limits_.failures) {
    pair.lockedUntil = now + limits_.lock;
    // After the lock ends, the pair needs a full count of new failures to lock again.
    pair.times.clear();
  }
}

void SignInThrottle::succeeded(const std::string& user, const std::string& address) {
  std::lock_guard lock(mutex_);
  // The name's own failures stay, so one sign-in does not end the slowing that other addresses
  // caused.
  pairs_.erase(pairKey(user, address));
}

}  // namespace orvane::web
