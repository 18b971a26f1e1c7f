#include "frame/class_registration.hpp"
#include "frame/framed_members.hpp"
#include "orvane/mailmerge.hpp"

namespace orvane {
namespace {

ClassInfo buildMailMergeInfo() {
  frame::ClassBuilder<MailMerge> builder("MailMerge");
  frame::addFrameMembers(builder);
  builder.property("clearSqlMergeObj", &MailMerge::clearSqlMergeObj)
      .property("clearMergeObj", &MailMerge::clearMergeObj);
  return builder.build();
}

const frame::RegisterClass<MailMerge> registration("MailMerge");

}  // namespace

const ClassInfo& MailMerge::classInfo() const {
  static const ClassInfo info = buildMailMergeInfo();
  return info;
}

}  // namespace orvane
