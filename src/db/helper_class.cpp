/*
 * Describes Helper to the frame: two quote-conversion methods, each registered under its name with
 * one required argument, theString.
 */
#include "frame/class_definition.hpp"
#include "orvane/helper.hpp"

namespace orvane {

const ClassInfo& Helper::classInfo() const {
  return frame::defineClass<Helper>([](frame::ClassBuilder<Helper>& members) {
    // Binds the methods without the Work suffix, not the ones that do the replacing.
    members
        .method("returnSQLFriendlyString", &Helper::returnSQLFriendlyString,
                frame::required("theString"))
        .method("returnDisplayFriendlyStringFromSQL", &Helper::returnDisplayFriendlyStringFromSQL,
                frame::required("theString"));
  });
}

}  // namespace orvane
