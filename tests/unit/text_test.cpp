/*
 * Checks the conversions between UTF-8 and UTF-16, letter case, trimming and replacing, and
 * single-byte code pages. Most tests walk a local table and put the case's input or name in the
 * failure message, so that a broken row can be told from the others. Text that cannot be converted
 * does not stop a conversion: it becomes U+FFFD in Unicode text and "?" in a code page. A code
 * page name that cannot be used throws an error instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/ascii_case.hpp"
#include "core/string_helpers.hpp"
#include "orvane/error.hpp"
#include "text/code_page.hpp"
#include "text/letter_case.hpp"
#include "text/unicode.hpp"

namespace {

using namespace orvane::text;

// The code points met by walking utf8, written back as UTF-8.
std::string walked(std::string_view utf8) {
  std::string out;
  // The loop has no step of its own: nextCodePoint moves pos past what it read, and must do so for
  // ill-formed bytes too, or the walk would not end.
  for (std::size_t pos = 0; pos < utf8.size();) appendUtf8(out, nextCodePoint(utf8, pos));
  return out;
}

TEST(Unicode, ConvertsBothWays) {
  const struct {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"é€", u"\u00E9\u20AC"},
      {"漢字", u"\u6F22\u5B57"},
      {"a😀b", u"a\U0001F600b"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(length16(c.utf8), c.utf16.size()) << c.utf8;
  }
}

// E2 82 is a valid start of a sequence, so cut short by "z" it gives one replacement. C0 can start
// nothing, and A0 may not follow ED, so in those rows each byte gives its own: two for C0 AF,
// three for ED A0 80.
TEST(Unicode, IllFormedUtf8ReadsAsReplacementCharacters) {
  // One U+FFFD per maximal ill-formed subsequence.
  const struct {
    const char* name;
    // A std::string built with a length, since a plain literal would end at the embedded nul and
    // lose the "b".
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"stray byte", "a\xFFz", u"a\uFFFDz"},
      {"lone trail byte", "\x80", u"\uFFFD"},
      {"cut two-byte sequence at the end", "a\xC3", u"a\uFFFD"},
      {"cut three-byte sequence", "\xE2\x82z", u"\uFFFDz"},
      {"cut four-byte sequence", "\xF0\x9F\x98z", u"\uFFFDz"},
      {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"embedded nul is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(length16(c.utf8), c.utf16.size()) << c.name;
    // A walk over the text meets the same characters as the conversion.
    EXPECT_EQ(walked(c.utf8), toUtf8(c.utf16)) << c.name;
  }
}

// The ASCII run is read eight bytes at a time: a non-ASCII byte, a well-formed sequence or an
// ill-formed one is found wherever it falls against those words, at the start, inside, across
// two words and in the tail.
TEST(Unicode, AsciiRunsAndWellFormednessWhereverTheFirstOtherByteFalls) {
  // Positions 0 to 19 cover each offset in the first two eight-byte words and reach into a third.
  for (std::size_t at = 0; at <= 19; ++at) {
    const std::string before(at, 'a');
    // At every third position the tested bytes end the text; elsewhere nine more follow, enough
    // for another whole word.
    const std::string after(at % 3 == 0 ? 0 : 9, 'z');
    EXPECT_EQ(orvane::text::asciiPrefix(before + after), before.size() + after.size()) << at;
    EXPECT_EQ(orvane::text::asciiPrefix(before + "\xC3\xA9" + after), at) << at;
    // At position 7 the two bytes of this sequence fall in different words, byte 7 in the first
    // and byte 8 in the second.
    EXPECT_TRUE(orvane::text::isUtf8(before + "\xC3\xA9" + after)) << at;
    EXPECT_TRUE(orvane::text::isUtf8(before + "\xF0\x9F\x98\x80" + after)) << at;
    EXPECT_FALSE(orvane::text::isUtf8(before + "\xC3" + after)) << at;
    EXPECT_FALSE(orvane::text::isUtf8(before + "\xA9" + after)) << at;
    EXPECT_FALSE(orvane::text::isUtf8(before + "\xED\xA0\x80" + after)) << at;
    EXPECT_FALSE(orvane::text::isAscii(before + "\x80" + after)) << at;
  }
  EXPECT_TRUE(orvane::text::isAscii(""));
  EXPECT_TRUE(orvane::text::isUtf8(""));
}

TEST(Unicode, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(toUtf8(u"\xD83D"), "\uFFFD");
  // The halves stand in the wrong order, low before high, so they form no pair: each gives a
  // replacement and the "a" after them is kept.
  EXPECT_EQ(toUtf8(std::u16string{0xDE00, 0xD83D, u'a'}), "\uFFFD\uFFFDa");
  // A code point that UTF-8 cannot carry is written as the replacement too.
  const struct {
    char32_t cp;
    const char* utf8;
  } points[] = {{0xD800, "\uFFFD"},   {0xDFFF, "\uFFFD"},
                {0x110000, "\uFFFD"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
                {0x7F, "\x7F"},       {0x80, "\u0080"}};
  // The points lie on the limits: both ends of the surrogate range, the last code point and the
  // one past it, and 7F and 80, where UTF-8 goes from one byte to two.
  for (const auto& p : points) {
    std::string out;
    appendUtf8(out, p.cp);
    EXPECT_EQ(out, p.utf8) << static_cast<unsigned>(p.cp);
  }
}

// In "a😀b" the units are a at 0, the pair at 1 and 2, and b at 3. A cut through the pair turns the
// lone half into U+FFFD, a start at or past 4 gives an empty text, and a count beyond the end
// stops at the end.
TEST(Unicode, Mid16CountsUtf16Units) {
  const struct {
    std::size_t start;
    std::size_t count;
    const char* expected;
  } cases[] = {
      {0, 1, "a"}, {1, 2, "😀"}, {1, 1, "\uFFFD"}, {2, 2, "\uFFFDb"},
      {3, 5, "b"}, {4, 1, ""},  {9, 1, ""},       {1, std::u16string::npos, "😀b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mid16("a😀b", c.start, c.count), c.expected) << c.start << "," << c.count;
  }
}

// A change of case can change the length, as "straße" grows to "STRASSE", and can depend on
// position: the last sigma of the Greek word gets its final form.
TEST(LetterCase, FollowsUnicode) {
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"école", "ÉCOLE", "école"},
      {"Ærø Ñandú", "ÆRØ ÑANDÚ", "ærø ñandú"},
      {"straße", "STRASSE", "straße"},
      {"ΟΔΥΣΣΕΥΣ", "ΟΔΥΣΣΕΥΣ", "οδυσσευς"},
      {"i", "I", "i"},
      {"漢 1-2", "漢 1-2", "漢 1-2"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upper(c.text), c.upper) << c.text;
    EXPECT_EQ(lower(c.text), c.lower) << c.text;
  }
}

// "ß" matches "SS" because the comparison folds both to the same text, while an accent is a real
// difference: "e" is not "é".
TEST(LetterCase, ComparesWithoutRegardToCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Smith", "SMITH", true},  {"Émile", "éMILE", true}, {"Straße", "STRASSE", true},
      {"Smith", "Smyth", false}, {"e", "é", false},        {"", "", true},
      {"a", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(equalNoCase(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
  EXPECT_EQ(foldCase("Straße"), foldCase("STRASSE"));
}

TEST(LetterCase, AsciiFormsTouchOnlyAsciiLetters) {
  EXPECT_EQ(asciiLower("BuildADDRESS_2 É"), "buildaddress_2 É");
  EXPECT_EQ(asciiUpper("buildAddress_2 é"), "BUILDADDRESS_2 é");
}

// Tabs and no-break spaces stay in place, and a text of nothing but spaces becomes empty from
// either side.
TEST(StringHelpers, TrimsSpacesOnly) {
  const struct {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {"\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0"},
      {"   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(trimLeft(c.text), c.left) << '"' << c.text << '"';
    EXPECT_EQ(trimRight(c.text), c.right) << '"' << c.text << '"';
  }
}

// Matches are taken from the left without overlap, so "aaa" gives "ba". Inserted text is not
// searched again, which matters where the replacement contains the searched text, as in the [/VAR]
// row. An empty search text changes nothing.
TEST(StringHelpers, ReplaceAll) {
  const struct {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"a'b'c", "'", "''", "a''b''c"},
      {"aaa", "aa", "b", "ba"},
      {"[/VAR] and [/VAR]", "[/VAR]", "<u>[/VAR]</u>", "<u>[/VAR]</u> and <u>[/VAR]</u>"},
      {"abc", "x", "y", "abc"},
      {"abc", "", "y", "abc"},
      {"abc", "b", "", "ac"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
  }
}

TEST(CodePage, CodesAreRoundTripMappingsOnly) {
  const CodePage windows1252("windows-1252");
  const struct {
    char16_t unit;
    // Zero is a real code, that of the nul character, so the absence of a code needs a value of
    // its own.
    std::optional<unsigned char> code;
  } cases[] = {
      {u'A', 65},
      {u'\0', 0},
      {u'\u00A3', 163},           // pound sign
      {u'\u20AC', 128},           // euro sign
      {u'\u2122', 153},           // trade mark
      {u'\u0081', 0x81},          // a byte that 1252 leaves unassigned, kept as a C1 control
      {u'\uFF1C', std::nullopt},  // full-width less-than: a fallback to "<" only
      {u'\uFF21', std::nullopt},  // full-width A: a fallback to "A" only
      {u'\u0101', std::nullopt},  // a with macron
      {u'\u6F22', std::nullopt},
      {u'\xD83D', std::nullopt},  // high surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows1252.codeOf(c.unit), c.code) << std::hex << int(c.unit);
  }
}

TEST(CodePage, EncodesAndDecodes) {
  const CodePage windows1252("windows-1252");
  // The literal is split because a hex escape takes in all hex digits that follow: "\xA35" would
  // be read as one escape.
  EXPECT_EQ(windows1252.encode("£5 €"),
            "\xA3"
            "5 \x80");
  // Two characters of one unit each and an emoji of two units make four marks.
  EXPECT_EQ(windows1252.encode("ā＜😀"), "????") << "one '?' per UTF-16 unit without a code";
  EXPECT_EQ(windows1252.decode("\xA3"
                               "5 \x80\x99"),
            "£5 €™");
  EXPECT_EQ(windows1252.charOf(0x80), u"\u20AC");
  // The counter is an int, as an unsigned char would wrap to 0 after 255 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::u16string& c = windows1252.charOf(static_cast<unsigned char>(byte));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(windows1252.codeOf(c[0]), byte) << "byte " << byte << " round-trips";
  }
}

TEST(CodePage, OtherCodePages) {
  const CodePage cyrillic("iso-8859-5");
  EXPECT_EQ(cyrillic.codeOf(u'\u0416'), 0xB6);
  EXPECT_EQ(cyrillic.codeOf(u'\u00A3'), std::nullopt);
  EXPECT_EQ(cyrillic.decode("\xB6"), "Ж");

  const CodePage hebrew("iso-8859-8");
  // Here a byte without a character decodes to U+FFFD, unlike 0x81 in windows-1252, which is kept
  // as a control character.
  EXPECT_EQ(hebrew.charOf(0xA1), u"\uFFFD") << "an unassigned byte";
  EXPECT_EQ(hebrew.decode("a\xA1"), "a\uFFFD");
}

TEST(CodePage, RefusesNamesThatAreNoSingleByteCodePage) {
  for (const char* name : {"no-such-code-page", "UTF-8", "Shift_JIS", ""}) {
    try {
      CodePage page(name);
      // The constructor itself has to throw. ADD_FAILURE does not end the test, so the remaining
      // names are still tried.
      ADD_FAILURE() << "accepted \"" << name << '"';
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, 5) << name;
    }
  }
}

// HTML encoding leaves ASCII as it stands, so a code page whose bytes 0-127 are other characters
// (EBCDIC) would let "<" through unencoded.
TEST(CodePage, RefusesCodePagesThatDoNotKeepAscii) {
  for (const char* name : {"ibm-037", "ibm-1047", "ibm-500"}) {
    try {
      // The ASCII check is exercised through forSetting, whose message names the setting as well
      // as the code page.
      CodePage::forSetting(name);
      ADD_FAILURE() << "accepted \"" << name << '"';
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, 5) << name;
      EXPECT_EQ(e.description, std::string("the setting ORVANE_CODEPAGE: the code page \"") + name +
                                   "\" does not keep ASCII in the bytes 0 to 127");
    }
  }
  // The accepted pages must return these ASCII characters byte for byte.
  for (const char* name : {"windows-1252", "ISO-8859-15", "windows-1251", "windows-1250"}) {
    EXPECT_EQ(CodePage::forSetting(name).encode("\"><script>"), "\"><script>") << name;
  }
}

TEST(CodePage, ServerCodePageIsWindows1252ByDefault) {
  EXPECT_EQ(CodePage::server().name(), "windows-1252");
  // The free functions take no page argument, and their results here agree with windows-1252: 163
  // for the pound sign and the euro sign for byte 0x80.
  EXPECT_EQ(codeOf(u'\u00A3'), 163);
  EXPECT_EQ(toCodePage("£ā"), "\xA3?");
  EXPECT_EQ(fromCodePage("\xA3"), "£");
  EXPECT_EQ(charOf(0x80), u"\u20AC");
}

}  // namespace
