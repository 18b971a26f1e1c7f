#include "orvane/encoder.hpp"

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

#include "orvane/error.hpp"
#include "text/unicode.hpp"
#include "utilities/cipher_text.hpp"

namespace orvane {
namespace {

// Positions are 16-bit numbers, so no text may have more characters than one can count.
constexpr std::size_t kMaxPositions = 32767;

std::u16string unitsOf(std::string_view text) {
  std::u16string units = text::toUtf16(text);
  // Counted in UTF-16 units after the conversion, not in bytes of the argument.
  if (units.size() > kMaxPositions) throw err::standard(err::Overflow);
  return units;
}

// The number of characters of text, checked against the largest position.
std::size_t positionsOf(std::string_view text) {
  const std::size_t length = text::length16(text);
  if (length > kMaxPositions) throw err::standard(err::Overflow);
  return length;
}

// The key doubled until it has at least `positions` characters, as every key-taking method
// leaves its caller's key.
void lengthen(std::string& key, std::size_t positions) {
  // Doubling an empty key would leave its length at 0 and the loop below would never end.
  if (key.empty()) throw err::invalidArgument("the key is empty");
  // Whole doublings overshoot: a key of 3 characters asked for 10 positions grows to 6 and then
  // 12.
  for (std::size_t length = text::length16(key); length < positions; length *= 2) key += key;
}

// Accepts both letter cases, although fMakeHex writes capitals only; any other character is a type
// mismatch.
int hexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  throw err::standard(err::TypeMismatch);
}

}  // namespace

std::string Encoder::fGetKeyModWork(std::int16_t& position, std::string& key) {
  if (position < 1) throw err::invalidArgument("the key position is below 1");
  const auto at = static_cast<std::size_t>(position);
  lengthen(key, at);
  return std::to_string(utilities::cipherCodes(key)[at - 1]);
}

std::string Encoder::fMakeHexWork(std::string& str, std::string& sKey) {
  if (sKey.empty()) return {};
  const std::size_t positions = positionsOf(str);
  const std::vector<int> codes = utilities::cipherCodes(str);
  // The key repeats end to end: position p uses the key's character (p - 1) % length.
  const std::vector<int> key = utilities::cipherCodes(sKey);
  std::string hex;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X",
                  static_cast<unsigned>(codes[i] + key[i % key.size()]));
    hex += digits;
  }
  lengthen(sKey, positions);
  return hex;
}

std::string Encoder::fMakeStrWork(std::string& str, std::string& sKey) {
  if (sKey.empty()) return {};
  const std::u16string units = unitsOf(str);
  const std::vector<int> key = utilities::cipherCodes(sKey);
  std::vector<int> codes;
  for (std::size_t i = 0; i < units.size(); i += 2) {
    int value = hexDigit(units[i]);
    if (i + 1 < units.size()) value = value * 16 + hexDigit(units[i + 1]);
    codes.push_back(value - key[codes.size() % key.size()]);
  }
  std::string result = utilities::cipherText(codes);
  lengthen(sKey, codes.size());
  return result;
}

std::string Encoder::fSplitInfoWork(std::string& str) {
  const std::u16string units = unitsOf(str);
  std::u16string split;
  split.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); i += 2) split += units[i];
  for (std::size_t i = 1; i < units.size(); i += 2) split += units[i];
  return text::toUtf8(split);
}

std::string Encoder::fZipInfoWork(std::string& str) {
  const std::u16string units = unitsOf(str);
  const std::size_t firstPart = (units.size() + 1) / 2;
  std::u16string zipped;
  zipped.reserve(units.size());
  for (std::size_t i = 0; i < firstPart; ++i) {
    zipped += units[i];
    if (firstPart + i < units.size()) zipped += units[firstPart + i];
  }
  return text::toUtf8(zipped);
}

std::string Encoder::fEncryptWork(std::string& str, std::string& sKey) {
  std::string hex = fMakeHex(str, sKey);
  return fSplitInfo(hex);
}

Variant Encoder::fDecryptWork(std::string& str, std::string& sKey) {
  std::string hex = fZipInfo(str);
  return Variant(fMakeStr(hex, sKey));
}

}  // namespace orvane
