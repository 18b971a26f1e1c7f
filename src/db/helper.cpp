#include "orvane/helper.hpp"

#include "core/string_helpers.hpp"
#include "frame/boundary.hpp"

namespace orvane {

std::string Helper::returnSQLFriendlyString(std::string theString) {
  return frame::entryPoint(
      [&]() -> std::string { return text::replaceAll(std::move(theString), "'", "''"); },
      theString);
}

std::string Helper::returnDisplayFriendlyStringFromSQL(std::string theString) {
  return frame::entryPoint(
      [&]() -> std::string { return text::replaceAll(std::move(theString), "''", "'"); },
      theString);
}

}  // namespace orvane
