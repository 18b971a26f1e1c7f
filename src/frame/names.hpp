#pragma once

#include <string>
#include <string_view>

namespace orvane::frame {

// The key under which a member or class name is found: member and class names are ASCII and
// callers may spell them in any letter case.
inline std::string memberKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace orvane::frame
