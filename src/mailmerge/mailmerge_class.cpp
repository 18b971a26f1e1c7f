#include "frame/class_definition.hpp"
#include "orvane/mailmerge.hpp"

namespace orvane {

const ClassInfo& MailMerge::classInfo() const {
  using frame::optional;
  using frame::required;
  return frame::defineClass<MailMerge>([](frame::ClassBuilder<MailMerge>& members) {
    members.property("clearSqlMergeObj", &MailMerge::clearSqlMergeObj)
        .property("clearMergeObj", &MailMerge::clearMergeObj)
        .method("addMergeField", &MailMerge::addMergeField, required("Description", "MergeField"))
        .method("addSqlField", &MailMerge::addSqlField, required("sql", "MergeField"))
        .method("ReturnMergeOptionsList", &MailMerge::ReturnMergeOptionsList)
        .method("ClearMergeList", &MailMerge::ClearMergeList)
        .method("ClearSqlList", &MailMerge::ClearSqlList)
        .method("GetMergeFields", &MailMerge::GetMergeFields,
                required("group").optional("clear", "connectionString"))
        .method("GetEmailAddresses", &MailMerge::GetEmailAddresses,
                required("emailRefs").optional(frame::connection("connectionString")))
        .method("CheckEmailAddress", &MailMerge::CheckEmailAddress, required("emailAddress"))
        .method("GetIndividualRef", &MailMerge::GetIndividualRef, required("emailRef"))
        .method("GetEmailAddress", &MailMerge::GetEmailAddress, required("emailRef"))
        .method("BuildEmailText", &MailMerge::BuildEmailText,
                required("emailBody", "emailRef", "group")
                    .optional("ReturnIfMergeValuesFalse", frame::connection("connectionString")));
  });
}

}  // namespace orvane
