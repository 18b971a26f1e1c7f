#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::db {

// The server-specific pieces of the library's statements. Statements are written once; for SQL
// Server every hook gives the classes' own text unchanged, so the statements sent there are
// exactly those the sites' pages have always produced.
class Dialect {
 public:
  virtual ~Dialect() = default;

  // "sqlserver", "sqlite" or "postgresql".
  virtual std::string_view name() const = 0;

  // The server's current local date and time. SQL Server spells it as the statement does
  // ("getdate()", "GetDate()"), so the caller passes its own spelling.
  virtual std::string now(std::string_view sqlServerSpelling = "getdate()") const = 0;

  // Null replacement with the argument text as written between the parentheses, e.g.
  // "isNull(" + arguments + ")" on SQL Server.
  virtual std::string isNull(std::string_view arguments) const = 0;

  // A date expression as text "dd Mon yyyy" (day with leading zero, English month abbreviation),
  // "convert(varchar, expr, 106)" on SQL Server.
  virtual std::string date106(std::string_view expression) const = 0;

  // The text concatenation operator ("+" on SQL Server).
  virtual std::string_view concat() const = 0;

  // What separates two statements of one batch ("\r\n" on SQL Server).
  virtual std::string_view batchSeparator() const = 0;

  // The pieces of a script that go to the server one at a time, blank ones dropped: on SQL
  // Server the batches between lines holding only GO, which the server takes whole and which
  // hold no GO; elsewhere the statements, each without its ending ";".
  virtual std::vector<std::string> splitScript(std::string_view script) const = 0;

  // The batch that runs an insert and yields one row whose column "IDENT" holds the new row's
  // identity value, or Null when the statement produced none.
  virtual std::string identityBatch(std::string_view insertStatement) const = 0;

  // A literal for a date given as a caller's text (quoted and escaped). Servers other than SQL
  // Server refuse text that is no date with error 13.
  virtual std::string dateLiteral(std::string_view callerText) const = 0;

  // The query that yields the data type of one column in SQL Server type names ("int",
  // "varchar", "datetime" ...), or no row when the column does not exist. Table and column
  // arrive already escaped for a string literal.
  virtual std::string columnTypeQuery(std::string_view escapedTable,
                                      std::string_view escapedColumn) const = 0;

  // A column alias whose letter case callers rely on when they read the column by name.
  virtual std::string alias(std::string_view name) const = 0;

  // The call text of a stored procedure with `parameterCount` markers, with a return-value
  // marker first when `returnsValue`.
  virtual std::string procedureCall(std::string_view name, std::size_t parameterCount,
                                    bool returnsValue) const = 0;

  // The statement that opens a transaction spanning the following statements of a connection
  // ("BEGIN TRANSACTION" on SQL Server). SQLite's takes the database's write lock at once, so that
  // two pieces of work that read before they write run one after the other.
  virtual std::string beginTransaction() const = 0;

  // A statement that holds the row of `table` whose `keyColumn` is `key` until the transaction
  // ends, so that other work locking the same row waits; empty where the transaction's begin
  // already holds a lock on every row (SQLite).
  virtual std::string lockRow(std::string_view table, std::string_view keyColumn,
                              long long key) const = 0;
};

// The dialect of each server kind (one instance each, for the life of the process).
const Dialect& sqlServerDialect();
const Dialect& sqliteDialect();
const Dialect& postgresqlDialect();

}  // namespace orvane::db
