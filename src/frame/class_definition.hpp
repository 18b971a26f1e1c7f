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
// process; a FramedObject gets the frame members first. A class's _class.cpp is the one place its
// name and members are written:
//
//   const ClassInfo& Helper::classInfo() const {
//     return frame::defineClass<Helper>("Helper", [](frame::ClassBuilder<Helper>& members) {
//       members.method("returnSQLFriendlyString", &Helper::returnSQLFriendlyString,
//                      frame::required("theString"));
//     });
//   }
//
// and the class's line in the list of src/frame/class_list.cpp makes it creatable by name.
template <class C, class Describe>
const ClassInfo& defineClass(const char* name, Describe describe) {
  static_assert(std::is_base_of_v<Object, C>);
  static const ClassInfo info = [&] {
    ClassBuilder<C> builder(name);
    if constexpr (std::is_base_of_v<FramedObject, C>) addFrameMembers(builder);
    describe(builder);
    return builder.build();
  }();
  return info;
}

// Makes a new object of class C; the shape of every entry of the class list.
template <class C>
ObjectRef makeObject() {
  return std::make_shared<C>();
}

}  // namespace orvane::frame
