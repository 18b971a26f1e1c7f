#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "frame/framed_members.hpp"
#include "frame/member_binding.hpp"
#include "orvane/framed_object.hpp"
#include "orvane/object.hpp"

namespace orvane::frame {

// The description of class C, built by `describe` on the first call and kept for the life of the
// process; a FramedObject gets the frame members first. The class's name is its `className`
// constant, which the catalogue reads without making an object; its _class.cpp is the one place
// its members are written:
//
//   const ClassInfo& Helper::classInfo() const {
//     return frame::defineClass<Helper>([](frame::ClassBuilder<Helper>& members) {
//       members.method("returnSQLFriendlyString", &Helper::returnSQLFriendlyString,
//                      frame::required("theString"));
//     });
//   }
//
// and the class's line in the class list of src/catalogue/ makes it creatable by name.
template <class C, class Describe>
const ClassInfo& defineClass(Describe describe) {
  static_assert(std::is_base_of_v<Object, C>);
  static const ClassInfo info = [&] {
    ClassBuilder<C> builder{std::string(C::className)};
    if constexpr (std::is_base_of_v<FramedObject, C>) addFrameMembers(builder);
    describe(builder);
    return builder.build();
  }();
  return info;
}

}  // namespace orvane::frame
