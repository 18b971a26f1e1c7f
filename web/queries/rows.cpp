/*
 * Reads single cells of a query's result as plain C++ values, with a default for Null and Empty so
 * that code filling structs from rows needs no null checks of its own.
 */
#include "web/queries/rows.hpp"

#include <cstdio>

namespace orvane::web::queries {

std::string text(const records::Rows& rows, std::size_t row, std::string_view column) {
  const Variant& value = rows.at(row, column);
  return value.isNull() || value.isEmpty() ? std::string() : value.toString();
}

std::int32_t whole(const records::Rows& rows, std::size_t row, std::string_view column) {
  const Variant& value = rows.at(row, column);
  return value.isNull() || value.isEmpty() ? 0 : value.toLong();
}

bool flag(const records::Rows& rows, std::size_t row, std::string_view column) {
  return text(rows, row, column) == "Y";
}

std::string formDate(const records::Rows& rows, std::size_t row, std::string_view column) {
  const Variant& value = rows.at(row, column);
  if (value.isNull() || value.isEmpty()) return {};
  // A Date is used directly and anything else is parsed from its text, so both end in the same
  // parts: 3 July 1985 gives "03-07-1985".
  const DateParts parts =
      splitDate(value.getIf<Date>() != nullptr ? value.toDate() : parseDate(value.toString()));
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.day, parts.month, parts.year);
  return text;
}

}  // namespace orvane::web::queries
