#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "orvane/export.hpp"
#include "orvane/object.hpp"
#include "orvane/variant.hpp"

// The one boundary of every call into the library, typed or late-bound. Text that is not
// well-formed UTF-8 is refused before anything runs: SQLite would store it raw and PostgreSQL as
// U+FFFD, so the same call would leave different data behind. So is text holding a NUL, which no
// database, INI file or document can hold: refused at once, a call never writes part of its work
// before meeting it. A standard exception from inside reaches the caller as the orvane::Error
// callers handle, never as a C++ type name.
namespace orvane::boundary {

// Fails with 5 "Invalid procedure call or argument" when the text is not well-formed UTF-8 or
// holds a NUL.
ORVANE_EXPORT void requireText(const std::string& text);
// As above for a given argument; an omitted one is no text.
ORVANE_EXPORT void requireText(const Optional<std::string>& text);
// As above for a Variant holding a String; other kinds hold no text.
ORVANE_EXPORT void requireText(const Variant& value);
// Any other argument holds no text.
template <class T>
void requireText(const T&) {}

// Called inside a catch block: an orvane::Error passes unchanged, a standard exception becomes
// the orvane::Error that stands for it (7 for a failed allocation, 9 for out_of_range, 6 for
// overflow_error and range_error, 5 for any other); anything else passes unchanged.
[[noreturn]] ORVANE_EXPORT void rethrowAsError();

// Makes a non-empty text the calling thread's connection string; an empty one changes nothing.
ORVANE_EXPORT void applyConnectionString(const std::string& connectionString);

// The position of the argument that the class's binding of `member` (a checked member of
// `owner`) marks as the per-thread connection string, or npos when it marks none.
ORVANE_EXPORT std::size_t connectionParameter(const Object& owner, const void* member);

// Runs `work` behind the boundary: every text argument among `arguments` is checked first, the
// one at position `connection` (npos: none) becomes the thread's connection string, and a
// standard exception from `work` is turned into orvane::Error.
template <class Work, class... A>
decltype(auto) checkedCall([[maybe_unused]] std::size_t connection, Work&& work,
                           const A&... arguments) {
  try {
    (requireText(arguments), ...);
    [[maybe_unused]] std::size_t position = 0;
    (
        [&](const auto& argument) {
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(argument)>, std::string>) {
            if (position == connection) applyConnectionString(argument);
          }
          ++position;
        }(arguments),
        ...);
    return std::forward<Work>(work)();
  } catch (...) {
    rethrowAsError();
  }
}

// A public member of a library class: called like the member function `Work` of its object
// (Owner, const when the member function is), with exactly its parameters, behind the library's
// boundary (checkedCall), with the connection string argument that the class's binding marks.
template <class Owner, auto Work, class R, class... A>
class CheckedCallable {
 public:
  // Bound to the object that holds it.
  explicit CheckedCallable(Owner* owner) : owner_(owner) {}
  // Never copied with another object's pointer: the object that holds it is not copied either.
  CheckedCallable(const CheckedCallable&) = delete;
  CheckedCallable& operator=(const CheckedCallable&) = delete;

  // Runs the member on its object.
  R operator()(A... arguments) const {
    // The binding is looked up once for every object of the class: the member sits at the same
    // place in each.
    static const std::size_t connection = connectionParameter(*owner_, this);
    return checkedCall(
        connection, [&]() -> R { return (owner_->*Work)(std::forward<A>(arguments)...); },
        arguments...);
  }

 private:
  Owner* owner_;
};

template <class F, F Work>
class CheckedMember;

// The checked member standing for a member function of C.
template <class C, class R, class... A, R (C::*Work)(A...)>
class CheckedMember<R (C::*)(A...), Work> : public CheckedCallable<C, Work, R, A...> {
 public:
  using CheckedCallable<C, Work, R, A...>::CheckedCallable;
};

// The checked member standing for a member function of C that leaves its object as it is.
template <class C, class R, class... A, R (C::*Work)(A...) const>
class CheckedMember<R (C::*)(A...) const, Work> : public CheckedCallable<const C, Work, R, A...> {
 public:
  using CheckedCallable<const C, Work, R, A...>::CheckedCallable;
};

}  // namespace orvane::boundary

namespace orvane {

// A checked public member standing for the member function `Work`, declared on one line:
//   Checked<&address::buildUserWork> BuildUser{this};
template <auto Work>
using Checked = boundary::CheckedMember<decltype(Work), Work>;

}  // namespace orvane
