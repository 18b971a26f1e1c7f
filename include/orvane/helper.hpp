#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// SQL-friendly and display-friendly conversion of texts. Created by "Orvane.Helper"; no state.
class ORVANE_EXPORT Helper : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string returnSQLFriendlyStringWork(std::string theString);
  std::string returnDisplayFriendlyStringFromSQLWork(std::string theString);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "Helper";

  // The text with every single quote doubled.
  Checked<&Helper::returnSQLFriendlyStringWork> returnSQLFriendlyString{this};
  // The text with every pair of single quotes made one.
  Checked<&Helper::returnDisplayFriendlyStringFromSQLWork> returnDisplayFriendlyStringFromSQL{this};
};

}  // namespace orvane
