/*
 * Holds one ThreadState per thread and derives the success-report decision from it.
 */
#include "frame/thread_state.hpp"

namespace orvane::frame {

ThreadState& state() {
  thread_local ThreadState current;
  return current;
}

bool successReportWanted() { return state().CurrentSysDebug && !state().CurrentOnErrorOnly; }

}  // namespace orvane::frame
