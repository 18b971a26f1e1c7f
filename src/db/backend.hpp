#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/dialect.hpp"
#include "orvane/variant.hpp"

namespace orvane::db {

// A forward-only row set. It belongs to the connection that produced it and never outlives it.
class Rows {
 public:
  virtual ~Rows() = default;
  // True when there is no current row (no rows at all, or past the last one).
  virtual bool eof() const = 0;
  // Moves to the next row; the row set's failures are orvane::Error.
  virtual void next() = 0;
  // The number of columns the statement gives, the same before the first row, on every row and
  // past the last; 0 for a statement that gives no columns.
  virtual int fieldCount() const = 0;
  // The column's name as the statement gave it.
  virtual std::string fieldName(int index) const = 0;
  // The value of a column of the current row (Null for NULL); 3021 when there is no current row,
  // 3265 when the position is outside the row.
  virtual Variant field(int index) const = 0;
  // The column's text as the backend holds it, without a copy, valid until the row set moves on;
  // nullopt when the value is not held as text (a number, a Null), and field() then gives it.
  // Only a value whose field() would be that same text is given here.
  virtual std::optional<std::string_view> heldText(int /*index*/) const { return std::nullopt; }
  // The column's value when field() would give it as a Long, read without making a Variant;
  // nullopt otherwise (and field() then gives it). A list reads its references this way.
  virtual std::optional<std::int32_t> heldLong(int /*index*/) const { return std::nullopt; }
  // The value of the column of that name, compared without regard to letter case; 3265 when no
  // column has that name.
  Variant field(std::string_view name) const;
  // Position of the column of that name, or -1.
  int fieldIndex(std::string_view name) const;
};

// The kinds of stored-procedure input parameter the library passes.
enum class ParameterType { Long, Text, Boolean };

struct ProcedureParameter {
  std::string name;  // without a leading "@"
  ParameterType type;
  Variant value;
};

// One stored-procedure call: its input parameters in declared order, and the name of the
// return-value parameter when the caller wants the return value.
struct ProcedureCall {
  std::string name;
  std::vector<ProcedureParameter> parameters;
  std::optional<std::string> returnName;
};

// An open connection to one database. Used by one thread at a time (the pool is per thread).
class Connection {
 public:
  virtual ~Connection() = default;
  // The SQL text rules of the server behind the connection, fixed when it opened; the dialect
  // lives for the whole process, so the reference outlives the connection.
  virtual const Dialect& dialect() const = 0;

  // Runs a statement or batch (statements joined by the dialect's separator) and gives the rows of
  // its last statement. A rejected statement fails with -2147217900 and the driver's message.
  virtual std::unique_ptr<Rows> query(std::string_view sql) = 0;

  // Runs a statement or batch, ignoring rows. A batch is all or nothing: when one of its statements
  // is rejected, none of them stays written.
  virtual void execute(std::string_view sql) = 0;

  // Runs a row-returning stored procedure and gives its rows.
  virtual std::unique_ptr<Rows> callRows(const ProcedureCall& call) = 0;

  // Runs a stored procedure without rows; gives the return value when `call.returnName` is set,
  // Empty otherwise.
  virtual Variant callExecute(const ProcedureCall& call) = 0;

  // Rolls back anything left open so that the connection can be handed out again; false when the
  // connection is dead and must be discarded.
  virtual bool reset() = 0;

  // Whether the connection still reaches the database its connection string names. The pool asks
  // before lending an idle connection again and closes one that does not, so that a call never
  // writes to a database file that a restore has moved away.
  virtual bool reachesItsDatabase() const { return true; }

  // The reads of one builder call (db::CallConnection) may share one snapshot where the database
  // makes each statement's own reading costly: SQLite takes and drops its locks for every
  // statement, and the threads of a site serving pages at once queue on them. A statement that
  // writes or controls a transaction ends the snapshot before it runs, so writes behave as they
  // would without it. No-ops where statements need nothing of the kind.
  virtual void beginCallReads() {}
  virtual void endCallReads() {}
};

// Opens a connection for one kind of connection string; throws -2147467259 on failure.
using BackendFactory =
    std::function<std::unique_ptr<Connection>(std::string_view connectionString)>;

// One kind of connection string and the backend that opens it.
struct BackendKind {
  // The prefix that starts every string of the kind ("sqlite:"), letter case aside; empty for a
  // kind told by its content, which is tried only after every kind with a scheme.
  std::string scheme;
  // The kind's forms as a message to a user names them ("sqlite:PATH, sqlite::memory:").
  std::string forms;
  // For a kind without a scheme, whether a string is of it.
  std::function<bool(std::string_view connectionString)> accepts;
  BackendFactory open;
  // How the creation of the library's schema opens a string of the kind, where that differs
  // (SQLite creates a database file that does not exist yet); unset: as `open`.
  BackendFactory create;
};

// The backends the library is built with, those with a scheme first; defined beside them, so that
// this layer knows none of them.
std::vector<BackendKind> builtInBackends();

// Makes connection strings that start with `scheme` (e.g. "sqlite:") open through `factory`.
// The built-in backends register themselves; tests may add their own.
void registerBackend(std::string scheme, BackendFactory factory);

// Opens a new connection (no pooling) for any connection string the library accepts; a string of
// no known form fails with -2147467259 and a message that lists the forms, never echoing it.
std::unique_ptr<Connection> openConnection(std::string_view connectionString);

// As openConnection, except that a sqlite: database file that does not exist yet is created; only
// the creation of the library's schema opens connections this way.
std::unique_ptr<Connection> openForCreation(std::string_view connectionString);

}  // namespace orvane::db
