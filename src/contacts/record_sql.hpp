#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/dialect.hpp"

// The pieces of the contact statements: keys as plain decimals, caller texts trimmed, escaped and
// quoted, so that no caller text can end a literal and change what a statement does.
namespace orvane::contacts {

// A key or number as statement text.
std::string decimal(long long value);

// The trimmed, escaped and quoted value (upper-cased for postcodes), or `nullWord` when the value
// is empty. A value of blanks alone is not empty and is stored as empty text.
std::string textOrNull(std::string_view value, std::string_view nullWord, bool upperCase = false);

// How most contact statements spell a missing value.
inline constexpr std::string_view kNull = "Null";

// The escaped and quoted value as given, untrimmed, or `nullWord` when it is empty.
std::string literalOrNull(std::string_view value, std::string_view nullWord = kNull);

// The number when it is 1 or more, otherwise `nullWord`: keys and regions below 1 mean none.
std::string positiveOrNull(long value, std::string_view nullWord = "null");

// A caller's date text as a statement value: the server's current date and time when it reads
// "getdate()" in any letter case (spelt `nowSpelling` on SQL Server, as each statement spells it),
// otherwise the dialect's date literal, which fails with 13 for text that is no date on the
// servers that store one date form.
std::string dateValue(const db::Dialect& dialect, std::string_view value,
                      std::string_view nowSpelling);

// As dateValue, with Null for an empty text.
std::string dateOrNull(const db::Dialect& dialect, std::string_view value,
                       std::string_view nowSpelling);

// The number a count(*) query gives.
long countOf(const std::string& statement);

// One column a statement writes and its value as statement text.
struct ColumnValue {
  std::string_view column;
  std::string value;
};

// The columns of one row in the order the statement lists them.
using ColumnValues = std::vector<ColumnValue>;

// "INSERT INTO " + table + " (a, b) VALUES (x, y)".
std::string insertInto(std::string_view table, const ColumnValues& columns);

// "a = x, b = y": the assignments of an update, empty for no columns.
std::string assignmentList(const ColumnValues& columns);

// "UPDATE " + table + " SET a = x, b = y WHERE " + condition.
std::string updateSet(std::string_view table, const ColumnValues& columns,
                      std::string_view condition);

}  // namespace orvane::contacts
