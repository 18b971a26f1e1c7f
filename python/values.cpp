#include "values.hpp"

// datetime.h defines its C API table per translation unit, so every use of it stays in this file.
#include <datetime.h>

#include <cstdint>
#include <limits>
#include <string>

#include "orvane/error.hpp"

namespace orvane::python {
namespace {

// The C API of the datetime module, imported on first use (a module may be imported before any
// value crosses).
void needDateTime() {
  if (PyDateTimeAPI == nullptr) {
    PyDateTime_IMPORT;
    if (PyDateTimeAPI == nullptr) throw py::error_already_set();
  }
}

template <class T>
T narrowed(long long value) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw err::standard(err::Overflow);
  }
  return static_cast<T>(value);
}

Variant fromInteger(py::handle value, VarType declared) {
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow != 0) throw err::standard(err::Overflow);
  if (number == -1 && PyErr_Occurred() != nullptr) throw py::error_already_set();
  switch (declared) {
    case VarType::Integer:
      return Variant(narrowed<std::int16_t>(number));
    case VarType::Byte:
      return Variant(narrowed<std::uint8_t>(number));
    case VarType::Double:
      return Variant(static_cast<double>(number));
    default:
      return Variant(narrowed<std::int32_t>(number));
  }
}

Variant fromText(py::handle value) {
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
  if (text == nullptr) throw py::error_already_set();
  return Variant(std::string(text, static_cast<std::size_t>(size)));
}

// The library keeps no time zone: its dates are the server's local time, as stored data holds them.
Variant fromDateTime(py::handle value) {
  py::object local = py::reinterpret_borrow<py::object>(value);
  if (!local.attr("tzinfo").is_none()) {
    local = local.attr("astimezone")();
  }
  PyObject* p = local.ptr();
  return Variant(makeDate(PyDateTime_GET_YEAR(p), PyDateTime_GET_MONTH(p), PyDateTime_GET_DAY(p),
                          PyDateTime_DATE_GET_HOUR(p), PyDateTime_DATE_GET_MINUTE(p),
                          PyDateTime_DATE_GET_SECOND(p)));
}

// A time of day alone is that time on the zero date, as page scripts keep one.
Variant fromTime(py::handle value) {
  PyObject* p = value.ptr();
  return Variant(makeDate(1899, 12, 30, PyDateTime_TIME_GET_HOUR(p), PyDateTime_TIME_GET_MINUTE(p),
                          PyDateTime_TIME_GET_SECOND(p)));
}

py::object fromDate(Date value) {
  needDateTime();
  const DateParts p = splitDate(value);
  PyObject* made =
      PyDateTime_FromDateAndTime(p.year, p.month, p.day, p.hour, p.minute, p.second, 0);
  if (made == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(made);
}

py::object fromString(const std::string& text) {
  PyObject* made =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (made == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(made);
}

}  // namespace

Variant toVariant(py::handle value, VarType declared) {
  PyObject* p = value.ptr();
  if (value.is_none()) {
    return declared == VarType::Object ? Variant(ObjectRef()) : Variant::null();
  }
  // bool before int: True is an int to Python.
  if (PyBool_Check(p)) return Variant(p == Py_True);
  if (PyLong_Check(p)) return fromInteger(value, declared);
  if (PyFloat_Check(p)) return Variant(PyFloat_AsDouble(p));
  if (PyUnicode_Check(p)) return fromText(value);
  if (py::isinstance<LateObject>(value)) return Variant(value.cast<const LateObject&>().object);
  needDateTime();
  // datetime before date: a datetime is a date to Python.
  if (PyDateTime_Check(p)) return fromDateTime(value);
  if (PyDate_Check(p)) {
    return Variant(
        makeDate(PyDateTime_GET_YEAR(p), PyDateTime_GET_MONTH(p), PyDateTime_GET_DAY(p)));
  }
  if (PyTime_Check(p)) return fromTime(value);
  // Other integer kinds (numpy's, for one) say so through __index__.
  if (PyIndex_Check(p)) {
    const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(p));
    if (!number) throw py::error_already_set();
    return fromInteger(number, declared);
  }
  if (py::isinstance<Missing>(value) || py::isinstance<Ref>(value)) {
    throw py::type_error("orvane.MISSING and orvane.Ref stand only for a whole argument of a call");
  }
  throw py::type_error("a value of type " + std::string(Py_TYPE(p)->tp_name) +
                       " cannot be passed to the library (str, int, float, bool, None, "
                       "datetime, date, time or an orvane object)");
}

py::object toPython(const Variant& value) {
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
      return py::none();
    case VarType::Boolean:
      return py::bool_(*value.getIf<bool>());
    case VarType::Byte:
      return py::int_(*value.getIf<std::uint8_t>());
    case VarType::Integer:
      return py::int_(*value.getIf<std::int16_t>());
    case VarType::Long:
      return py::int_(*value.getIf<std::int32_t>());
    case VarType::Double:
      return py::float_(*value.getIf<double>());
    case VarType::Date:
      return fromDate(*value.getIf<Date>());
    case VarType::String:
      return fromString(*value.getIf<std::string>());
    case VarType::Object:
      break;
  }
  const ObjectRef& object = *value.getIf<ObjectRef>();
  if (!object) return py::none();
  return py::cast(LateObject{object});
}

}  // namespace orvane::python
