#include "site/html_encode.hpp"

#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::general {

std::string HtmlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  appendHtmlEncoded(out, text);
  return out;
}

void appendHtmlEncoded(std::string& out, std::string_view text) {
  const text::CodePage& codePage = text::CodePage::server();
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = text::nextCodePoint(text, pos);
    // U+00C2 U+00A0 is a UTF-8 no-break space that was once read as Windows-1252 text; the pair
    // goes back to being a plain space.
    if (cp == 0xC2 && pos < text.size()) {
      std::size_t after = pos;
      if (text::nextCodePoint(text, after) == 0xA0) {
        out += ' ';
        pos = after;
        continue;
      }
    }
    // A supplementary character is two surrogate units, and no surrogate has a code.
    const auto code = cp < 0x10000 ? codePage.codeOf(static_cast<char16_t>(cp)) : std::nullopt;
    if (!code) {
      text::appendUtf8(out, cp);
      continue;
    }
    switch (*code) {
      case 34:
        out += "&quot;";
        break;
      case 38:
        out += "&amp;";
        break;
      case 60:
        out += "&lt;";
        break;
      case 62:
        out += "&gt;";
        break;
      default:
        if (*code < 32 || *code > 127) {
          out += "&#" + std::to_string(*code) + ';';
        } else {
          text::appendUtf8(out, cp);
        }
    }
  }
}

}  // namespace orvane::general
