#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "orvane/object.hpp"
#include "values.hpp"

// Attribute syntax over the library's late binding: `a.GetFirstWord(x)`, `a.LastError`,
// `a.LastError = ""`, member names in any letter case. The GIL is released while the library
// runs, so other Python threads go on meanwhile; the library's state is per thread and so follows
// the Python thread that makes the call.
namespace orvane::python {

namespace py = pybind11;

// One member of one object, ready to be called: a method, or a property that takes arguments.
struct BoundMember {
  ObjectRef object;
  const MemberInfo* member;  // owned by the class description, which lives as long as the process
};

// The value of a property without arguments, or the BoundMember of any other member; 438
// (MemberError) for a name the class does not have. Names starting with "_" are Python's own and
// never reach the library.
py::object getMember(const LateObject& self, const std::string& name);

// Assigns a property: 438 when there is none of that name, 450 when it is read-only.
void putMember(const LateObject& self, const std::string& name, py::handle value);

// Calls the member with positional arguments, orvane.MISSING for one left out, orvane.Ref for one
// passed by reference, and keyword arguments named as the member's parameters in any letter
// case. Each Ref's value is replaced by what the member wrote back once the call has succeeded.
// TypeError for an unknown keyword or an argument given twice.
py::object callMember(const BoundMember& bound, const py::args& positional,
                      const py::kwargs& named);

// The names of the object's members, for dir().
py::list memberNames(const LateObject& self);

// What help() shows of an object: its class's reference, every member with its kind, parameters
// and contract comment.
std::string describeObject(const LateObject& self);

// What help() shows of one bound member: its kind, parameters and contract comment.
std::string describeBound(const BoundMember& bound);

// Calls the object's default member (`rpt(1)` is `rpt.PageInstanceItem(1)`) as callMember does;
// TypeError for a class without one, as for any Python object that cannot be called.
py::object callDefault(const LateObject& self, const py::args& positional, const py::kwargs& named);

// The entries of the object that the class's enumerator gives (`for page in rpt`), as they stood
// when the walk began; TypeError for a class without an enumerator.
py::iterator iterate(const LateObject& self);

}  // namespace orvane::python
