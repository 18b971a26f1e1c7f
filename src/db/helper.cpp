#include "orvane/helper.hpp"

#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "text/string_helpers.hpp"

namespace orvane {
namespace {

ClassInfo buildHelperInfo() {
  frame::ClassBuilder<Helper> builder("Helper");
  builder.method("returnSQLFriendlyString", &Helper::returnSQLFriendlyString, {"theString"})
      .method("returnDisplayFriendlyStringFromSQL", &Helper::returnDisplayFriendlyStringFromSQL,
              {"theString"});
  return builder.build();
}

const frame::RegisterClass<Helper> registration("Helper");

}  // namespace

const ClassInfo& Helper::classInfo() const {
  static const ClassInfo info = buildHelperInfo();
  return info;
}

std::string Helper::returnSQLFriendlyString(std::string theString) {
  return text::replaceAll(std::move(theString), "'", "''");
}

std::string Helper::returnDisplayFriendlyStringFromSQL(std::string theString) {
  return text::replaceAll(std::move(theString), "''", "'");
}

}  // namespace orvane
