#include "orvane/catalogue.hpp"

#include <map>

#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

// Filled while the library loads (each class registers itself from a static initialiser) and only
// read afterwards, so it needs no lock. Keyed by the lower-cased class name.
std::map<std::string, std::function<ObjectRef()>>& registry() {
  static std::map<std::string, std::function<ObjectRef()>> factories;
  return factories;
}

constexpr std::string_view kPrefix = "orvane.";

}  // namespace

void registerClass(std::string className, std::function<ObjectRef()> factory) {
  registry().emplace(text::asciiLower(className), std::move(factory));
}

ObjectRef create(std::string_view progId) {
  const std::string key = text::asciiLower(progId);
  if (key.size() > kPrefix.size() && key.compare(0, kPrefix.size(), kPrefix) == 0) {
    const auto it = registry().find(key.substr(kPrefix.size()));
    if (it != registry().end()) return it->second();
  }
  throw err::standard(err::InvalidClassString);
}

}  // namespace orvane
