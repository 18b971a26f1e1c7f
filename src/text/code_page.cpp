/*
 * Converts between UTF-8 and a single-byte code page through two tables that the constructor fills
 * from an ICU converter: pages_ leads from a UTF-16 unit to its byte, chars_ from a byte to its
 * text. ICU is needed only while the tables are built. The plain conversions put a substitute
 * where a character has no counterpart, and the Exact ones give nullopt instead. The free
 * functions at the end forward to the one shared page that server() builds from the settings at
 * first use.
 */
#include "text/code_page.hpp"

#include <unicode/ucnv.h>
#include <unicode/uset.h>

#include "orvane/error.hpp"
#include "settings/settings.hpp"
#include "text/unicode.hpp"

namespace orvane::text {
namespace {

// These deleters let unique_ptr release the ICU objects on every way out of the constructor,
// including the exceptions refuse throws.
struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
struct SetCloser {
  void operator()(USet* set) const { uset_close(set); }
};

[[noreturn]] void refuse(std::string_view name) {
  throw err::invalidArgument("the code page \"" + std::string(name) +
                             "\" is not a single-byte code page");
}

}  // namespace

CodePage::CodePage(std::string_view name) : name_(name) {
  // An empty name would open ICU's default converter, which is no choice the site made.
  if (name_.empty()) refuse(name_);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name_.c_str(), &status));
  // The status is tested first because a failed open leaves a null converter, which must not reach
  // ucnv_getMaxCharSize.
  if (U_FAILURE(status) || ucnv_getMaxCharSize(converter.get()) != 1) refuse(name_);
  // With fallbacks off and both callbacks set to stop, an unmapped character ends in an error.
  // ICU's default would write a substitute, and the loops below could not tell it from a real
  // mapping.
  ucnv_setFallback(converter.get(), false);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

  std::unique_ptr<USet, SetCloser> roundTrip(uset_openEmpty());
  ucnv_getUnicodeSet(converter.get(), roundTrip.get(), UCNV_ROUNDTRIP_SET, &status);
  // ICU calls do nothing once their status holds a failure, so this one test covers the callback
  // settings and the set look-up together.
  if (U_FAILURE(status)) refuse(name_);
  const int32_t ranges = uset_getItemCount(roundTrip.get());
  for (int32_t i = 0; i < ranges; ++i) {
    UChar32 first = 0;
    UChar32 last = 0;
    uset_getItem(roundTrip.get(), i, &first, &last, nullptr, 0, &status);
    // Table entries are for single UTF-16 units, so code points past 0xFFFF are left out.
    for (UChar32 cp = first; cp <= last && cp <= 0xFFFF; ++cp) {
      const UChar unit = static_cast<UChar>(cp);
      char byte = 0;
      UErrorCode one = U_ZERO_ERROR;
      // The one-byte buffer has no room for a terminator, which ICU reports as a warning and not
      // as a failure.
      if (ucnv_fromUChars(converter.get(), &byte, 1, &unit, 1, &one) != 1 || U_FAILURE(one)) {
        continue;
      }
      // The high byte picks the page and the low byte the slot: U+20AC lands in page 0x20 at 0xAC.
      // A page is allocated when its first character arrives, and -1 marks a slot without a code.
      auto& page = pages_[cp >> 8];
      if (!page) {
        page = std::make_unique<Page>();
        page->fill(-1);
      }
      (*page)[cp & 0xFF] = static_cast<unsigned char>(byte);
    }
  }

  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[4];
    UErrorCode one = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &one);
    if (U_FAILURE(one) || length <= 0) {
      // The replacement character marks a byte with no meaning in this code page; decodeExact
      // looks for it.
      chars_[byte] = std::u16string(1, static_cast<char16_t>(kReplacement));
    } else {
      chars_[byte].assign(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(length));
    }
  }
  // HTML encoding writes ASCII as it stands and encodes only what lies past it, and the markup
  // around an encoded value is ASCII too; a code page that gives bytes 0-127 other characters
  // (EBCDIC) would let "<" or a quote through unencoded.
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    // Both directions are compared, and codeOf reads pages_, so this has to follow the filling of
    // both tables.
    if (codeOf(unit) != unit || chars_[unit] != std::u16string(1, unit)) {
      throw err::invalidArgument("the code page \"" + name_ +
                                 "\" does not keep ASCII in the bytes 0 to 127");
    }
  }
  question_ = codeOf(u'?').value_or('?');
}

CodePage CodePage::forSetting(std::string_view name) {
  try {
    return CodePage(name);
  } catch (const Error& refused) {
    throw err::invalidArgument("the setting ORVANE_CODEPAGE: " + refused.description);
  }
}

const CodePage& CodePage::server() {
  // Built once, even when several threads arrive together. If construction throws, nothing is kept
  // and the next call tries again.
  static const CodePage page = forSetting(settings::get("ORVANE_CODEPAGE", "windows-1252"));
  return page;
}

std::string CodePage::encode(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  for (const char16_t unit : toUtf16(utf8)) {
    // A character past U+FFFF arrives as two surrogate units, neither with a code, and so becomes
    // two substitutes.
    out += static_cast<char>(codeOf(unit).value_or(question_));
  }
  return out;
}

std::string CodePage::decode(std::string_view bytes) const {
  std::u16string units;
  units.reserve(bytes.size());
  for (const char byte : bytes) units += chars_[static_cast<unsigned char>(byte)];
  return toUtf8(units);
}

std::optional<std::string> CodePage::encodeExact(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  for (const char16_t unit : toUtf16(utf8)) {
    const auto code = codeOf(unit);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

std::optional<std::string> CodePage::decodeExact(std::string_view bytes) const {
  for (const char byte : bytes) {
    if (chars_[static_cast<unsigned char>(byte)] == u"\uFFFD") return std::nullopt;
  }
  return decode(bytes);
}

std::optional<unsigned char> codeOf(char16_t unit) { return CodePage::server().codeOf(unit); }

std::string toCodePage(std::string_view utf8) { return CodePage::server().encode(utf8); }

std::string fromCodePage(std::string_view bytes) { return CodePage::server().decode(bytes); }

std::optional<std::string> toCodePageExact(std::string_view utf8) {
  return CodePage::server().encodeExact(utf8);
}

std::optional<std::string> fromCodePageExact(std::string_view bytes) {
  return CodePage::server().decodeExact(bytes);
}

std::u16string charOf(unsigned char byte) { return CodePage::server().charOf(byte); }

}  // namespace orvane::text
