#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::db {

// The ODBC call escape of a stored procedure: "{call name(?,?)}", or "{? = call name(?)}" with the
// return-value marker first. Drivers turn it into the server's own call syntax.
inline std::string odbcProcedureCall(std::string_view name, std::size_t parameterCount,
                                     bool returnsValue) {
  std::string text = returnsValue ? "{? = call " : "{call ";
  text.append(name);
  text += '(';
  for (std::size_t i = 0; i < parameterCount; ++i) text += i == 0 ? "?" : ",?";
  text += ")}";
  return text;
}

}  // namespace orvane::db
