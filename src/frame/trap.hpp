#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "frame/boundary.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace orvane::frame {

// The debug trap of a method: the thread's debug switch is read once, when the call starts. With it
// on, a failure inside `body` is handed to `onFailure` (which writes the method's own failure text)
// and the call goes on to return its result as it stood; with it off the failure reaches the
// caller. A standard exception is trapped as the orvane::Error that stands for it.
template <class Body, class OnFailure>
void trapped(Body&& body, OnFailure&& onFailure) {
  if (!state().CurrentSysDebug) {
    std::forward<Body>(body)();
    return;
  }
  try {
    std::forward<Body>(body)();
  } catch (const Error& failure) {
    std::forward<OnFailure>(onFailure)(failure);
  } catch (const std::exception& failure) {
    std::forward<OnFailure>(onFailure)(standardFailure(failure));
  }
}

// "number: description", the failure text of most trapped methods.
std::string numberAndDescription(const Error& failure);

// "Description: ...<br>Source: ...<br>Step: " + step + suffix, the failure text of the methods
// that count steps.
std::string describeWithStep(const Error& failure, std::string_view step,
                             std::string_view suffix = {});

}  // namespace orvane::frame
