#pragma once

#include <string>
#include <string_view>
#include <vector>

// The character codes the ciphers of Encoder, decrypt and OleDB compute with: each character's
// code in the server's single-byte code page, so that stored enciphered texts keep reading back.
namespace orvane::utilities {

// The code of each character (UTF-16 unit) of text. A character with no code in the code page
// fails with 5: enciphering it would lose it. The message never quotes the text.
std::vector<int> cipherCodes(std::string_view text);

// The text whose characters have these codes. A code outside 0 to 255, or one the code page
// gives no character, fails with 5.
std::string cipherText(const std::vector<int>& codes);

// key repeated end to end until the result has more characters than text (a key exactly as long
// as text is doubled). An empty key fails with 5: it could never grow.
std::string RepeatKey(std::string_view text, std::string_view key);

// The library cipher key, the setting ORVANE_CIPHER_KEY. Fails with 5 naming the setting when it
// is not set or empty; the key itself never appears in a message.
std::string libraryCipherKey();

// Each character's code plus the code of the library key's character at the same position;
// empty text gives empty text. A sum above 255 fails with 5.
std::string encipherWithLibraryKey(std::string_view text);

// The inverse of encipherWithLibraryKey; a difference below 0 fails with 5.
std::string decipherWithLibraryKey(std::string_view text);

}  // namespace orvane::utilities
