#include "db/backends/sqlite/sqlite_connection.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "db/backends/sqlite/sqlite_error.hpp"
#include "db/backends/sqlite/sqlite_rows.hpp"
#include "db/sql_text.hpp"
#include "orvane/error.hpp"
#include "text/search_fold.hpp"

namespace orvane::db::sqlite {

namespace {

constexpr int kBusyTimeoutMs = 5000;

bool isInMemory(const std::string& path) { return path == ":memory:"; }

// The device and inode of the file at path, nullopt when there is none.
std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair<std::uint64_t, std::uint64_t>(info.st_dev, info.st_ino);
}

// Opens and sets up the file, so that a file that is no database fails here, as a connection
// failure, rather than at the first statement.
// SQLite counts every allocation under one process-wide mutex unless told not to, and the
// threads of a site serving pages at once then queue on it at every statement. The switch only
// takes before SQLite first starts; a program that started it before the library keeps the count.
void configureOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

// orvane_fold(text): the text as searches compare it (text/search_fold.hpp); Null stays Null. The
// servers' schemas define a function of the same name, so that a statement folds the same way on
// every backend.
void foldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  const int bytes = sqlite3_value_bytes(arguments[0]);
  try {
    const std::string folded = text::foldForSearch(
        std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(bytes)));
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
  } catch (const std::exception& failure) {
    sqlite3_result_error(context, failure.what(), -1);
  }
}

sqlite3* openFile(const std::string& path, FileMode mode) {
  configureOnce();
  // The driver reads the name up to its first NUL, which would open another file than the one
  // the caller named.
  if (path.find('\0') != std::string::npos) {
    throw err::connectionFailed("The SQLite database path holds a NUL character.");
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == FileMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_create_function_v2(db, "orvane_fold", 1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    foldFunction, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    Error error = db == nullptr ? Error(err::ConnectionFailed, sqlite3_errstr(rc), "SQLite")
                                : driverError(db, err::ConnectionFailed);
    sqlite3_close_v2(db);
    if (mode == FileMode::Existing && !isInMemory(path) && !fileIdentity(path)) {
      throw err::connectionFailed("The SQLite database file \"" + path +
                                  "\" does not exist; orvane init-db creates a database.");
    }
    throw error;
  }
  return db;
}

// Whether the batch's first statement prepares.
bool prepares(Batch& batch) {
  try {
    batch.statement(0);
    return true;
  } catch (const Error&) {
    return false;
  }
}

void stepToEnd(sqlite3_stmt* statement, int rc) {
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) throw statementError(sqlite3_db_handle(statement));
}

// Binds a value as the parameter's declared kind; Null stays NULL whatever the kind.
void bindValue(sqlite3_stmt* statement, int index, const ProcedureParameter& parameter) {
  const Variant& value = parameter.value;
  if (value.isNull()) {
    sqlite3_bind_null(statement, index);
    return;
  }
  switch (parameter.type) {
    case ParameterType::Long:
      sqlite3_bind_int64(statement, index, value.toLong());
      break;
    case ParameterType::Boolean:
      sqlite3_bind_int(statement, index, value.toBoolean() ? 1 : 0);
      break;
    case ParameterType::Text: {
      std::string text = value.toString();
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
      break;
    }
  }
}

// Binds each named marker of a body statement to the call's parameter of that name; SQL Server's
// own failure when the body needs a parameter the call does not pass.
void bindByName(sqlite3_stmt* statement, const ProcedureCall& call) {
  for (int i = 1, n = sqlite3_bind_parameter_count(statement); i <= n; ++i) {
    const char* marker = sqlite3_bind_parameter_name(statement, i);
    std::string_view name = marker == nullptr ? "" : std::string_view(marker).substr(1);
    const ProcedureParameter* match = nullptr;
    for (const ProcedureParameter& parameter : call.parameters) {
      if (sameIdentifier(parameter.name, name)) match = &parameter;
    }
    if (match == nullptr) {
      throw Error(err::StatementRejected,
                  "Procedure or function '" + call.name + "' expects parameter '@" +
                      std::string(name) + "', which was not supplied.",
                  "SQLite");
    }
    bindValue(statement, i, *match);
  }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, FileMode mode)
    : path_(path), db_(openFile(path, mode)), cache_(db_, kCachedStatements) {
  if (!isInMemory(path_)) identity_ = fileIdentity(path_);
}

SqliteConnection::~SqliteConnection() {
  cache_.clear();
  sqlite3_close_v2(db_);
}

const Dialect& SqliteConnection::dialect() const { return sqliteDialect(); }

std::unique_ptr<Rows> SqliteConnection::run(std::string_view sql, const Binder& bind) {
  return run(BatchLease(cache_, sql), sql, bind);
}

std::unique_ptr<Rows> SqliteConnection::run(BatchLease batch, std::string_view sql,
                                            const Binder& bind) {
  sqlite3_stmt* current = batch->statement(0);
  if (current == nullptr)
    return std::make_unique<SqliteRows>(std::move(batch), nullptr, SQLITE_DONE);
  for (std::size_t i = 0;; ++i) {
    if (callReads_) endCallReadsBefore(current, sql);
    if (bind) bind(current);
    int rc = sqlite3_step(current);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw statementError(db_);
    sqlite3_stmt* following = batch->statement(i + 1);
    if (following == nullptr) return std::make_unique<SqliteRows>(std::move(batch), current, rc);
    stepToEnd(current, rc);
    current = following;
  }
}

