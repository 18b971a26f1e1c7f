#pragma once

#include <string>
#include <string_view>

namespace orvane::reports {

// A text as it travels in a URL query to the report page: ASCII letters and digits stay, a space
// becomes "+", and every other character becomes "%" and two upper-case hexadecimal digits of its
// code in the server's single-byte code page ("&" gives "%26", "é" gives "%E9" in windows-1252).
// A character the code page lacks becomes "%u" and the four digits of its UTF-16 unit (each unit
// of a pair on its own), the escape that page script hosts decode, so that the report page gets
// the character back and its checksum still verifies.
std::string URLEncode(std::string_view utf8);

}  // namespace orvane::reports
