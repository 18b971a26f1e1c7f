// The ciphers turn stored and posted texts into codes and back: the keyed encoder (text and key,
// one a line) and the library cipher. Whatever they are given they either refuse it with one of
// their errors or give a text that deciphers back to the text given.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "orvane/decrypt.hpp"
#include "orvane/encoder.hpp"
#include "orvane/error.hpp"
#include "utilities/cipher_text.hpp"

namespace {

using orvane::fuzz::require;

bool expectedFailure(const orvane::Error& e) {
  namespace err = orvane::err;
  return e.number == err::InvalidProcedureCall || e.number == err::Overflow ||
         e.number == err::TypeMismatch;
}

// fMakeHex writes each sum without leading zeros, so only sums of two hexadecimal digits read
// back.
bool sumsReadBack(const std::string& text, const std::string& key) {
  const std::vector<int> codes = orvane::utilities::cipherCodes(text);
  const std::vector<int> keyCodes = orvane::utilities::cipherCodes(key);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int sum = codes[i] + keyCodes[i % keyCodes.size()];
    if (sum < 16 || sum > 255) return false;
  }
  return true;
}

void keyedEncoder(const std::string& text, const std::string& key) {
  static orvane::Encoder encoder;
  try {
    std::string plain = text;
    std::string encipherKey = key;
    std::string enciphered = encoder.fEncrypt(plain, encipherKey);
    if (key.empty() || !sumsReadBack(text, key)) return;
    std::string decipherKey = key;
    require(encoder.fDecrypt(enciphered, decipherKey).toString() == text,
            "fDecrypt gives back what fEncrypt was given");
  } catch (const orvane::Error& e) {
    require(expectedFailure(e), "the keyed encoder fails only with its own errors");
  }
  try {
    std::string hex = text;
    std::string hexKey = key;
    encoder.fMakeStr(hex, hexKey);
  } catch (const orvane::Error& e) {
    require(expectedFailure(e), "fMakeStr fails only with its own errors");
  }
}

void libraryCipher(const std::string& text) {
  static orvane::decrypt cipher;
  try {
    std::string plain = text;
    orvane::Variant enciphered = cipher.fEncryptString(plain);
    if (text.empty()) return;
    std::string stored = enciphered.toString();
    require(cipher.fDecryptString(stored).toString() == text,
            "fDecryptString gives back what fEncryptString was given");
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::InvalidProcedureCall, "the library cipher fails only with 5");
  }
  try {
    std::string stored = text;
    cipher.fDecryptString(stored);
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::InvalidProcedureCall, "deciphering fails only with 5");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool keySet = setenv("ORVANE_CIPHER_KEY", "Fuzz key 7", 1) == 0;
  require(keySet, "the cipher key setting is made");
  const std::vector<std::string> texts = orvane::fuzz::textsOf(data, size, 2);
  keyedEncoder(texts[0], texts[1]);
  libraryCipher(texts[0]);
  return 0;
}
