#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Order identifiers for web pages. Created by "Orvane.orderNumber"; no state.
class ORVANE_EXPORT orderNumber : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string getOrderIdWork();

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "orderNumber";

  // Five random upper-case hexadecimal digits followed by the local date and time of the setting
  // ORVANE_LOCALE without spaces, "/" and ":" ("B93C618122025215000" at 21:50:00 on 18 December
  // 2025 in en_GB). Not guaranteed unique: two calls repeat the digits once in 1,048,576.
  Checked<&orderNumber::getOrderIdWork> GetOrderId{this};
};

}  // namespace orvane
