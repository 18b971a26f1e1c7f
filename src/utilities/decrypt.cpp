/*
 * Passes text to the library-key cipher in either direction, inside frame::entryPoint, and returns
 * the result as a Variant.
 */
#include "orvane/decrypt.hpp"

#include "frame/boundary.hpp"
#include "utilities/cipher_text.hpp"

namespace orvane {

Variant decrypt::fEncryptString(std::string& sCrypt) {
  return frame::entryPoint(
      [&]() -> Variant { return Variant(utilities::encipherWithLibraryKey(sCrypt)); }, sCrypt);
}

Variant decrypt::fDecryptString(std::string& sCrypt) {
  return frame::entryPoint(
      [&]() -> Variant {
        // Empty input gives the Boolean False here, whereas fEncryptString returns empty text for
        // it.
        if (sCrypt.empty()) return Variant(false);
        return Variant(utilities::decipherWithLibraryKey(sCrypt));
      },
      sCrypt);
}

}  // namespace orvane
