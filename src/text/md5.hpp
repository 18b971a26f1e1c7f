#pragma once

#include <string>
#include <string_view>

namespace orvane::text {

// The MD5 digest (RFC 1321) of a text as 32 lower-case hexadecimal digits. Each UTF-16 code unit of
// the text gives one byte, its low eight bits, so that report pages that digest single-byte texts
// compute the same checksum for the same characters.
std::string md5Hex(std::string_view utf8);

}  // namespace orvane::text
