/*
 * Encodes text for a URL query one UTF-16 unit at a time, trying the cheapest form first and the
 * server's code page only for units past ASCII.
 */
#include "reports/url_encode.hpp"

#include <optional>

#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::reports {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool staysAsIs(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
         (unit >= u'a' && unit <= u'z');
}

void appendHex(std::string& out, unsigned value, int digits) {
  // Takes the highest digit first: 0xE9 with two digits gives E at shift 4, then 9 at shift 0.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string URLEncode(std::string_view utf8) {
  std::string encoded;
  encoded.reserve(utf8.size());
  for (const char16_t unit : text::toUtf16(utf8)) {
    if (staysAsIs(unit)) {
      encoded += static_cast<char>(unit);
    } else if (unit == u' ') {
      encoded += '+';
    } else if (unit < 0x80) {
      // The characters up to 127 go as their ASCII codes whatever the code page.
      encoded += '%';
      appendHex(encoded, unit, 2);
    } else if (const std::optional<unsigned char> code = text::codeOf(unit)) {
      encoded += '%';
      appendHex(encoded, *code, 2);
    } else {
      encoded += "%u";
      // Four digits hold any 16-bit unit; under windows-1252, U+4E2D has no code and becomes
      // %u4E2D.
      appendHex(encoded, unit, 4);
    }
  }
  return encoded;
}

}  // namespace orvane::reports
