#pragma once

#include <exception>
#include <string>
#include <utility>

#include "orvane/error.hpp"
#include "orvane/object.hpp"
#include "orvane/variant.hpp"

// What every call into the library passes through, late-bound or typed. Text that is not
// well-formed UTF-8 is refused before anything runs: SQLite would store it raw and PostgreSQL as
// U+FFFD, so the same call would leave different data behind. So is text holding a NUL, which no
// database, INI file or document can hold: refused at once, a call never writes part of its work
// before meeting it. A standard exception from inside reaches the caller as the orvane::Error
// callers handle, never as a C++ type name.
namespace orvane::frame {

// The orvane::Error that stands for a standard exception: 7 "Out of memory" for a failed
// allocation (std::bad_alloc, and std::length_error, which a text past its size limit gives), 9
// for std::out_of_range, 6 for std::overflow_error and std::range_error, 5 for any other.
Error standardFailure(const std::exception& failure);

// Fails with 5 "Invalid procedure call or argument" when the text is not well-formed UTF-8 or
// holds a NUL.
void requireText(const std::string& text);
// As above for a given argument; an omitted one is no text.
void requireText(const Optional<std::string>& text);
// As above for a Variant holding a String; other kinds hold no text.
void requireText(const Variant& value);

// Runs the body of one typed entry point: each of `texts` (the method's text arguments) is
// checked first, and a standard exception from the body becomes standardFailure's Error. An
// orvane::Error passes unchanged.
template <class Body, class... Texts>
decltype(auto) entryPoint(Body&& body, const Texts&... texts) {
  (requireText(texts), ...);
  try {
    return std::forward<Body>(body)();
  } catch (const Error&) {
    throw;
  } catch (const std::exception& failure) {
    throw standardFailure(failure);
  }
}

}  // namespace orvane::frame
