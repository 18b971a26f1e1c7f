#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is the library's text form; UTF-16 code units are what the site's scripts count as
// characters. Ill-formed input never fails: each maximal ill-formed subsequence of UTF-8, and
// each unpaired surrogate of UTF-16, reads as one U+FFFD.
namespace orvane::text {

// The replacement character that stands for ill-formed input.
inline constexpr char32_t kReplacement = U'\uFFFD';

// The length of text's leading run of ASCII bytes, read eight bytes at a time, since most texts
// the library is handed (the whole of a report checksum's input, say) are ASCII throughout.
std::size_t asciiPrefix(std::string_view text);

// Whether every byte of text is ASCII (below 0x80): such text reads the same in UTF-8 and UTF-16,
// one unit per byte, and letter case changes only A-Z and a-z in it.
bool isAscii(std::string_view text);

// Whether text is well-formed UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate and nothing past U+10FFFF.
bool isUtf8(std::string_view text);

// Decodes the code point at byte pos of utf8 (pos < utf8.size()) and moves pos past it.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos);

// Appends the UTF-8 form of code point cp (a surrogate or a value past U+10FFFF as U+FFFD).
void appendUtf8(std::string& out, char32_t cp);

// The UTF-16 form of utf8.
std::u16string toUtf16(std::string_view utf8);

// The UTF-8 form of utf16.
std::string toUtf8(std::u16string_view utf16);

// The number of UTF-16 code units of utf8, which is toUtf16(utf8).size() without building it.
std::size_t length16(std::string_view utf8);

// Up to count UTF-16 code units of utf8 from unit start (0-based), as substr counts; a surrogate
// pair cut at either end leaves U+FFFD for its half.
std::string mid16(std::string_view utf8, std::size_t start,
                  std::size_t count = std::u16string::npos);

}  // namespace orvane::text
