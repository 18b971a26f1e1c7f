/*
 * Defines the class information Probe returns: a single method, Join, bound by name with two
 * required parameters.
 */
#include "contacts/below.hpp"
#include "frame/class_definition.hpp"
#include "orvane/probe.hpp"

namespace orvane {

const ClassInfo& Probe::classInfo() const {
  return frame::defineClass<Probe>([](frame::ClassBuilder<Probe>& members) {
    members.method("Join", &Probe::Join, frame::required("second", "first"));
  });
}

}  // namespace orvane
