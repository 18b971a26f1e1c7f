#include "orvane/ordernumber.hpp"

#include <sys/random.h>
#include <unicode/uchar.h>

#include <cerrno>
#include <cstdio>

#include "core/ascii_case.hpp"
#include "core/string_helpers.hpp"
#include "frame/clock.hpp"
#include "orvane/error.hpp"
#include "text/regional_date.hpp"
#include "text/unicode.hpp"

namespace orvane {
namespace {

// Five hexadecimal digits from the system's random source, in the temporary-name form
// "radXXXXX.tmp" from which order identifiers have always been cut.
std::string temporaryName() {
  unsigned char bytes[3];
  for (;;) {
    const ssize_t n = ::getrandom(bytes, sizeof bytes, 0);
    if (n == static_cast<ssize_t>(sizeof bytes)) break;
    if (n < 0 && errno != EINTR) {
      throw Error(err::ConnectionFailed, "the system's random source gives no random bytes");
    }
  }
  const unsigned digits = (bytes[0] << 12 | bytes[1] << 4 | bytes[2] >> 4) & 0xFFFFF;
  char name[16];
  std::snprintf(name, sizeof name, "rad%05x.tmp", digits);
  return name;
}

// Regional texts may put a no-break space where an identifier must have no blank at all.
std::string plainSpaces(std::string_view utf8) {
  std::u16string units = text::toUtf16(utf8);
  for (char16_t& unit : units) {
    if (u_charType(unit) == U_SPACE_SEPARATOR) unit = u' ';
  }
  return text::toUtf8(units);
}

}  // namespace

std::string orderNumber::getOrderIdWork() {
  std::string id = text::asciiUpper(temporaryName()) +
                   plainSpaces(text::shortDateTime(frame::localNow(), text::serverLocale()));
  for (const std::string_view removed : {"RAD", ".TMP", " ", "/", ":"}) {
    id = text::replaceAll(std::move(id), removed, "");
  }
  return id;
}

}  // namespace orvane
