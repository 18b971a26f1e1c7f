#pragma once

#include <span>

#include "orvane/object.hpp"

namespace orvane::frame {

using ClassFactory = ObjectRef (*)();

// The factory of every class that page scripts create by name, one entry per class.
std::span<const ClassFactory> libraryClasses();

}  // namespace orvane::frame
