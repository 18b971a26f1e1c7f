#include "frame/class_definition.hpp"
#include "orvane/dllinfo.hpp"

namespace orvane {

using frame::required;

const ClassInfo& dllInfo::classInfo() const {
  return frame::defineClass<dllInfo>([](frame::ClassBuilder<dllInfo>& members) {
    members.method("DllPath", &dllInfo::DllPath, required("sObject"))
        .method("VersionInfo", &dllInfo::VersionInfo, required("sObject"));
  });
}

}  // namespace orvane
