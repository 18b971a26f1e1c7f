#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/backend.hpp"
#include "db/backends/sqlite/statement_cache.hpp"
#include "db/sql_text.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::db::sqlite {

// How many statement texts one connection keeps prepared. A form with the list of every country
// runs some three hundred texts (a caption look-up per country), all of which must stay prepared
// for the next form; a prepared statement costs a few kilobytes.
inline constexpr std::size_t kCachedStatements = 512;

// Whether opening may create the database file. Only init-db creates databases: a mistyped path
// must fail rather than open an empty new file that has no tables.
enum class FileMode { Existing, CreateIfMissing };

// A connection to one database file, in WAL mode with a busy timeout, caching the statements it
// prepares. Stored procedures are rows of the table orvane_procedure(name, body).
class SqliteConnection final : public Connection {
 public:
  // Opens the file (":memory:" for a private in-memory database). Fails with -2147467259: naming
  // the path when the file does not exist and `mode` is Existing, refusing a path holding a NUL,
  // and with the driver's message otherwise.
  explicit SqliteConnection(const std::string& path, FileMode mode = FileMode::Existing);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  const Dialect& dialect() const override;
  std::unique_ptr<Rows> query(std::string_view sql) override;
  // A batch of several statements runs inside a savepoint, so it must not hold statements that
  // begin or end transactions.
  void execute(std::string_view sql) override;
  // The body's statements run in order, each with the call's parameters bound by name
  // (":Name", names compared without regard to letter case); the rows are the last statement's.
  std::unique_ptr<Rows> callRows(const ProcedureCall& call) override;
  // As callRows; the return value is the first column of the last statement's first row (Null
  // when it has none).
  Variant callExecute(const ProcedureCall& call) override;
  bool reset() override;
  // False once the path names another file than the one opened (a restore moved a copy into its
  // place) or no file at all.
  bool reachesItsDatabase() const override;
  // One deferred read transaction for the reads of a call, begun unless a transaction is open.
  void beginCallReads() override;
  void endCallReads() override;

  // The driver's handle, for tests that look at what the connection holds.
  sqlite3* handle() const { return db_; }
  // How many statement texts are prepared and idle in the cache.
  std::size_t cachedStatements() const { return cache_.size(); }

 private:
  using Binder = std::function<void(sqlite3_stmt*)>;
  // Runs every statement of the text but the last to its end, and the last to its first row.
  std::unique_ptr<Rows> run(std::string_view sql, const Binder& bind);
  // As above with the batch of the text (or of its shape) lent already; `sql` is the text itself.
  std::unique_ptr<Rows> run(BatchLease batch, std::string_view sql, const Binder& bind);
  // Runs the shape of `sql` that taken_ holds with its numbers bound, or `sql` as written when
  // the shape does not prepare.
  std::unique_ptr<Rows> runShaped(std::string_view sql);
  std::string procedureBody(const std::string& name);
  // Runs a statement that begins or ends the call's read transaction, prepared once like any
  // other (a form begins and ends one per call); false when it fails.
  bool control(std::string_view statement);
  // Ends the call's read transaction before a statement that writes or controls a transaction.
  void endCallReadsBefore(sqlite3_stmt* statement, std::string_view sql);

  std::string path_;
  // The device and inode of the file opened; nullopt for an in-memory database.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> identity_;
  sqlite3* db_ = nullptr;
  StatementCache cache_;
  // The numbers of the query being run, kept so that each query reuses the room of the last; they
  // are bound before query returns, so a query run while other rows are open cannot disturb them.
  ComparedNumbers taken_;
  RecentComparedNumbers recentNumbers_;
  bool callReads_ = false;
};

// The backend of "sqlite:PATH" and "sqlite::memory:" connection strings; the file must exist.
std::unique_ptr<Connection> openConnection(std::string_view connectionString);

// As openConnection, creating the database file when it does not exist yet.
std::unique_ptr<Connection> openOrCreate(std::string_view connectionString);

}  // namespace orvane::db::sqlite
