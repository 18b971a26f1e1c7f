#include "frame/class_definition.hpp"
#include "orvane/encoder.hpp"

namespace orvane {

using frame::required;

const ClassInfo& Encoder::classInfo() const {
  return frame::defineClass<Encoder>([](frame::ClassBuilder<Encoder>& members) {
    members.method("fGetKeyMod", &Encoder::fGetKeyMod, required("position", "key"))
        .method("fMakeHex", &Encoder::fMakeHex, required("str", "sKey"))
        .method("fMakeStr", &Encoder::fMakeStr, required("str", "sKey"))
        .method("fSplitInfo", &Encoder::fSplitInfo, required("str"))
        .method("fZipInfo", &Encoder::fZipInfo, required("str"))
        .method("fEncrypt", &Encoder::fEncrypt, required("str", "sKey"))
        .method("fDecrypt", &Encoder::fDecrypt, required("str", "sKey"));
  });
}

}  // namespace orvane
