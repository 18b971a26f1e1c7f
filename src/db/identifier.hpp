#pragma once

#include <cstddef>
#include <string_view>

// Column names, parameter names, schemes and SQL keywords are ASCII identifiers that servers match
// without regard to letter case; these helpers compare them so without Unicode folding.
namespace orvane::db {

// c with A-Z lowered.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether a and b are equal when A-Z and a-z are taken as the same letters.
constexpr bool sameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Whether text begins with prefix, letter case of A-Z aside.
constexpr bool startsWithIdentifier(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && sameIdentifier(text.substr(0, prefix.size()), prefix);
}

}  // namespace orvane::db
