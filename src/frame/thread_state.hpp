#pragma once

#include <cstdint>
#include <string>

namespace orvane::frame {

// The module state every object and procedure on one thread shares. It starts empty, false or 0
// at the thread's first use and keeps each value until it is set again on the same thread.
struct ThreadState {
  std::string CurrentConnectionString;
  bool CurrentSysDebug = false;
  bool CurrentOnErrorOnly = false;
  std::string CurrentRemoteHostIP;
  std::int32_t CurrentTextID = 0;
};

// The calling thread's state.
ThreadState& state();

// True when a trapped method that did not fail writes its success report: the debug switch on and
// "errors only" off.
bool successReportWanted();

}  // namespace orvane::frame
