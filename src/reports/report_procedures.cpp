/*
 * Carries the report classes' stored procedure calls to the database layer. Small builders make
 * typed input parameters, procedureRows copies a whole result into memory, and firstProcedureRow
 * builds on it.
 */
#include "reports/report_procedures.hpp"

#include <memory>
#include <utility>

#include "orvane/error.hpp"

namespace orvane::reports {

db::ProcedureParameter integerParam(std::string name, std::int32_t value) {
  return {std::move(name), db::ParameterType::Long, Variant(value)};
}

db::ProcedureParameter textParam(std::string name, std::string value) {
  return {std::move(name), db::ParameterType::Text, Variant(std::move(value))};
}

db::ProcedureParameter booleanParam(std::string name, bool value) {
  return {std::move(name), db::ParameterType::Boolean, Variant(value)};
}

std::vector<Row> procedureRows(db::Connection& connection, const db::ProcedureCall& call,
                               std::initializer_list<std::string_view> columns) {
  std::unique_ptr<db::Rows> rows = connection.callRows(call);
  std::vector<Row> read;
  for (; !rows->eof(); rows->next()) {
    Row& row = read.emplace_back();
    row.reserve(columns.size());
    // Values are stored by position, so a caller reads a Row by the index at which it named the
    // column.
    for (std::string_view column : columns) row.push_back(rows->field(column));
  }
  return read;
}

Row firstProcedureRow(db::Connection& connection, const db::ProcedureCall& call,
                      std::initializer_list<std::string_view> columns) {
  std::vector<Row> rows = procedureRows(connection, call, columns);
  // procedureRows has already read the full result here, so further rows are dropped without an
  // error.
  if (rows.empty()) throw err::standard(err::NoCurrentRecord);
  return std::move(rows.front());
}

std::int16_t insertedReference(db::Connection& connection, const db::ProcedureCall& call) {
  return connection.callExecute(call).toInteger();
}

std::string keyOf(std::int16_t reference) { return std::to_string(reference); }

std::int16_t countOf(std::size_t entries) {
  // The check has to precede the cast: 32767 entries pass, while 32768 would otherwise come out as
  // -32768.
  if (entries > 32767) throw err::standard(err::Overflow);
  return static_cast<std::int16_t>(entries);
}

}  // namespace orvane::reports
