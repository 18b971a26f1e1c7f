/*
 * Doubles single quotes for SQL literals and turns each doubled pair back into one for display.
 */
#include "orvane/helper.hpp"

#include "core/string_helpers.hpp"

namespace orvane {

std::string Helper::returnSQLFriendlyStringWork(std::string theString) {
  return text::replaceAll(std::move(theString), "'", "''");
}

// Text that was never doubled shrinks too: '' becomes '.
std::string Helper::returnDisplayFriendlyStringFromSQLWork(std::string theString) {
  return text::replaceAll(std::move(theString), "''", "'");
}

}  // namespace orvane
