#include "orvane/decrypt.hpp"

#include "utilities/cipher_text.hpp"

namespace orvane {

Variant decrypt::fEncryptStringWork(std::string& sCrypt) {
  return Variant(utilities::encipherWithLibraryKey(sCrypt));
}

Variant decrypt::fDecryptStringWork(std::string& sCrypt) {
  if (sCrypt.empty()) return Variant(false);
  return Variant(utilities::decipherWithLibraryKey(sCrypt));
}

}  // namespace orvane
