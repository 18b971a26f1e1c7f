#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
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
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string fGetKeyModWork(std::int16_t& position, std::string& key);
  std::string fMakeHexWork(std::string& str, std::string& sKey);
  std::string fMakeStrWork(std::string& str, std::string& sKey);
  std::string fSplitInfoWork(std::string& str);
  std::string fZipInfoWork(std::string& str);
  std::string fEncryptWork(std::string& str, std::string& sKey);
  Variant fDecryptWork(std::string& str, std::string& sKey);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "Encoder";

  // The code of key's character at position, in decimal; key is doubled until it has at least
  // position characters. A position below 1 or an empty key fails with 5.
  Checked<&Encoder::fGetKeyModWork> fGetKeyMod{this};
  // For each character, its code plus the key code at its position in upper-case hexadecimal
  // without leading zeros; empty text when sKey is empty.
  Checked<&Encoder::fMakeHexWork> fMakeHex{this};
  // The inverse of fMakeHex for sums of 16 to 255: each pair of digits less the key code at the
  // pair's position. A pair that is not hexadecimal fails with 13, a code outside 0 to 255 with
  // 5; empty text when sKey is empty.
  Checked<&Encoder::fMakeStrWork> fMakeStr{this};
  // The characters at odd positions, then those at even positions.
  Checked<&Encoder::fSplitInfoWork> fSplitInfo{this};
  // The inverse of fSplitInfo.
  Checked<&Encoder::fZipInfoWork> fZipInfo{this};
  // fSplitInfo(fMakeHex(str, sKey)).
  Checked<&Encoder::fEncryptWork> fEncrypt{this};
  // fMakeStr(fZipInfo(str), sKey), as text.
  Checked<&Encoder::fDecryptWork> fDecrypt{this};
};

}  // namespace orvane
