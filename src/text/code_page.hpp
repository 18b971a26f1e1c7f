#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The server's single-byte code page: the one whose byte codes HtmlEncode writes as numeric
// references and that the ciphers and INI files read and write.
namespace orvane::text {

// The mappings of one single-byte code page, taken from ICU once and kept as tables. Only
// round-trip mappings count: a character that ICU would merely approximate by a byte (a
// "fallback", such as the full-width "＜" written as "<") has no code here.
class CodePage {
 public:
  // The code page ICU knows by name; fails with error 5 when it knows none, the code page is not
  // single-byte, or its bytes 0 to 127 are not ASCII.
  explicit CodePage(std::string_view name);

  // As the constructor, with a failure that names the setting ORVANE_CODEPAGE.
  static CodePage forSetting(std::string_view name);

  // The code page named by the setting ORVANE_CODEPAGE (default "windows-1252"), built once per
  // process at first use; fails as forSetting does (and again at each use while it does).
  static const CodePage& server();

  // The code page's name as it was asked for.
  const std::string& name() const { return name_; }

  // The byte that stands for the UTF-16 unit in this code page, nullopt when none does.
  std::optional<unsigned char> codeOf(char16_t unit) const {
    const auto& page = pages_[unit >> 8];
    if (!page) return std::nullopt;
    const short code = (*page)[unit & 0xFF];
    if (code < 0) return std::nullopt;
    return static_cast<unsigned char>(code);
  }

  // The character that byte stands for, U+FFFD when it stands for none.
  const std::u16string& charOf(unsigned char byte) const { return chars_[byte]; }

  // utf8 as bytes of this code page, one byte per UTF-16 unit, "?" for a unit with no code.
  std::string encode(std::string_view utf8) const;

  // bytes of this code page as UTF-8.
  std::string decode(std::string_view bytes) const;

  // utf8 as bytes of this code page, or nullopt when a unit has no code: for texts that must come
  // back exactly, such as enciphered ones.
  std::optional<std::string> encodeExact(std::string_view utf8) const;

  // bytes of this code page as UTF-8, or nullopt when a byte stands for no character.
  std::optional<std::string> decodeExact(std::string_view bytes) const;

 private:
  using Page = std::array<short, 256>;

  std::string name_;
  // Indexed by the high byte of a UTF-16 unit; a code page uses only a few of these pages.
  std::array<std::unique_ptr<Page>, 256> pages_;
  std::array<std::u16string, 256> chars_;
  unsigned char question_ = '?';
};

// CodePage::server().codeOf(unit).
std::optional<unsigned char> codeOf(char16_t unit);

// CodePage::server().encode(utf8).
std::string toCodePage(std::string_view utf8);

// CodePage::server().decode(bytes).
std::string fromCodePage(std::string_view bytes);

// CodePage::server().encodeExact(utf8).
std::optional<std::string> toCodePageExact(std::string_view utf8);

// CodePage::server().decodeExact(bytes).
std::optional<std::string> fromCodePageExact(std::string_view bytes);

// CodePage::server().charOf(byte).
std::u16string charOf(unsigned char byte);

}  // namespace orvane::text
