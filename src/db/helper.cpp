#include "orvane/helper.hpp"

#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"

namespace orvane {
namespace {

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, start)) {
    result.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  result.append(text.substr(start));
  return result;
}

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
  return replaceAll(theString, "'", "''");
}

std::string Helper::returnDisplayFriendlyStringFromSQL(std::string theString) {
  return replaceAll(theString, "''", "'");
}

}  // namespace orvane
