#include "frame/class_definition.hpp"
#include "orvane/helper.hpp"

namespace orvane {

const ClassInfo& Helper::classInfo() const {
  return frame::defineClass<Helper>("Helper", [](frame::ClassBuilder<Helper>& members) {
    members
        .method("returnSQLFriendlyString", &Helper::returnSQLFriendlyString,
                frame::optional("theString"))
        .method("returnDisplayFriendlyStringFromSQL", &Helper::returnDisplayFriendlyStringFromSQL,
                frame::optional("theString"));
  });
}

}  // namespace orvane
