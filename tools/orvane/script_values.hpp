#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "orvane/variant.hpp"

namespace orvane::tool {

// A script that does not follow the protocol of `orvane script`; the message says what is wrong
// and, once the runner has seen it, which step.
class MalformedScript : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument as a script writes it: a value, an omitted argument, or an object by name.
struct ScriptValue {
  enum class Kind { Value, Missing, Object };
  Kind kind = Kind::Value;
  // The value of a Kind::Value argument.
  Variant value;
  // The name an earlier step gave the object of a Kind::Object argument.
  std::string object;
};

// Reads one argument or assigned value in the script's encoding; MalformedScript when the JSON is
// none of the encoded forms or is out of range for its type.
ScriptValue readValue(const nlohmann::json& encoded);

// Writes a value in the script's encoding: Empty, Integer, Byte, Date and objects as one-key
// objects, the other kinds as plain JSON.
nlohmann::ordered_json writeValue(const Variant& value);

// Writes an argument after the call; nullptr is an omitted argument, shown as {"missing": true}.
nlohmann::ordered_json writeArgument(const Variant* argument);

}  // namespace orvane::tool
