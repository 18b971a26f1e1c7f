#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Creates a new, independent object of the class named "Orvane." + class name (letter case does
// not matter, as with the original's registry); -2147221005 "Invalid class string" otherwise.
ORVANE_EXPORT ObjectRef create(std::string_view progId);

// Adds a class to the catalogue; each class's implementation registers itself once.
ORVANE_EXPORT void registerClass(std::string className, std::function<ObjectRef()> factory);

}  // namespace orvane
