#pragma once

#include <string>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// A class whose binding names two parameters in the wrong order.
class ORVANE_EXPORT Probe : public Object {
 private:
  std::string joinWork(std::string& first, std::string& second);

 public:
  const ClassInfo& classInfo() const override;
  // The two texts joined.
  Checked<&Probe::joinWork> Join{this};
};

}  // namespace orvane
