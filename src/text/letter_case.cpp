#include "text/letter_case.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstdint>

#include "core/ascii_case.hpp"
#include "orvane/error.hpp"
#include "text/unicode.hpp"

namespace orvane::text {
namespace {

// ICU's string functions all share this shape: they report the length they need when the buffer
// is short, so one retry with that length always suffices.
template <typename Map>
std::string mapText(std::string_view utf8, Map map) {
  const std::u16string source = toUtf16(utf8);
  // Checked before the casts below, which would otherwise cut a longer size down to ICU's 32-bit
  // length.
  if (source.size() > INT32_MAX) throw err::standard(err::Overflow);
  const auto* src = reinterpret_cast<const UChar*>(source.data());
  const auto srcLength = static_cast<int32_t>(source.size());
  std::u16string result(source.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = map(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()),
                       src, srcLength, &status);
  // A mapping can lengthen the text: "ß" has one unit, but its upper case "SS" needs two, so the
  // first call reports 2 and the second fills the enlarged buffer.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    result.resize(static_cast<std::size_t>(length));
    // ICU functions return at once when the status they receive already holds a failure, so the
    // retry needs it cleared.
    status = U_ZERO_ERROR;
    length = map(reinterpret_cast<UChar*>(result.data()), length, src, srcLength, &status);
  }
  if (U_FAILURE(status)) throw err::standard(err::InvalidProcedureCall);
  result.resize(static_cast<std::size_t>(length));
  return toUtf8(result);
}

}  // namespace

std::string upper(std::string_view utf8) {
  // In ASCII text only a-z have another case, and ICU maps them alone: the names and codes pages
  // pass are nearly all ASCII.
  if (isAscii(utf8)) return asciiUpper(utf8);
  return mapText(utf8, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                          UErrorCode* status) {
    return u_strToUpper(dest, capacity, src, length, "", status);
  });
}

std::string lower(std::string_view utf8) {
  if (isAscii(utf8)) return asciiLower(utf8);
  return mapText(utf8, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                          UErrorCode* status) {
    return u_strToLower(dest, capacity, src, length, "", status);
  });
}

std::string foldCase(std::string_view utf8) {
  if (isAscii(utf8)) return asciiLower(utf8);
  return mapText(utf8, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length,
                          UErrorCode* status) {
    return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
  });
}

bool equalNoCase(std::string_view a, std::string_view b) { return foldCase(a) == foldCase(b); }

}  // namespace orvane::text
