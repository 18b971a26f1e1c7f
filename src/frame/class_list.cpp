#include "frame/class_list.hpp"

#include "frame/class_definition.hpp"
#include "orvane/address.hpp"
#include "orvane/helper.hpp"
#include "orvane/mailmerge.hpp"
#include "orvane/worddoc.hpp"

namespace orvane::frame {

// A new class is one line here; its name and members are in its own _class.cpp. The catalogue
// makes one object of each class once, to read the name from the class's description, so a
// class's constructor does nothing beyond setting up the object's own members.
std::span<const ClassFactory> libraryClasses() {
  static constexpr ClassFactory classes[] = {
      makeObject<address>,
      makeObject<Helper>,
      makeObject<MailMerge>,
      makeObject<WordDoc>,
  };
  return classes;
}

}  // namespace orvane::frame
