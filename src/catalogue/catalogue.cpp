#include "orvane/catalogue.hpp"

#include <map>
#include <string>

#include "catalogue/class_list.hpp"
#include "core/ascii_case.hpp"
#include "frame/boundary.hpp"
#include "orvane/error.hpp"

namespace orvane {
namespace {

// The factories of the class list by lower-cased class name, built on the first creation and only
// read afterwards.
const std::map<std::string, ObjectRef (*)()>& registry() {
  static const std::map<std::string, ObjectRef (*)()> factories = [] {
    std::map<std::string, ObjectRef (*)()> byName;
    for (const catalogue::ClassEntry& entry : catalogue::libraryClasses()) {
      byName.emplace(text::asciiLower(entry.name), entry.make);
    }
    return byName;
  }();
  return factories;
}

constexpr std::string_view kPrefix = "orvane.";

}  // namespace

ObjectRef create(std::string_view progId) {
  return frame::entryPoint([&] {
    const std::string key = text::asciiLower(progId);
    if (key.size() > kPrefix.size() && key.compare(0, kPrefix.size(), kPrefix) == 0) {
      const auto it = registry().find(key.substr(kPrefix.size()));
      if (it != registry().end()) return it->second();
    }
    throw err::standard(err::InvalidClassString);
  });
}

}  // namespace orvane
