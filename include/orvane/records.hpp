#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/export.hpp"
#include "orvane/variant.hpp"

namespace orvane::db {
class Dialect;
}

// A host's own reads and writes of records (a site's lists, the fields of a record's page, its
// settings), on the database of a connection string and through the library's connections, so
// that a host needs no database client of its own. Values reach a statement only as bound values
// of its "?" markers, never as text joined into it.
namespace orvane::records {

// The rows a query gave: its columns as the statement named them and the values of each row.
class ORVANE_EXPORT Rows {
 public:
  Rows(std::vector<std::string> columns, std::vector<std::vector<Variant>> rows);
  // The columns' names as the statement spelled them.
  const std::vector<std::string>& columns() const { return columns_; }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // The value (Null for NULL) of the named column of a row, the name compared without regard to
  // letter case, since servers differ in the case they give aliases; 9 when either is absent.
  const Variant& at(std::size_t row, std::string_view column) const;
  // Every value of a row, in the order of columns(); 9 when there is no such row.
  const std::vector<Variant>& row(std::size_t row) const;

 private:
  std::vector<std::string> columns_;
  std::vector<std::vector<Variant>> rows_;
};

// Runs a query with `values` bound to its "?" markers in order (a "?" inside a quoted text, a
// quoted name or a comment is no marker) and gives every row. A count of values other than the
// count of markers fails with 5; a text holding a NUL fails with 5; a statement the database
// rejects fails with -2147217900 and the driver's message, never the bound values.
ORVANE_EXPORT Rows query(const std::string& connectionString, std::string_view sql,
                         const std::vector<Variant>& values = {});

// Runs a statement that gives no rows, its values bound as query binds them.
ORVANE_EXPORT void execute(const std::string& connectionString, std::string_view sql,
                           const std::vector<Variant>& values = {});

// The pieces of a statement that differ between the servers a host may run on.
class ORVANE_EXPORT Dialect {
 public:
  // The pieces of the server behind the connection string (opening a connection when the thread
  // holds none; failures are orvane::Error).
  explicit Dialect(const std::string& connectionString);
  // "sqlserver", "sqlite" or "postgresql".
  std::string name() const;
  // The server's current local date and time.
  std::string now() const;
  // A date expression as text "dd Mon yyyy", empty text for Null.
  std::string date(std::string_view expression) const;
  // The clause to write after ORDER BY that keeps `count` rows after the first `skip`.
  std::string page(int skip, int count) const;
  // A text expression as searches compare texts: accents dropped and letter case folded, so
  // that fold(a) LIKE fold(?) finds "Müller" for "muller"; Null stays Null.
  std::string fold(std::string_view expression) const;

 private:
  const db::Dialect* dialect_;
};

}  // namespace orvane::records
