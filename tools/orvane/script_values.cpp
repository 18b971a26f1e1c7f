#include "script_values.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

#include "orvane/error.hpp"
#include "orvane/host.hpp"
#include "orvane/object.hpp"

namespace orvane::tool {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A short sight of a value for a message: its JSON text when it is small and flat, cut to a few
// dozen characters, with any password it holds masked. Never the whole of a large or deeply nested
// value, whose text could run to megabytes and whose writing recurses once per level.
std::string preview(const json& encoded) {
  constexpr std::size_t kLimit = 60;
  const auto flat = [](const json& value) {
    if (value.is_primitive()) return true;
    if (value.size() > 8) return false;
    return std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_primitive(); });
  };
  std::string text;
  if (flat(encoded)) {
    text = encoded.dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    text = std::string(encoded.is_array() ? "an array of " : "an object of ") +
           std::to_string(encoded.size()) + (encoded.is_array() ? " values" : " members");
  }
  if (text.size() > kLimit) {
    std::size_t cut = kLimit;
    // A cut inside a character would leave a broken one at the end.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return host::maskPasswordValues(text);
}

[[noreturn]] void reject(const json& encoded, std::string_view problem) {
  throw MalformedScript(preview(encoded) + " " + std::string(problem));
}

// The value of a JSON integer, or nothing when it lies outside 64-bit signed range.
bool readInteger(const json& number, std::int64_t& value) {
  // The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives here. It
  // is one past the signed maximum, and the cast below would make it negative.
  if (number.is_number_unsigned()) {
    const auto unsignedValue = number.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return false;
    }
    value = static_cast<std::int64_t>(unsignedValue);
    return true;
  }
  value = number.get<std::int64_t>();
  return true;
}

// An integer that fits 32 bits becomes a Long, other numbers a Double: 2147483647 is a Long,
// 2147483648 a Double. So is 2.0, since is_number_integer goes by how the number was written, not
// by its value.
Variant readNumber(const json& number) {
  std::int64_t value = 0;
  if (number.is_number_integer() && readInteger(number, value) &&
      value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max()) {
    return Variant(static_cast<std::int32_t>(value));
  }
  return Variant(number.get<double>());
}

// Narrows to T only after a check in 64 bits, so {"byte": 256} is refused instead of wrapping to
// 0. The integer test comes first because readInteger would cut 1.5 down to 1. The whole encoded
// value is passed along for the message alone.
template <class T>
T readTyped(const json& encoded, const json& number) {
  std::int64_t value = 0;
  if (!number.is_number_integer() || !readInteger(number, value) ||
      value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    reject(encoded, "is out of range for its type or not an integer");
  }
  return static_cast<T>(value);
}

// Checks no bounds: the caller makes sure that at + count lies within the text, as isIsoDate does
// by testing the size first.
bool digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Only the ISO forms are taken, so that a script never depends on the regional date order.
bool isIsoDate(std::string_view text) {
  const bool day = text.size() >= 10 && digitsAt(text, 0, 4) && text[4] == '-' &&
                   digitsAt(text, 5, 2) && text[7] == '-' && digitsAt(text, 8, 2);
  if (!day) return false;
  if (text.size() == 10) return true;
  return text.size() == 19 && text[10] == 'T' && digitsAt(text, 11, 2) && text[13] == ':' &&
         digitsAt(text, 14, 2) && text[16] == ':' && digitsAt(text, 17, 2);
}

Variant readDate(const json& encoded, const json& text) {
  if (!text.is_string() || !isIsoDate(text.get_ref<const std::string&>())) {
    reject(encoded, "is not a date of the form yyyy-mm-ddThh:mm:ss");
  }
  try {
    // The form check looks at digits and separators alone, so 2024-13-45 gets as far as parseDate.
    // An Error from there is turned into MalformedScript, like other faults in a value.
    return Variant(parseDate(text.get_ref<const std::string&>()));
  } catch (const Error&) {
    reject(encoded, "is not a calendar date and time");
  }
}

ScriptValue readTagged(const json& encoded) {
  // An empty object is refused here too, so begin() below has a member to point at.
  if (encoded.size() != 1) {
    reject(encoded, "has more than one key; an encoded value has exactly one");
  }
  const std::string& tag = encoded.begin().key();
  const json& content = encoded.begin().value();
  ScriptValue result;
  if (tag == "missing" || tag == "empty") {
    // The comparison is by type as well as value, so neither 1 nor the string "true" passes.
    if (content != true) reject(encoded, "must be written with true");
    if (tag == "missing") result.kind = ScriptValue::Kind::Missing;
  } else if (tag == "int16") {
    result.value = Variant(readTyped<std::int16_t>(encoded, content));
  } else if (tag == "byte") {
    result.value = Variant(readTyped<std::uint8_t>(encoded, content));
  } else if (tag == "date") {
    result.value = readDate(encoded, content);
  } else if (tag == "object") {
    if (!content.is_string()) reject(encoded, "must name an object with a string");
    // The name is not looked up here, so one that no step has given still passes this function.
    result.kind = ScriptValue::Kind::Object;
    result.object = content.get<std::string>();
  } else {
    reject(encoded, "is not an encoded value (missing, empty, int16, byte, date, object)");
  }
  return result;
}

std::string isoDate(Date date) {
  const DateParts p = splitDate(date);
  char buffer[40];
  // Writes the longer of the two forms that isIsoDate takes, with the time even at midnight:
  // 2024-03-05T00:00:00.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return buffer;
}

}  // namespace

ScriptValue readValue(const json& encoded) {
  ScriptValue result;
  switch (encoded.type()) {
    case json::value_t::string:
      result.value = Variant(encoded.get<std::string>());
      break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      result.value = readNumber(encoded);
      break;
    case json::value_t::boolean:
      result.value = Variant(encoded.get<bool>());
      break;
    case json::value_t::null:
      result.value = Variant::null();
      break;
    case json::value_t::object:
      return readTagged(encoded);
    default:
      reject(encoded, "is not a value");
  }
  return result;
}

ordered_json writeValue(const Variant& value) {
  switch (value.type()) {
    case VarType::Empty:
      return {{"empty", true}};
    case VarType::Null:
      return nullptr;
    case VarType::Boolean:
      return *value.getIf<bool>();
    case VarType::Byte:
      return {{"byte", *value.getIf<std::uint8_t>()}};
    case VarType::Integer:
      return {{"int16", *value.getIf<std::int16_t>()}};
    case VarType::Long:
      return *value.getIf<std::int32_t>();
    case VarType::Double:
      return *value.getIf<double>();
    case VarType::Date:
      return {{"date", isoDate(*value.getIf<Date>())}};
    case VarType::String:
      return *value.getIf<std::string>();
    case VarType::Object:
      break;
  }
  const ObjectRef& object = *value.getIf<ObjectRef>();
  // A set reference is written as its progId, an unset one as {"object": null}. The null form
  // cannot be fed back as an argument, since readTagged wants a string.
  if (!object) return {{"object", nullptr}};
  return {{"object", object->progId()}};
}

ordered_json writeArgument(const Variant* argument) {
  if (argument == nullptr) return {{"missing", true}};
  return writeValue(*argument);
}

}  // namespace orvane::tool
