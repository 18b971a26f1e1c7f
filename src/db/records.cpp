/*
 * Runs parameterised SQL on pooled connections by writing the values into the statement text. A
 * query or command borrows a connection, finds the markers in the caller's SQL and replaces them
 * in order with literals spelt for that connection's dialect. Query results are copied in full
 * into a Rows object, which needs no connection afterwards. The Dialect methods build SQL
 * fragments that differ between servers, for callers to put into their own statements.
 */
#include "orvane/records.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#include "db/pool.hpp"
#include "db/sql_text.hpp"
#include "orvane/error.hpp"

namespace orvane::records {

namespace {

// A value as a literal of the statement: the one place a bound value becomes statement text, so
// that no text can end its quotes and no number can be anything but a number.
std::string literal(const db::Dialect& dialect, const Variant& value) {
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
      return "NULL";
    case VarType::Boolean:
      return value.toBoolean() ? "1" : "0";
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
      return std::to_string(value.toLong());
    case VarType::Double:
      return formatNumber(value.toDouble());
    case VarType::Date: {
      const DateParts p = splitDate(value.toDate());
      char text[32];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                    p.hour, p.minute, p.second);
      return dialect.dateLiteral(text);
    }
    case VarType::String:
      // Quotes are doubled, so O'Neil becomes 'O''Neil'; a text with a NUL character throws
      // instead.
      return general::SqlLiteral(*value.getIf<std::string>());
    case VarType::Object:
      break;
  }
  throw err::invalidArgument("an object cannot be bound to a statement");
}

std::string bound(const db::Dialect& dialect, std::string_view sql,
                  const std::vector<Variant>& values) {
  const std::vector<std::size_t> markers = db::markerPositions(sql);
  // Checked before any text is built, so a surplus or missing value fails here and nothing reaches
  // the server. A "?" inside quotes or a comment is not counted as a marker.
  if (markers.size() != values.size()) {
    throw err::invalidArgument("the statement has " + std::to_string(markers.size()) +
                               " markers for " + std::to_string(values.size()) + " values");
  }
  std::string text;
  std::size_t from = 0;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    // Positions refer to the original SQL, so a "?" within an inserted value is never taken for a
    // marker. With "a = ? AND b = ?" the markers are at 4 and 14; values 7 and Null give "a = 7
    // AND b = NULL".
    text.append(sql.substr(from, markers[i] - from));
    text += literal(dialect, values[i]);
    from = markers[i] + 1;
  }
  text.append(sql.substr(from));
  return text;
}

}  // namespace

Rows::Rows(std::vector<std::string> columns, std::vector<std::vector<Variant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

const Variant& Rows::at(std::size_t row, std::string_view column) const {
  if (row >= rows_.size()) throw err::standard(9);
  // The first matching name wins when two columns share one; an unknown column fails with the same
  // error 9 as a row past the end.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (db::sameIdentifier(columns_[i], column)) return rows_[row][i];
  }
  throw err::standard(9);
}

const std::vector<Variant>& Rows::row(std::size_t row) const {
  if (row >= rows_.size()) throw err::standard(9);
  return rows_[row];
}

Rows query(const std::string& connectionString, std::string_view sql,
           const std::vector<Variant>& values) {
  db::PooledConnection connection = db::borrow(connectionString);
  // Declared after the connection, so the cursor is destroyed before the connection is released.
  const std::unique_ptr<db::Rows> rows =
      connection->query(bound(connection->dialect(), sql, values));
  std::vector<std::string> columns;
  columns.reserve(static_cast<std::size_t>(rows->fieldCount()));
  // Names are read before the first row, so an empty result still has its columns.
  for (int i = 0; i < rows->fieldCount(); ++i) columns.push_back(rows->fieldName(i));
  std::vector<std::vector<Variant>> result;
  for (; !rows->eof(); rows->next()) {
    std::vector<Variant> row;
    row.reserve(columns.size());
    for (int i = 0; i < rows->fieldCount(); ++i) row.push_back(rows->field(i));
    result.push_back(std::move(row));
  }
  return Rows(std::move(columns), std::move(result));
}

void execute(const std::string& connectionString, std::string_view sql,
             const std::vector<Variant>& values) {
  db::PooledConnection connection = db::borrow(connectionString);
  connection->execute(bound(connection->dialect(), sql, values));
}

// The borrowed connection is released when this initialiser ends but the pointer stays, so the
// dialect object must outlive that loan.
Dialect::Dialect(const std::string& connectionString)
    : dialect_(&db::borrow(connectionString)->dialect()) {}

std::string Dialect::name() const { return std::string(dialect_->name()); }

std::string Dialect::now() const { return dialect_->now(); }

std::string Dialect::date(std::string_view expression) const {
  return "COALESCE(" + dialect_->date106(expression) + ", '')";
}

// The leading blank lets the clause be appended directly. Skip 20 and count 10 give " LIMIT 10
// OFFSET 20"; SQL Server accepts its OFFSET form only after an ORDER BY.
std::string Dialect::page(int skip, int count) const {
  if (dialect_->name() == "sqlserver") {
    return " OFFSET " + std::to_string(skip) + " ROWS FETCH NEXT " + std::to_string(count) +
           " ROWS ONLY";
  }
  return " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(skip);
}

std::string Dialect::fold(std::string_view expression) const {
  // SQL Server's accent-insensitive collation compares as the function of the other servers
  // (the embedded database's own and PostgreSQL's schema function) folds.
  if (dialect_->name() == "sqlserver") {
    // The parentheses make COLLATE apply to the whole expression, not just its last operand.
    return "(" + std::string(expression) + ") COLLATE Latin1_General_CI_AI";
  }
  return "orvane_fold(" + std::string(expression) + ")";
}

}  // namespace orvane::records
