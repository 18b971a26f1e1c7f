#pragma once

#include <pybind11/pybind11.h>

#include "orvane/object.hpp"
#include "orvane/variant.hpp"

// The values that cross between Python and the library, and the two conversions between them.
namespace orvane::python {

namespace py = pybind11;

// orvane.MISSING: an argument left out, also in the middle of a call.
struct Missing {};

// orvane.Ref(value): an argument passed by reference; after a call `value` holds what the member
// wrote back. Plain Python values pass by value.
struct Ref {
  py::object value;
};

// A library object as Python holds it; the object stays bound to the thread that created it.
struct LateObject {
  ObjectRef object;
};

// The Variant for a Python value passed where `declared` is expected (Empty: any value). None is
// Null, or Nothing where an object is declared; an int is a Long, an Integer for a 16-bit and a
// Byte for an 8-bit parameter, a Double for a floating one, and fails with 6 when out of range;
// dates and times count whole seconds, an aware datetime in the server's local time. A value of
// any other Python type fails with TypeError.
Variant toVariant(py::handle value, VarType declared);

// The Python value of a Variant: Empty and Null are None, numbers int or float, a Date a naive
// datetime, an object a LateObject (None for Nothing). Text that is not valid UTF-8 gets U+FFFD.
py::object toPython(const Variant& value);

}  // namespace orvane::python
