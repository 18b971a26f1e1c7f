#pragma once

#include <string>
#include <string_view>

// Letter case of the library's own identifiers (class, member and argument names, the words
// "true" and "false"), which are ASCII: only A-Z and a-z change, every other byte stays as it is.
namespace orvane::text {

// text with A-Z lowered and every other byte as it is.
std::string asciiLower(std::string_view text);

// text with a-z raised and every other byte as it is.
std::string asciiUpper(std::string_view text);

}  // namespace orvane::text
