#include "frame/clock.hpp"

#include <atomic>
#include <ctime>

namespace orvane::frame {
namespace {

// Read by any thread, written only by tests while they fix the clock.
std::atomic<bool> fixed{false};
std::atomic<double> fixedSerial{0};

}  // namespace

Date localNow() {
  if (fixed.load()) return Date{fixedSerial.load()};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

FixedClock::FixedClock(Date at) : wasFixed_(fixed.load()), previous_(fixedSerial.load()) {
  fixedSerial.store(at.serial);
  fixed.store(true);
}

FixedClock::~FixedClock() {
  fixedSerial.store(previous_);
  fixed.store(wasFixed_);
}

}  // namespace orvane::frame
