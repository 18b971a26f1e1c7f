#include "frame/class_definition.hpp"
#include "orvane/cmd5.hpp"
#include "text/md5.hpp"

namespace orvane {

const ClassInfo& cMD5::classInfo() const {
  return frame::defineClass<cMD5>([](frame::ClassBuilder<cMD5>& members) {
    members.method("md5", &cMD5::md5, frame::required("sMessage"));
  });
}

std::string cMD5::md5Work(std::string& sMessage) { return text::md5Hex(sMessage); }

}  // namespace orvane
