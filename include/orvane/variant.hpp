#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "orvane/export.hpp"

namespace orvane {

class Object;
// Shared reference to a library object; the page that creates an object owns it.
using ObjectRef = std::shared_ptr<Object>;

// A date as page scripts and stored data count it: days since 30 December 1899, the fraction being
// the time of day. The zero date is that midnight.
struct Date {
  double serial = 0;
  auto operator<=>(const Date&) const = default;
};

// The kinds of value a Variant holds.
enum class VarType { Empty, Null, Boolean, Byte, Integer, Long, Double, Date, String, Object };

// A value of any kind the library passes. Conversions follow the rules page scripts and stored data
// rely on: Boolean to text "True"/"False", text to number reads decimal (13 when it does not), out
// of range fails with 6, Null to text or number fails with 94.
class ORVANE_EXPORT Variant {
 public:
  // Empty.
  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(std::uint8_t value) : value_(value) {}
  Variant(std::int16_t value) : value_(value) {}
  Variant(std::int32_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(Date value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(ObjectRef value) : value_(std::move(value)) {}

  // The Null value (a database NULL, or "no value" on purpose).
  static Variant null();

  // The kind of value held.
  VarType type() const;
  bool isEmpty() const { return type() == VarType::Empty; }
  bool isNull() const { return type() == VarType::Null; }
  // True for Byte, Integer, Long and Double.
  bool isNumeric() const;
  // The type's name as page scripts see it ("String", "Long", "Empty" ...).
  std::string typeName() const;

  // Conversions; each throws orvane::Error 13, 6 or 94 as the rules above say.
  std::string toString() const&;
  // As above; a String held by a value about to go is moved out rather than copied (a form's
  // whole text, returned as a Variant and read as text at once).
  std::string toString() &&;
  bool toBoolean() const;
  std::uint8_t toByte() const;
  std::int16_t toInteger() const;
  std::int32_t toLong() const;
  double toDouble() const;
  Date toDate() const;
  // The object held; 13 when the value is not an object.
  ObjectRef toObject() const;

  // The value held when it is of type T, else nullptr; no conversion.
  template <class T>
  const T* getIf() const {
    return std::get_if<T>(&value_);
  }

  // Same kind and same value (Empty equals Empty, Null equals Null).
  bool operator==(const Variant& other) const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  std::variant<std::monostate, NullTag, bool, std::uint8_t, std::int16_t, std::int32_t, double,
               Date, std::string, ObjectRef>
      value_;
};

// Reads a decimal number as page scripts write one (spaces around, sign, decimals, exponent); 13
// when it is no number.
ORVANE_EXPORT double parseNumber(std::string_view text);
// Formats a double with up to 15 significant digits, the text page scripts show and store.
ORVANE_EXPORT std::string formatNumber(double value);
// Reads a date text (ISO "yyyy-mm-dd[ hh:mm[:ss]]", "dd/mm/yyyy[ hh:mm[:ss]]", "dd Mon yyyy",
// "hh:mm[:ss]"); 13 when it is no date.
ORVANE_EXPORT Date parseDate(std::string_view text);
// The general date text of the regional settings (en_GB: "dd/mm/yyyy hh:mm:ss", the date alone
// at midnight, the time alone on the zero date).
ORVANE_EXPORT std::string formatDate(Date value);
// The date of a calendar day and time of day.
ORVANE_EXPORT Date makeDate(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
// Calendar fields of a date.
struct DateParts {
  int year, month, day, hour, minute, second;
};
// The calendar day and time of day of a date, to the nearest second.
ORVANE_EXPORT DateParts splitDate(Date value);

}  // namespace orvane
