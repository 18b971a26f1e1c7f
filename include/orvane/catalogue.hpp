#pragma once

#include <string_view>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Creates a new, independent object of the class named "Orvane." + class name (letter case does
// not matter: page scripts write class names in any case); -2147221005 "Invalid class string"
// otherwise.
ORVANE_EXPORT ObjectRef create(std::string_view progId);

// Whether create(progId) would make an object, answered without making one.
ORVANE_EXPORT bool isLibraryClass(std::string_view progId);

}  // namespace orvane
