/*
 * Describes `MailMerge` to the frame and registers a factory for it. The builder takes the shared
 * frame members first and the class's own after them, and classInfo returns the result.
 */
#include "frame/class_registration.hpp"
#include "frame/framed_members.hpp"
#include "orvane/mailmerge.hpp"

namespace orvane {
namespace {

ClassInfo buildMailMergeInfo() {
  frame::ClassBuilder<MailMerge> builder("MailMerge");
  frame::addFrameMembers(builder);
  // The two clear members are bound as properties, unlike ClearMergeList and ClearSqlList, which
  // are methods without arguments.
  builder.property("clearSqlMergeObj", &MailMerge::clearSqlMergeObj)
      .property("clearMergeObj", &MailMerge::clearMergeObj)
      .method("addMergeField", &MailMerge::addMergeField, {"Description", "MergeField"}, 2)
      .method("addSqlField", &MailMerge::addSqlField, {"sql", "MergeField"}, 2)
      .method("ReturnMergeOptionsList", &MailMerge::ReturnMergeOptionsList, {})
      .method("ClearMergeList", &MailMerge::ClearMergeList, {})
      .method("ClearSqlList", &MailMerge::ClearSqlList, {})
      .method("GetMergeFields", &MailMerge::GetMergeFields, {"group", "clear", "connectionString"},
              1)
      .method("GetEmailAddresses", &MailMerge::GetEmailAddresses, {"emailRefs", "connectionString"},
              1)
      .method("CheckEmailAddress", &MailMerge::CheckEmailAddress, {"emailAddress"}, 1)
      .method("GetIndividualRef", &MailMerge::GetIndividualRef, {"emailRef"}, 1)
      .method("GetEmailAddress", &MailMerge::GetEmailAddress, {"emailRef"}, 1)
      .method("BuildEmailText", &MailMerge::BuildEmailText,
              {"emailBody", "emailRef", "group", "ReturnIfMergeValuesFalse", "connectionString"},
              3);
  return builder.build();
}

// Constructed during static initialisation, when it passes the name and a factory making a shared
// MailMerge to registerClass.
const frame::RegisterClass<MailMerge> registration("MailMerge");

}  // namespace

const ClassInfo& MailMerge::classInfo() const {
  // Built on the first call; concurrent first calls wait for it, and the returned reference stays
  // valid until the process ends.
  static const ClassInfo info = buildMailMergeInfo();
  return info;
}

}  // namespace orvane
