#include "frame/class_definition.hpp"
#include "orvane/mailmerge.hpp"

namespace orvane {

const ClassInfo& MailMerge::classInfo() const {
  return frame::defineClass<MailMerge>("MailMerge", [](frame::ClassBuilder<MailMerge>& members) {
    members.property("clearSqlMergeObj", &MailMerge::clearSqlMergeObj)
        .property("clearMergeObj", &MailMerge::clearMergeObj);
  });
}

}  // namespace orvane
