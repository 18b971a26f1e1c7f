#include "text/unicode.hpp"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "orvane/error.hpp"

namespace orvane::text {
namespace {

// ICU counts in 32-bit lengths; a text past that is refused rather than cut.
std::int32_t icuLength(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw err::standard(err::Overflow);
  }
  return static_cast<std::int32_t>(size);
}

// The buffers are sized for the longest result and ill-formed input is replaced, so ICU fails
// only on a fault of its own.
void check(UErrorCode status) {
  if (U_FAILURE(status)) throw Error(err::InvalidProcedureCall, u_errorName(status));
}

}  // namespace

std::size_t asciiPrefix(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  std::size_t pos = 0;
  for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

bool isUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
    // Most texts are ASCII, which needs no decoding.
    if (bytes[pos] < 0x80) {
      pos += asciiPrefix(text.substr(pos));
      continue;
    }
    UChar32 cp;
    U8_NEXT(bytes, pos, text.size(), cp);
    if (cp < 0) return false;
  }
  return true;
}

char32_t nextCodePoint(std::string_view utf8, std::size_t& pos) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  // Stops at the first byte that cannot continue a sequence (Unicode's "maximal subpart" rule),
  // so that byte starts the next character.
  UChar32 cp;
  U8_NEXT_OR_FFFD(bytes, pos, utf8.size(), cp);
  return static_cast<char32_t>(cp);
}

void appendUtf8(std::string& out, char32_t cp) {
  if (U_IS_SURROGATE(cp) || cp > 0x10FFFF) cp = kReplacement;
  char bytes[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, cp);
  out.append(bytes, length);
}

std::u16string toUtf16(std::string_view utf8) {
  // Every byte gives at most one UTF-16 unit: four bytes make a surrogate pair, and each
  // replacement stands for at least one byte.
  std::u16string out(utf8.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), icuLength(out.size()), &length, utf8.data(),
                       icuLength(utf8.size()), kReplacement, nullptr, &status);
  check(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  // Every unit gives at most three bytes: a surrogate pair makes four, a lone surrogate the three
  // of its replacement.
  std::string out(utf16.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), icuLength(out.size()), &length, utf16.data(),
                     icuLength(utf16.size()), kReplacement, nullptr, &status);
  check(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool isAscii(std::string_view text) { return asciiPrefix(text) == text.size(); }

std::size_t length16(std::string_view utf8) {
  if (isAscii(utf8)) return utf8.size();
  // A length query: no destination, ICU reports the length it would write.
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), icuLength(utf8.size()), kReplacement,
                       nullptr, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) status = U_ZERO_ERROR;
  check(status);
  return static_cast<std::size_t>(length);
}

std::string mid16(std::string_view utf8, std::size_t start, std::size_t count) {
  const std::u16string units = toUtf16(utf8);
  if (start >= units.size()) return {};
  return toUtf8(std::u16string_view(units).substr(start, count));
}

}  // namespace orvane::text
