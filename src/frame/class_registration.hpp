#pragma once

#include <memory>

#include "orvane/catalogue.hpp"

namespace orvane::frame {

// Puts class C into the catalogue when the library loads; one static instance per class.
template <class C>
struct RegisterClass {
  explicit RegisterClass(const char* className) {
    registerClass(className, [] { return std::make_shared<C>(); });
  }
};

}  // namespace orvane::frame
