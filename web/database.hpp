#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/dialect.hpp"

// The site's own reads and writes of records: lists, a record's fields for its page, the site
// settings page. A membership site's page scripts do these through their database client rather
// than through the library; here they go through the same client layer as the library, on the
// request's thread, with the site's connection string. Text values enter the statements only
// through sqlText (web/late_bound.hpp), numbers only as decimal integers.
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

// Every row of the query, run on the site's database. Failures are orvane::Error.
std::vector<Record> selectRows(const std::string& connectionString, const std::string& sql);
// The first row, or nothing.
std::optional<Record> selectRow(const std::string& connectionString, const std::string& sql);
// Runs a statement that gives no rows.
void executeStatement(const std::string& connectionString, const std::string& sql);

// The SQL pieces that differ between the servers the site may run on.
class SqlPieces {
 public:
  // The pieces of the server behind the connection string (opening a connection when the
  // thread holds none).
  explicit SqlPieces(const std::string& connectionString);
  // The current local date and time.
  std::string now() const;
  // A date expression as "dd Mon yyyy"; empty text for Null.
  std::string date(std::string_view expression) const;
  // The clause after ORDER BY that keeps `count` rows after the first `skip`.
  std::string page(int skip, int count) const;

 private:
  const db::Dialect* dialect_;
};

}  // namespace orvane::web
