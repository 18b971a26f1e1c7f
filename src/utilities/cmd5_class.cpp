#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/cmd5.hpp"
#include "utilities/md5.hpp"

namespace orvane {
namespace {

ClassInfo buildMd5Info() {
  frame::ClassBuilder<cMD5> builder("cMD5");
  builder.method("md5", &cMD5::md5, {"sMessage"}, 1);
  return builder.build();
}

const frame::RegisterClass<cMD5> registration("cMD5");

}  // namespace

const ClassInfo& cMD5::classInfo() const {
  static const ClassInfo info = buildMd5Info();
  return info;
}

std::string cMD5::md5(std::string& sMessage) { return utilities::md5Hex(sMessage); }

}  // namespace orvane
