#include "errors.hpp"

#include <exception>
#include <utility>

#include "values.hpp"

namespace orvane::python {
namespace {

// The exception types live as long as the process: a module is never unloaded.
PyObject* errorType = nullptr;
PyObject* memberErrorType = nullptr;

py::object newExceptionType(const char* name, const char* doc, py::handle bases) {
  PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases.ptr(), nullptr);
  if (type == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(type);
}

// Error(number, description, source="Orvane"); the arguments are also the exception's args, so
// that an error pickles and prints as Python expects.
void defineInit(const py::object& type) {
  type.attr("__init__") = py::cpp_function(
      [](const py::object& self, long number, const py::object& description,
         const py::object& source) {
        py::handle(PyExc_Exception).attr("__init__")(self, number, description, source);
        self.attr("number") = number;
        self.attr("description") = description;
        self.attr("source") = source;
        self.attr("message") = description;
        self.attr("sqlstate") = py::str("");
        self.attr("native_error") = py::int_(0);
      },
      py::is_method(type), py::arg("number"), py::arg("description"),
      py::arg("source") = py::str("Orvane"));
  // "number: message", the form the library's own failure texts use; the message is the
  // description with what the failure concerns (the unknown member and its class, say).
  type.attr("__str__") = py::cpp_function(
      [](const py::object& self) {
        return py::str("{}: {}").format(self.attr("number"), self.attr("message"));
      },
      py::is_method(type));
}

void raise(PyObject* type, const Error& error) {
  try {
    py::object instance = py::handle(type)(error.number, toPython(Variant(error.description)),
                                           toPython(Variant(error.source)));
    instance.attr("message") = toPython(Variant(std::string(error.what())));
    instance.attr("sqlstate") = toPython(Variant(error.sqlState));
    instance.attr("native_error") = py::int_(error.nativeError);
    if (const auto* missing = dynamic_cast<const NoSuchMember*>(&error)) {
      instance.attr("name") = toPython(Variant(missing->memberName));
    }
    PyErr_SetObject(type, instance.ptr());
  } catch (py::error_already_set& failure) {
    failure.restore();
  }
}

}  // namespace

NoSuchMember::NoSuchMember(const std::string& progId, std::string name)
    : Error(err::standard(err::NoSuchMember)), memberName(std::move(name)) {
  message = description + ": " + progId + " has no member '" + memberName + "'";
}

void addErrors(py::module_& module) {
  py::object error = newExceptionType(
      "orvane.Error",
      "A failure of the library: number, description and source as page scripts test them;\n"
      "sqlstate and native_error keep the driver's codes of a database failure.",
      PyExc_Exception);
  defineInit(error);
  // Error comes first among the bases, so its __init__ and __str__ are found before those of
  // AttributeError.
  py::object memberError = newExceptionType(
      "orvane.MemberError",
      "438: the object's class has no member of that name (also an AttributeError).",
      py::make_tuple(error, py::handle(PyExc_AttributeError)));
  module.attr("Error") = error;
  module.attr("MemberError") = memberError;
  // The module holds its own references; release hands these ones to the static pointers, which
  // never give them up.
  errorType = error.release().ptr();
  memberErrorType = memberError.release().ptr();

  // pybind11 takes a translator of exactly this signature.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  py::register_local_exception_translator([](std::exception_ptr thrown) {
    // The derived NoSuchMember must be caught before Error. Any other exception leaves the lambda,
    // and pybind11 offers it to its other translators.
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const NoSuchMember& missing) {
      raise(memberErrorType, missing);
    } catch (const Error& error) {
      raise(errorType, error);
    }
  });
}

}  // namespace orvane::python
