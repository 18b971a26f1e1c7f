#include "orvane/catalogue.hpp"

#include <map>
#include <string>

#include "catalogue/class_list.hpp"
#include "core/ascii_case.hpp"
#include "orvane/checked.hpp"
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

// The factory of the class progId names, or nullptr.
ObjectRef (*factoryOf(std::string_view progId))() {
  const std::string key = text::asciiLower(progId);
  if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) return nullptr;
  const auto it = registry().find(key.substr(kPrefix.size()));
  return it == registry().end() ? nullptr : it->second;
}

}  // namespace

ObjectRef create(std::string_view progId) {
  return boundary::checkedCall(std::string::npos, [&] {
    if (const auto make = factoryOf(progId)) return make();
    Error error = err::standard(err::InvalidClassString);
    error.message = error.description + ": " + std::string(progId);
    throw error;
  });
}

bool isLibraryClass(std::string_view progId) {
  return boundary::checkedCall(std::string::npos, [&] { return factoryOf(progId) != nullptr; });
}

}  // namespace orvane
