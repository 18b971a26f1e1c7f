/*
 * Checks how text is encoded for HTML by the codes its characters have in code page 1252, not by
 * their Unicode numbers. The euro sign therefore becomes 128, not 8364, and characters outside the
 * page pass unchanged.
 */
#include "site/html_encode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvane::general::HtmlEncode;

// The texts are std::string, not char pointers, so that the nul case can hold a zero byte; its
// length has to be given explicitly.
struct Case {
  const char* name;
  std::string text;
  std::string encoded;
};

TEST(HtmlEncode, ReplacesByCodePageCode) {
  const Case cases[] = {
      {"less-than", "<", "&lt;"},
      {"greater-than", "a>b", "a&gt;b"},
      {"ampersand", "&", "&amp;"},
      {"double quote", "\"", "&quot;"},
      {"pound sign", "£5", "&#163;5"},
      {"euro sign, code 128", "€", "&#128;"},
      {"trade mark, code 153", "™", "&#153;"},
      {"tab", "\t", "&#9;"},
      {"line break", "a\r\nb", "a&#13;&#10;b"},
      {"nul", std::string("\0", 1), "&#0;"},
      {"delete, code 127", "\x7F", "\x7F"},
      {"apostrophe and space", "O'Neil and Co", "O'Neil and Co"},
      {"existing entity is encoded again", "&amp;", "&amp;amp;"},
      {"no-break space read as 1252", "\xC3\x82\xC2\xA0", " "},
      {"pair inside text", "a\xC3\x82\xC2\xA0z", "a z"},
      {"lone U+00C2", "\xC3\x82", "&#194;"},
      {"lone no-break space", "\xC2\xA0", "&#160;"},
      {"U+00C2 before the pair", "\xC3\x82\xC3\x82\xC2\xA0", "&#194; "},
      {"no-break space before U+00C2", "\xC2\xA0\xC3\x82", "&#160;&#194;"},
      {"letter outside the code page", "ā", "ā"},
      {"full-width less-than maps only as a fallback", "＜", "＜"},
      {"CJK", "漢字<", "漢字&lt;"},
      {"surrogate pair", "😀&", "😀&amp;"},
      {"ill-formed UTF-8 becomes U+FFFD", "a\xFF<", "a\xEF\xBF\xBD&lt;"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEncode(c.text), c.encoded) << c.name;
}

// Each round adds five UTF-16 units, the emoji taking two, so the input reaches 125,000 units or
// 200,000 UTF-8 bytes, well past 65,535. A 16-bit length or index would wrap around.
TEST(HtmlEncode, HandlesTextsPastSixteenBitLengths) {
  std::string text;
  std::string expected;
  for (int i = 0; i < 25'000; ++i) {
    text += "a<£😀";
    expected += "a&lt;&#163;😀";
  }
  EXPECT_EQ(HtmlEncode(text), expected);
}

}  // namespace
