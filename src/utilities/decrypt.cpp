#include "orvane/decrypt.hpp"

#include "utilities/cipher_text.hpp"

namespace orvane {

Variant decrypt::fEncryptString(std::string& sCrypt) {
  return Variant(utilities::encipherWithLibraryKey(sCrypt));
}

Variant decrypt::fDecryptString(std::string& sCrypt) {
  if (sCrypt.empty()) return Variant(false);
  return Variant(utilities::decipherWithLibraryKey(sCrypt));
}

}  // namespace orvane
