/*
 * Turns contact values into SQL text and joins them into INSERT and UPDATE statements. Each value
 * is first made into finished statement text, such as a quoted literal, a decimal or the null
 * word, and paired with its column. The joining functions then copy those pairs as they stand,
 * without quoting or escaping, so a raw text must never reach them.
 */
#include "contacts/record_sql.hpp"

#include "core/ascii_case.hpp"
#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "text/letter_case.hpp"

namespace orvane::contacts {

std::string decimal(long long value) { return std::to_string(value); }

std::string textOrNull(std::string_view value, std::string_view nullWord, bool upperCase) {
  if (value.empty()) return std::string(nullWord);
  const std::string trimmed = text::trim(value);
  return general::SqlLiteral(upperCase ? text::upper(trimmed) : trimmed);
}

std::string literalOrNull(std::string_view value, std::string_view nullWord) {
  return value.empty() ? std::string(nullWord) : general::SqlLiteral(value);
}

std::string positiveOrNull(long value, std::string_view nullWord) {
  return value >= 1 ? decimal(value) : std::string(nullWord);
}

std::string dateValue(const db::Dialect& dialect, std::string_view value,
                      std::string_view nowSpelling) {
  // The whole text must match: with a blank in front, "getdate()" goes to dateLiteral instead.
  if (text::asciiLower(value) == "getdate()") return dialect.now(nowSpelling);
  return dialect.dateLiteral(value);
}

std::string dateOrNull(const db::Dialect& dialect, std::string_view value,
                       std::string_view nowSpelling) {
  return value.empty() ? std::string(kNull) : dateValue(dialect, value, nowSpelling);
}

long countOf(const std::string& statement) { return general::LookupValue(statement, "").toLong(); }

std::string insertInto(std::string_view table, const ColumnValues& columns) {
  std::string names;
  std::string values;
  for (const auto& [column, value] : columns) {
    // One test serves both lists, so names and values stay in step.
    if (!names.empty()) {
      names += ", ";
      values += ", ";
    }
    names += column;
    values += value;
  }
  return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

std::string assignmentList(const ColumnValues& columns) {
  std::string assignments;
  for (const auto& [column, value] : columns) {
    if (!assignments.empty()) assignments += ", ";
    assignments.append(column).append(" = ").append(value);
  }
  return assignments;
}

std::string updateSet(std::string_view table, const ColumnValues& columns,
                      std::string_view condition) {
  // Needs at least one column and a condition, as SET and WHERE are written regardless;
  // updateTelephoneNumberWork throws on an empty list before calling this.
  return "UPDATE " + std::string(table) + " SET " + assignmentList(columns) + " WHERE " +
         std::string(condition);
}

}  // namespace orvane::contacts
