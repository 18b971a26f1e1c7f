/*
 * Enciphers and deciphers text by adding or subtracting key codes. applyLibraryKey turns the text
 * and the repeated library key into code page bytes with cipherCodes, combines them position by
 * position, and lets cipherText check the results and turn them back into UTF-8. Both directions
 * share that path and differ only in the sign.
 */
#include "utilities/cipher_text.hpp"

#include "orvane/error.hpp"
#include "settings/settings.hpp"
#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::utilities {
namespace {

constexpr std::string_view kCipherKeySetting = "ORVANE_CIPHER_KEY";

// The key's codes applied position by position, sign +1 to encipher and -1 to decipher.
std::string applyLibraryKey(std::string_view text, int sign) {
  // Returns before the key is read, so empty text succeeds even when no key is configured.
  if (text.empty()) return {};
  const std::vector<int> codes = cipherCodes(text);
  // RepeatKey returns more UTF-16 units than text has, and cipherCodes gives one code per unit, so
  // keyCodes[i] exists for every i below.
  const std::vector<int> keyCodes = cipherCodes(RepeatKey(text, libraryCipherKey()));
  std::vector<int> result(codes.size());
  // Sums do not wrap: "A" (65) under the key character "B" (66) gives 131, and 131 - 66 gives 65
  // again. A sum such as 300 is refused by cipherText.
  for (std::size_t i = 0; i < codes.size(); ++i) result[i] = codes[i] + sign * keyCodes[i];
  return cipherText(result);
}

}  // namespace

std::vector<int> cipherCodes(std::string_view text) {
  const auto bytes = text::toCodePageExact(text);
  if (!bytes) {
    throw err::invalidArgument("a character of the text has no code in the server's code page");
  }
  std::vector<int> codes;
  codes.reserve(bytes->size());
  // Where char is signed, byte 0xE9 would become -23 instead of 233 without this cast.
  for (const char byte : *bytes) codes.push_back(static_cast<unsigned char>(byte));
  return codes;
}

std::string cipherText(const std::vector<int>& codes) {
  std::string bytes;
  bytes.reserve(codes.size());
  for (const int code : codes) {
    // Tested before the narrowing cast, which would turn 300 into 44 and lose the text unnoticed.
    if (code < 0 || code > 255) {
      throw err::invalidArgument("a character code of the result leaves 0 to 255");
    }
    bytes += static_cast<char>(code);
  }
  auto text = text::fromCodePageExact(bytes);
  if (!text) {
    throw err::invalidArgument(
        "a character code of the result stands for no character of the server's code page");
  }
  return *text;
}

std::string RepeatKey(std::string_view text, std::string_view key) {
  if (key.empty()) throw err::invalidArgument("the key to repeat is empty");
  const std::size_t textLength = text::length16(text);
  const std::size_t keyLength = text::length16(key);
  std::string repeated;
  // With "<=", a text of 4 units and a key of 2 take copies at 0, 2 and 4, six units in all. The
  // key is not empty here, so keyLength is at least 1 and the loop ends.
  for (std::size_t length = 0; length <= textLength; length += keyLength) repeated += key;
  return repeated;
}

std::string libraryCipherKey() {
  std::string key = settings::get(kCipherKeySetting, "");
  if (key.empty()) {
    throw err::invalidArgument("the library cipher key is not configured: set " +
                               std::string(kCipherKeySetting) +
                               " to the key the stored texts were enciphered with");
  }
  return key;
}

std::string encipherWithLibraryKey(std::string_view text) { return applyLibraryKey(text, 1); }

std::string decipherWithLibraryKey(std::string_view text) { return applyLibraryKey(text, -1); }

}  // namespace orvane::utilities
