#include "frame/class_definition.hpp"
#include "orvane/cccheck.hpp"

namespace orvane {

using frame::required;

const ClassInfo& cccheck::classInfo() const {
  return frame::defineClass<cccheck>([](frame::ClassBuilder<cccheck>& members) {
    members.method("fCheckCC", &cccheck::fCheckCC,
                   required("ccnumber", "cctype", "Exp_Month", "Exp_Year"));
  });
}

}  // namespace orvane
