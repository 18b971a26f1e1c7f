#include "orvane/helper.hpp"

#include "text/string_helpers.hpp"

namespace orvane {

std::string Helper::returnSQLFriendlyString(std::string theString) {
  return text::replaceAll(std::move(theString), "'", "''");
}

std::string Helper::returnDisplayFriendlyStringFromSQL(std::string theString) {
  return text::replaceAll(std::move(theString), "''", "'");
}

}  // namespace orvane
