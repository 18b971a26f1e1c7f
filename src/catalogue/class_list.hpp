#pragma once

#include <span>
#include <string_view>

#include "orvane/object.hpp"

namespace orvane::catalogue {

// One class that page scripts create by name: its name (after "Orvane.") and its factory.
struct ClassEntry {
  std::string_view name;
  ObjectRef (*make)();
};

// Every class that page scripts create by name, one entry per class.
std::span<const ClassEntry> libraryClasses();

}  // namespace orvane::catalogue
