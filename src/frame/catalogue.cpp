#include "orvane/catalogue.hpp"

#include <map>

#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

struct Entry {
  std::string name;
  std::function<ObjectRef()> factory;
};

// Filled while the library loads (each class registers itself from a static initialiser) and only
// read afterwards, so it needs no lock.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> entries;
  return entries;
}

std::vector<std::string>& registrationOrder() {
  static std::vector<std::string> order;
  return order;
}

constexpr std::string_view kPrefix = "orvane.";

}  // namespace

void registerClass(std::string className, std::function<ObjectRef()> factory) {
  std::string key = text::asciiLower(className);
  registrationOrder().push_back(className);
  registry().emplace(std::move(key), Entry{std::move(className), std::move(factory)});
}

ObjectRef create(std::string_view progId) {
  const std::string key = text::asciiLower(progId);
  if (key.size() > kPrefix.size() && key.compare(0, kPrefix.size(), kPrefix) == 0) {
    const auto it = registry().find(key.substr(kPrefix.size()));
    if (it != registry().end()) return it->second.factory();
  }
  throw err::standard(err::InvalidClassString);
}

std::vector<std::string> catalogue() { return registrationOrder(); }

}  // namespace orvane
