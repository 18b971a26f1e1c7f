#pragma once

#include <exception>
#include <string>
#include <utility>

#include "orvane/checked.hpp"
#include "orvane/error.hpp"

// The library's side of the boundary that every call passes through (orvane/checked.hpp).
namespace orvane::frame {

// The orvane::Error that stands for a standard exception: 7 "Out of memory" for a failed
// allocation (std::bad_alloc, and std::length_error, which a text past its size limit gives), 9
// for std::out_of_range, 6 for std::overflow_error and std::range_error, 5 for any other.
Error standardFailure(const std::exception& failure);

using boundary::requireText;

// Runs `body` behind the boundary without a connection string argument: each of `texts` is
// checked first, and a standard exception from the body becomes standardFailure's Error. For the
// frame's own calls (a property assignment, a late-bound call's conversions).
template <class Body, class... Texts>
decltype(auto) entryPoint(Body&& body, const Texts&... texts) {
  return boundary::checkedCall(std::string::npos, std::forward<Body>(body), texts...);
}

}  // namespace orvane::frame
