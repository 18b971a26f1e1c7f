#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// The library's own text cipher: each character's code in the server's single-byte code page
// shifted by the library cipher key (the setting ORVANE_CIPHER_KEY). Without the setting the
// cipher fails with 5 naming it. Created by "Orvane.decrypt".
class ORVANE_EXPORT decrypt : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  Variant fEncryptStringWork(std::string& sCrypt);
  Variant fDecryptStringWork(std::string& sCrypt);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "decrypt";

  // The enciphered text; empty text for empty text. A code above 255 fails with 5.
  Checked<&decrypt::fEncryptStringWork> fEncryptString{this};
  // The deciphered text, or the Boolean false for empty text. A code below 0 fails with 5.
  Checked<&decrypt::fDecryptStringWork> fDecryptString{this};
};

}  // namespace orvane
