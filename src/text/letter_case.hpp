#pragma once

#include <string>
#include <string_view>

// Letter case of UTF-8 text. The full Unicode forms follow the root locale, so that the result
// never depends on the server's language.
namespace orvane::text {

// utf8 in upper case, full mapping ("é" -> "É", "ß" -> "SS").
std::string upper(std::string_view utf8);

// utf8 in lower case, full mapping ("É" -> "é").
std::string lower(std::string_view utf8);

// The case-folded form of utf8: two texts that differ only in letter case fold alike.
std::string foldCase(std::string_view utf8);

// Whether a and b are equal without regard to letter case (Unicode case folding).
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace orvane::text
