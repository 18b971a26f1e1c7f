#include "orvane/variant.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/ascii_case.hpp"
#include "core/string_helpers.hpp"
#include "orvane/error.hpp"

namespace orvane {
namespace {

std::string_view trimBlanks(std::string_view text) { return text::trimAny(text, " \t"); }

// Whole numbers round half to even (2.5 gives 2, 3.5 gives 4): the rounding page scripts get
// from their own conversions to whole numbers, so a value reads the same either side.
template <class T>
T roundToInteger(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) throw err::standard(err::Overflow);
  // Rounding comes before the range check: for a 16-bit result 32767.4 becomes 32767 and fits,
  // while 32767.5 becomes 32768 and overflows.
  const double rounded = std::nearbyint(value);
  if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<T>::max())) {
    throw err::standard(err::Overflow);
  }
  return static_cast<T>(rounded);
}

}  // namespace

Variant Variant::null() {
  Variant v;
  v.value_ = NullTag{};
  return v;
}

// The cast holds only while VarType lists its values in the order of the alternatives of value_.
VarType Variant::type() const { return static_cast<VarType>(value_.index()); }

bool Variant::isNumeric() const {
  switch (type()) {
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
      return true;
    default:
      return false;
  }
}

std::string Variant::typeName() const {
  // Indexed like type(), so a new alternative needs its name at the same place here.
  static constexpr const char* names[] = {"Empty", "Null",   "Boolean", "Byte",   "Integer",
                                          "Long",  "Double", "Date",    "String", "Object"};
  return names[value_.index()];
}

// On an expiring Variant a held string is moved out rather than copied; other types, and their
// errors, are left to the const overload.
std::string Variant::toString() && {
  if (std::string* text = std::get_if<std::string>(&value_)) return std::move(*text);
  return static_cast<const Variant&>(*this).toString();
}

std::string Variant::toString() const& {
  switch (type()) {
    case VarType::Empty:
      return {};
    case VarType::Null:
      throw err::standard(err::InvalidUseOfNull);
    case VarType::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
    case VarType::Byte:
      return std::to_string(std::get<std::uint8_t>(value_));
    case VarType::Integer:
      return std::to_string(std::get<std::int16_t>(value_));
    case VarType::Long:
      return std::to_string(std::get<std::int32_t>(value_));
    case VarType::Double:
      return formatNumber(std::get<double>(value_));
    case VarType::Date:
      return formatDate(std::get<Date>(value_));
    case VarType::String:
      return std::get<std::string>(value_);
    case VarType::Object:
      break;
  }
  throw err::standard(err::TypeMismatch);
}

double Variant::toDouble() const {
  switch (type()) {
    case VarType::Empty:
      return 0;
    case VarType::Null:
      throw err::standard(err::InvalidUseOfNull);
    case VarType::Boolean:
      // True counts as -1, so toInteger and toLong give -1 for it, not 1.
      return std::get<bool>(value_) ? -1 : 0;
    case VarType::Byte:
      return std::get<std::uint8_t>(value_);
    case VarType::Integer:
      return std::get<std::int16_t>(value_);
    case VarType::Long:
      return std::get<std::int32_t>(value_);
    case VarType::Double:
      return std::get<double>(value_);
    case VarType::Date:
      return std::get<Date>(value_).serial;
    case VarType::String:
      return parseNumber(std::get<std::string>(value_));
    case VarType::Object:
      break;
  }
  throw err::standard(err::TypeMismatch);
}

std::int32_t Variant::toLong() const {
  // Only a shortcut: a double holds every 32-bit whole number exactly, so the longer way would
  // give the same.
  if (const auto* v = getIf<std::int32_t>()) return *v;
  return roundToInteger<std::int32_t>(toDouble());
}

std::int16_t Variant::toInteger() const {
  if (const auto* v = getIf<std::int16_t>()) return *v;
  return roundToInteger<std::int16_t>(toDouble());
}

std::uint8_t Variant::toByte() const {
  if (const auto* v = getIf<std::uint8_t>()) return *v;
  return roundToInteger<std::uint8_t>(toDouble());
}

bool Variant::toBoolean() const {
  switch (type()) {
    case VarType::Empty:
      return false;
    case VarType::Null:
      throw err::standard(err::InvalidUseOfNull);
    case VarType::Boolean:
      return std::get<bool>(value_);
    case VarType::String: {
      // The words are tried first because parseNumber rejects them. Other text must be a number:
      // "0.0" is False, "-2" is True, and blank text is a type mismatch.
      const std::string_view trimmed = trimBlanks(std::get<std::string>(value_));
      const std::string word = text::asciiLower(trimmed);
      if (word == "true") return true;
      if (word == "false") return false;
      return parseNumber(trimmed) != 0;
    }
    case VarType::Object:
      throw err::standard(err::TypeMismatch);
    default:
      return toDouble() != 0;
  }
}

Date Variant::toDate() const {
  switch (type()) {
    case VarType::Date:
      return std::get<Date>(value_);
    case VarType::String:
      return parseDate(std::get<std::string>(value_));
    default:
      return Date{toDouble()};
  }
}

ObjectRef Variant::toObject() const {
  if (const auto* v = getIf<ObjectRef>()) return *v;
  throw err::standard(err::TypeMismatch);
}

// Values of different types are unequal even when their numbers agree: a Long 1 is not a Double 1.
// Nothing is converted first.
bool Variant::operator==(const Variant& other) const { return value_ == other.value_; }

// Checks the whole text against a strict form before converting, since strtod alone would also
// take "inf", "nan" or "0x10" and would stop quietly at trailing text.
double parseNumber(std::string_view text) {
  const std::string_view body = trimBlanks(text);
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
    return i - start;
  };
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
  std::size_t count = digits();
  if (i < body.size() && body[i] == '.') {
    ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // a lone sign fail below.
    count += digits();
  }
  if (count == 0) throw err::standard(err::TypeMismatch);
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    if (digits() == 0) throw err::standard(err::TypeMismatch);
  }
  // Whatever the scan did not consume makes the text no number, as in "12abc" or "1 2".
  if (i != body.size()) throw err::standard(err::TypeMismatch);
  // A whole number of up to 15 digits, what settings and references nearly always hold, is
  // exactly the double that strtod would give; it is worked out without a copy of the text.
  const bool negative = body.front() == '-';
  const std::size_t first = negative || body.front() == '+' ? 1 : 0;
  // Fifteen digits stay below 2^53, so both the sum and its conversion to double are exact. A
  // point or an exponent sends the text to strtod instead.
  if (body.size() - first <= 15 &&
      body.find_first_not_of("0123456789", first) == std::string_view::npos) {
    std::int64_t whole = 0;
    for (std::size_t at = first; at < body.size(); ++at) whole = whole * 10 + (body[at] - '0');
    // The sign is applied after the conversion, so "-0" gives negative zero, as strtod does.
    return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  }
  // strtod needs a terminated string, which a view does not promise, hence the copy.
  const double value = std::strtod(std::string(body).c_str(), nullptr);
  // The scan has refused the word "inf", so infinity here means a number too large, such as
  // "1e400".
  if (std::isinf(value)) throw err::standard(err::Overflow);
  return value;
}

std::string formatNumber(double value) {
  // Negative zero also equals 0 and would otherwise print as "-0".
  if (value == 0) return "0";
  char buffer[40];
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. From 1E+15 upwards the
  // exponent form is used. The text may therefore not read back as the identical double.
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

}  // namespace orvane
