#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// A keyed encoder whose key the caller supplies: texts become hexadecimal digits shifted by the
// key and shuffled. Codes are those of the server's single-byte code page; a character without
// one fails with 5. Texts of more than 32767 characters fail with 6. Created by "Orvane.Encoder".
//
// The methods that take a key lengthen it in place (the same characters repeated) until it
// covers every position they used; the caller's key variable may come back longer.
class ORVANE_EXPORT Encoder : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "Encoder";

  // The code of key's character at position, in decimal; key is doubled until it has at least
  // position characters. A position below 1 or an empty key fails with 5.
  std::string fGetKeyMod(std::int16_t& position, std::string& key);
  // For each character, its code plus the key code at its position in upper-case hexadecimal
  // without leading zeros; empty text when sKey is empty.
  std::string fMakeHex(std::string& str, std::string& sKey);
  // The inverse of fMakeHex for sums of 16 to 255: each pair of digits less the key code at the
  // pair's position. A pair that is not hexadecimal fails with 13, a code outside 0 to 255 with
  // 5; empty text when sKey is empty.
  std::string fMakeStr(std::string& str, std::string& sKey);
  // The characters at odd positions, then those at even positions.
  std::string fSplitInfo(std::string& str);
  // The inverse of fSplitInfo.
  std::string fZipInfo(std::string& str);
  // fSplitInfo(fMakeHex(str, sKey)).
  std::string fEncrypt(std::string& str, std::string& sKey);
  // fMakeStr(fZipInfo(str), sKey), as text.
  Variant fDecrypt(std::string& str, std::string& sKey);
};

}  // namespace orvane
