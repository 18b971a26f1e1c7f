#include "frame/class_definition.hpp"
#include "orvane/oledb.hpp"

namespace orvane {

using frame::required;

const ClassInfo& OleDB::classInfo() const {
  return frame::defineClass<OleDB>([](frame::ClassBuilder<OleDB>& members) {
    members.method("fAssembleString", &OleDB::fAssembleString,
                   required("sServerName", "sUserID", "sPassword", "sDatabase", "bEncrypt"));
  });
}

}  // namespace orvane
