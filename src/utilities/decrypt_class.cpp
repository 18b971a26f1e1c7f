#include "frame/class_definition.hpp"
#include "orvane/decrypt.hpp"

namespace orvane {

using frame::required;

const ClassInfo& decrypt::classInfo() const {
  return frame::defineClass<decrypt>([](frame::ClassBuilder<decrypt>& members) {
    members.method("fEncryptString", &decrypt::fEncryptString, required("sCrypt"))
        .method("fDecryptString", &decrypt::fDecryptString, required("sCrypt"));
  });
}

}  // namespace orvane
