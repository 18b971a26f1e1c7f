#pragma once

#include <string>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// SQL-friendly and display-friendly conversion of texts. Created by "Orvane.Helper"; no state.
class ORVANE_EXPORT Helper : public Object {
 public:
  const ClassInfo& classInfo() const override;

  // The text with every single quote doubled.
  std::string returnSQLFriendlyString(std::string theString);
  // The text with every pair of single quotes made one.
  std::string returnDisplayFriendlyStringFromSQL(std::string theString);
};

}  // namespace orvane
