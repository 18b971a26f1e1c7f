// The Python module `orvane`: the library's classes for page scripts written in Python.
//
//   import orvane
//   a = orvane.create("Orvane.address")
//   word = orvane.Ref("John Paul")
//   a.GetFirstWord(word)            # "John"; word.value is "John" too
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "errors.hpp"
#include "late_binding.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/request_scope.hpp"
#include "orvane/version.hpp"
#include "values.hpp"

namespace py = pybind11;
using orvane::python::BoundMember;
using orvane::python::LateObject;
using orvane::python::Missing;
using orvane::python::Ref;

namespace {

// A request scope that Python opens with `with`: the library's scope lives from __enter__ to
// __exit__, on the thread that entered it.
struct PyRequestScope {
  // Null while no block is open; the object can be entered again after __exit__ has reset it.
  std::unique_ptr<orvane::RequestScope> scope;
};

std::string describe(const BoundMember& bound) {
  return "<orvane member " + bound.object->progId() + "." + bound.member->name + ">";
}

}  // namespace

PYBIND11_MODULE(orvane, module) {
  module.doc() =
      "The Orvane library for page scripts: create(prog_id) gives an object whose methods and\n"
      "properties are called by name in any letter case. Ref(value) passes an argument by\n"
      "reference, MISSING leaves one out, failures raise Error.";
  module.attr("__version__") = ORVANE_VERSION;

  // Creates the exception types and registers the translator that turns library errors thrown by
  // the functions bound below into them.
  orvane::python::addErrors(module);

  py::class_<Missing>(module, "Missing", "The type of MISSING, an argument left out.")
      .def("__repr__", [](const Missing&) { return "orvane.MISSING"; })
      .def("__bool__", [](const Missing&) { return false; });
  // The class must be registered before this line, which converts a Missing to Python. Calls
  // recognise the argument by its type, not by identity.
  module.attr("MISSING") = Missing{};

  // The value is read at the moment of the call, so a Ref used again passes what the previous call
  // wrote back. Ref() holds None, which suits a parameter that only returns something.
  py::class_<Ref>(module, "Ref",
                  "An argument passed by reference: after the call, value holds what the\n"
                  "member wrote back.")
      .def(py::init([](py::object value) { return Ref{std::move(value)}; }),
           py::arg("value") = py::none())
      .def_readwrite("value", &Ref::value)
      .def("__repr__", [](const Ref& ref) {
        return "orvane.Ref(" + py::repr(ref.value).cast<std::string>() + ")";
      });

  // Python calls __getattr__ only when ordinary lookup fails, so the methods defined here are
  // found first. __setattr__ catches every assignment, including names that start with an
  // underscore, which putMember refuses.
  py::class_<LateObject>(module, "Object",
                         "A library object. It may be used only on the thread that created it;\n"
                         "any other fails with Error -2147417842.")
      .def("__getattr__", &orvane::python::getMember)
      .def("__setattr__", &orvane::python::putMember)
      .def("__call__", &orvane::python::callDefault)
      .def("__iter__", &orvane::python::iterate)
      .def("__dir__", &orvane::python::memberNames)
      .def_property_readonly("__doc__", &orvane::python::describeObject)
      .def("__repr__",
           [](const LateObject& self) { return "<orvane.Object " + self.object->progId() + ">"; })
      .def("__eq__",
           [](const LateObject& self, const py::object& other) {
             // Each conversion to Python makes a new wrapper, so equality compares the library
             // object held, and __hash__ uses its address to agree. The type test comes first
             // because the cast would throw for an unrelated type.
             return py::isinstance<LateObject>(other) &&
                    other.cast<const LateObject&>().object == self.object;
           })
      .def("__hash__",
           [](const LateObject& self) { return std::hash<const void*>()(self.object.get()); });

  // Holds its own reference to the object, so a member kept in a variable can be called after the
  // object's variable is gone.
  py::class_<BoundMember>(module, "Member", "A method or indexed property of one object.")
      .def("__call__", &orvane::python::callMember)
      .def_property_readonly("__doc__", &orvane::python::describeBound)
      .def("__repr__", &describe);

  // __exit__ returns None, so an exception raised inside the block goes on to the caller after the
  // scope has closed.
  py::class_<PyRequestScope>(
      module, "RequestScope",
      "with orvane.RequestScope(): ... keeps the labels, settings and lookup lists the library\n"
      "reads until the block ends, so that one page reads each once; outside one every call\n"
      "reads afresh. Enter and leave it on the same thread.")
      .def(py::init<>())
      .def("__enter__",
           [](PyRequestScope& self) -> PyRequestScope& {
             // Entering while a scope is open keeps that scope instead of replacing it.
             if (!self.scope) self.scope = std::make_unique<orvane::RequestScope>();
             return self;
           })
      .def("__exit__", [](PyRequestScope& self, const py::args&) { self.scope.reset(); });

  module.def(
      "create",
      [](const std::string& progId) {
        orvane::ObjectRef object;
        {
          // If create throws, leaving this block takes the GIL back before the translator builds
          // the Python exception.
          py::gil_scoped_release unlocked;
          object = orvane::create(progId);
        }
        return LateObject{std::move(object)};
      },
      py::arg("prog_id"),
      "A new object of the class named \"Orvane.\" + class name (any letter case); Error\n"
      "-2147221005 for an unknown class.");
}
