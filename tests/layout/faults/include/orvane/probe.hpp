#pragma once

#include <string>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// A class whose binding names two parameters in the wrong order.
class ORVANE_EXPORT Probe : public Object {
 public:
  const ClassInfo& classInfo() const override;
  std::string Join(std::string& first, std::string& second);
};

}  // namespace orvane
