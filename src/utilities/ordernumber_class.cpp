#include "frame/class_definition.hpp"
#include "orvane/ordernumber.hpp"

namespace orvane {

const ClassInfo& orderNumber::classInfo() const {
  return frame::defineClass<orderNumber>([](frame::ClassBuilder<orderNumber>& members) {
    members.method("GetOrderId", &orderNumber::GetOrderId);
  });
}

}  // namespace orvane
