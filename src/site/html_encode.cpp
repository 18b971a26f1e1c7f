#include "site/html_encode.hpp"

#include <charconv>
#include <string>

#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::general {

namespace {

// Whether an ASCII byte is written as it stands: the server's code page keeps ASCII, so only the
// markup characters and the control characters need a reference.
bool isPlainAscii(unsigned char byte) {
  return byte >= 32 && byte < 128 && byte != '"' && byte != '&' && byte != '<' && byte != '>';
}

// A character reference "&#code;".
std::string_view reference(char (&buffer)[16], unsigned code) {
  buffer[0] = '&';
  buffer[1] = '#';
  char* end = std::to_chars(buffer + 2, buffer + sizeof buffer - 1, code).ptr;
  *end++ = ';';
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

// Where the encoded text goes: appended to a text, or only counted.
struct Appender {
  std::string& out;
  void append(std::string_view piece) { out.append(piece); }
  void appendCodePoint(char32_t cp) { text::appendUtf8(out, cp); }
};
struct Counter {
  std::size_t size = 0;
  void append(std::string_view piece) { size += piece.size(); }
  void appendCodePoint(char32_t cp) {
    size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
};

template <class Out>
void encode(Out& out, std::string_view text) {
  const text::CodePage& codePage = text::CodePage::server();
  for (std::size_t pos = 0; pos < text.size();) {
    // Runs of plain ASCII, most of any page's text, go whole.
    std::size_t plainEnd = pos;
    while (plainEnd < text.size() && isPlainAscii(static_cast<unsigned char>(text[plainEnd]))) {
      ++plainEnd;
    }
    if (plainEnd > pos) {
      out.append(text.substr(pos, plainEnd - pos));
      pos = plainEnd;
      continue;
    }
    const std::size_t start = pos;
    const char32_t cp = text::nextCodePoint(text, pos);
    // U+00C2 U+00A0 is a UTF-8 no-break space that was once read as Windows-1252 text; the pair
    // goes back to being a plain space.
    if (cp == 0xC2 && pos < text.size()) {
      std::size_t after = pos;
      if (text::nextCodePoint(text, after) == 0xA0) {
        out.append(" ");
        pos = after;
        continue;
      }
    }
    // A supplementary character is two surrogate units, and no surrogate has a code.
    const auto code = cp < 0x10000 ? codePage.codeOf(static_cast<char16_t>(cp)) : std::nullopt;
    if (!code) {
      out.appendCodePoint(cp);
      continue;
    }
    switch (*code) {
      case 34:
        out.append("&quot;");
        break;
      case 38:
        out.append("&amp;");
        break;
      case 60:
        out.append("&lt;");
        break;
      case 62:
        out.append("&gt;");
        break;
      default:
        if (*code < 32 || *code > 127) {
          char buffer[16];
          out.append(reference(buffer, *code));
        } else {
          out.append(text.substr(start, pos - start));
        }
    }
  }
}

}  // namespace

// The text's encoded size is counted first, so that a large text is written into one buffer of
// the right size rather than copied at every growth.
std::string HtmlEncode(std::string_view text) {
  Counter counter;
  encode(counter, text);
  std::string out;
  out.reserve(counter.size);
  Appender appender{out};
  encode(appender, text);
  return out;
}

void appendHtmlEncoded(std::string& out, std::string_view text) {
  Appender appender{out};
  encode(appender, text);
}

}  // namespace orvane::general
