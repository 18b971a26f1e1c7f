#include "orvane/catalogue.hpp"

#include <map>
#include <string>

#include "frame/boundary.hpp"
#include "frame/class_list.hpp"
#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

// The factories of the class list by lower-cased class name, built on the first creation and only
// read afterwards.
const std::map<std::string, frame::ClassFactory>& registry() {
  static const std::map<std::string, frame::ClassFactory> factories = [] {
    std::map<std::string, frame::ClassFactory> byName;
    for (frame::ClassFactory make : frame::libraryClasses()) {
      byName.emplace(text::asciiLower(make()->classInfo().name()), make);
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
