#pragma once

#include <span>
#include <string_view>

namespace orvane::catalogue {

// The contract comment of an exported class (member empty) or of one of its public members, as
// the public headers write it; generated from them when the library is built.
struct HeaderComment {
  std::string_view className;  // the C++ class name
  std::string_view base;       // for a class: the class it derives from, if any
  std::string_view member;     // empty for the class's own comment
  std::string_view text;
};

// Every comment of the public headers, classes before their members.
std::span<const HeaderComment> headerComments();

}  // namespace orvane::catalogue