std::unique_ptr<Rows> SqliteConnection::query(std::string_view sql) {
  // A text that carries the numbers it looks for (a record's number, a member's) would be
  // prepared anew for every record a merge or a list visits, and would push the texts of other
  // pages out of the cache; its shape is prepared once and the numbers are bound to it. A shape
  // that does not prepare runs as written, so that the failure is the driver's own for the text.
  // A text that ran as written before (it compares no numbers, or its shape did not prepare) is
  // not scanned again: a form runs the same few texts on every call.
  // A merge runs its look-ups in the same order for every recipient, so a text that follows
  // the last shaped one as the last recipient's did goes to its shape at once.
  if (recentNumbers_.takeFollowing(sql, taken_)) return runShaped(sql);
  if (std::unique_ptr<Batch> idle = cache_.takeIdle(sql)) {
    return run(BatchLease(cache_, std::move(idle)), sql, nullptr);
  }
  if (recentNumbers_.take(sql, taken_)) return runShaped(sql);
  return run(sql, nullptr);
}

std::unique_ptr<Rows> SqliteConnection::runShaped(std::string_view sql) {
  BatchLease shaped(cache_, taken_.shape);
  if (prepares(*shaped)) {
    return run(std::move(shaped), sql, [&numbers = taken_.numbers](sqlite3_stmt* statement) {
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        sqlite3_bind_int64(statement, static_cast<int>(i + 1), numbers[i]);
      }
    });
  }
  // Not offered again: the text runs as written from now on, found in the cache as it is.
  recentNumbers_.forgetLast();
  return run(sql, nullptr);
}

void SqliteConnection::execute(std::string_view sql) {
  if (callReads_) endCallReads();
  auto runToEnd = [&] {
    auto rows = run(sql, nullptr);
    while (!rows->eof()) rows->next();
  };
  if (!BatchLease(cache_, sql)->holdsSeveral()) {
    runToEnd();
    return;
  }
  if (sqlite3_exec(db_, "SAVEPOINT orvane_batch", nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw statementError(db_);
  }
  try {
    runToEnd();
    if (sqlite3_exec(db_, "RELEASE orvane_batch", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw statementError(db_);
    }
  } catch (const Error&) {
    // The batch's failure is what the caller needs; a failing rollback (the driver may have
    // ended the transaction itself) adds nothing to it.
    sqlite3_exec(db_, "ROLLBACK TO orvane_batch", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "RELEASE orvane_batch", nullptr, nullptr, nullptr);
    throw;
  }
}

std::string SqliteConnection::procedureBody(const std::string& name) {
  auto rows = run("SELECT body FROM orvane_procedure WHERE name = ?1 COLLATE NOCASE",
                  [&name](sqlite3_stmt* statement) {
                    sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()),
                                      SQLITE_TRANSIENT);
                  });
  if (rows->eof()) {
    throw Error(err::StatementRejected, "Could not find stored procedure '" + name + "'.",
                "SQLite");
  }
  return rows->field(0).toString();
}

std::unique_ptr<Rows> SqliteConnection::callRows(const ProcedureCall& call) {
  std::string body = procedureBody(call.name);
  return run(body, [&call](sqlite3_stmt* statement) { bindByName(statement, call); });
}

Variant SqliteConnection::callExecute(const ProcedureCall& call) {
  auto rows = callRows(call);
  Variant result;
  if (call.returnName) result = rows->eof() ? Variant::null() : rows->field(0);
  while (!rows->eof()) rows->next();
  return result;
}

bool SqliteConnection::control(std::string_view statement) {
  try {
    BatchLease batch(cache_, statement);
    return sqlite3_step(batch->statement(0)) == SQLITE_DONE;
  } catch (const Error&) {
    return false;
  }
}

void SqliteConnection::beginCallReads() {
  if (callReads_ || !sqlite3_get_autocommit(db_)) return;
  callReads_ = control("BEGIN");
}

void SqliteConnection::endCallReads() {
  if (!callReads_) return;
  callReads_ = false;
  // Nothing was written under it, so ending it cannot lose work; a COMMIT that fails (a busy
  // database) is rolled back instead.
  if (!control("COMMIT")) control("ROLLBACK");
}

void SqliteConnection::endCallReadsBefore(sqlite3_stmt* statement, std::string_view sql) {
  // The driver counts BEGIN and COMMIT as read-only, so the text tells those apart; a statement
  // that gives columns controls no transaction, and its text need not be read.
  if (statement == nullptr || !sqlite3_stmt_readonly(statement) ||
      (sqlite3_column_count(statement) == 0 &&
       transactionControl(sql) != TransactionControl::None)) {
    endCallReads();
  }
}

bool SqliteConnection::reset() {
  callReads_ = false;
  if (sqlite3_get_autocommit(db_)) return true;
  return sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::reachesItsDatabase() const {
  return !identity_ || fileIdentity(path_) == identity_;
}

namespace {

std::unique_ptr<Connection> open(std::string_view connectionString, FileMode mode) {
  std::string_view path = connectionString.substr(std::string_view("sqlite:").size());
  // SQLite reads an empty name as a temporary database that vanishes with the connection, so
  // whatever was written to it would be lost without a word.
  if (path.empty()) {
    throw err::connectionFailed("The sqlite: connection string names no database file.");
  }
  return std::make_unique<SqliteConnection>(std::string(path), mode);
}

}  // namespace

std::unique_ptr<Connection> openConnection(std::string_view connectionString) {
  return open(connectionString, FileMode::Existing);
}

std::unique_ptr<Connection> openOrCreate(std::string_view connectionString) {
  return open(connectionString, FileMode::CreateIfMissing);
}

}  // namespace orvane::db::sqlite
