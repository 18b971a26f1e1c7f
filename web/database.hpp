#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/records.hpp"

// Rows of a query as text by column name, read through the library's records API: for the
// statements the duplicate search, the sample reports and the session store assemble.
namespace orvane::web {

// One row of a query of the site: the text of each column (Null as empty text), by the column's
// name as the statement spells it in lower case.
class Record {
 public:
  Record(std::vector<std::string> names, std::vector<std::string> values)
      : names_(std::move(names)), values_(std::move(values)) {}
  // The column's text; std::logic_error when the statement gave no such column.
  const std::string& operator[](std::string_view column) const;
  // The column read as a whole number; 0 when it is empty or no number.
  std::int32_t number(std::string_view column) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> values_;
};

// Every row of the query, run on the site's database with `values` bound to its "?" markers.
// Failures are orvane::Error.
std::vector<Record> selectRows(const std::string& connectionString, const std::string& sql,
                               const std::vector<Variant>& values = {});
// The first row, or nothing.
std::optional<Record> selectRow(const std::string& connectionString, const std::string& sql,
                                const std::vector<Variant>& values = {});
// Runs a statement that gives no rows.
void executeStatement(const std::string& connectionString, const std::string& sql,
                      const std::vector<Variant>& values = {});

// The SQL pieces that differ between the servers the site may run on.
using SqlPieces = records::Dialect;

}  // namespace orvane::web
