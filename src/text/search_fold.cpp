/*
 * Decomposes the text to NFD, so that an accent becomes a unit of its own, drops those units and
 * hands the rest to foldCase.
 */
#include "text/search_fold.hpp"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <climits>

#include "orvane/error.hpp"
#include "text/letter_case.hpp"
#include "text/unicode.hpp"

namespace orvane::text {

std::string foldForSearch(std::string_view utf8) {
  const std::u16string source = toUtf16(utf8);
  // A quarter of the range leaves room for the doubled buffer below, whose size must fit int32_t.
  if (source.size() > INT32_MAX / 4) throw err::standard(err::Overflow);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  // A decomposition is at most a few units per unit; one retry with the length ICU asks for.
  std::u16string decomposed(source.size() * 2 + 8, u'\0');
  const auto* src = reinterpret_cast<const UChar*>(source.data());
  const auto srcLength = static_cast<int32_t>(source.size());
  int32_t length =
      unorm2_normalize(nfd, src, srcLength, reinterpret_cast<UChar*>(decomposed.data()),
                       static_cast<int32_t>(decomposed.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    decomposed.resize(static_cast<std::size_t>(length));
    // ICU does nothing when handed a failing status, so the retry needs it cleared.
    status = U_ZERO_ERROR;
    length = unorm2_normalize(nfd, src, srcLength, reinterpret_cast<UChar*>(decomposed.data()),
                              length, &status);
  }
  if (U_FAILURE(status)) throw err::standard(err::InvalidProcedureCall);
  decomposed.resize(static_cast<std::size_t>(length));
  std::u16string bare;
  bare.reserve(decomposed.size());
  for (const char16_t unit : decomposed) {
    // "é" arrives as "e" and U+0301, and only "e" stays. Surrogate halves have a type of their
    // own, so characters beyond U+FFFF are kept, marks included.
    if (u_charType(unit) != U_NON_SPACING_MARK) bare += unit;
  }
  return foldCase(toUtf8(bare));
}

}  // namespace orvane::text
