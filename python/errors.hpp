#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "orvane/error.hpp"

// How the library's failures reach Python: orvane.Error carries number, description and source
// (and, from a database, sqlstate and native_error), so that page scripts test numbers as before.
namespace orvane::python {

namespace py = pybind11;

// 438 for a name that is no member of the object's class, raised by attribute access. It is also
// an AttributeError, which hasattr(), getattr() with a default and templates rely on.
// Its message names the member and the object's class; its description stays the library's.
struct NoSuchMember : Error {
  NoSuchMember(const std::string& progId, std::string memberName);
  std::string memberName;
};

// Adds orvane.Error and orvane.MemberError to the module and turns every orvane::Error thrown
// by a call into one of them.
void addErrors(py::module_& module);

}  // namespace orvane::python
