#pragma once

#include "orvane/variant.hpp"

// The server's local clock. Every "today" and "now" the library computes itself comes from here,
// so that tests can fix the date a card expires against or an order number carries.
namespace orvane::frame {

// The local date and time now, to the second; the fixed time while a FixedClock lives.
Date localNow();

// Fixes localNow() for the whole process while it lives (tests); the clock in force before comes
// back when it ends.
class FixedClock {
 public:
  explicit FixedClock(Date at);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  bool wasFixed_;
  double previous_;
};

}  // namespace orvane::frame
