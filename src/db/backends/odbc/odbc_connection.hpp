#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"
#include "db/backends/odbc/odbc_handle.hpp"
#include "db/backends/odbc/odbc_statement.hpp"
#include "db/seen_texts.hpp"
#include "db/sql_text.hpp"

namespace orvane::db::odbc {

// Seconds a driver may take to sign in before opening fails, so that a server that does not
// answer fails the call instead of hanging it.
inline constexpr SQLULEN kLoginTimeoutSeconds = 5;

// How many statement texts one connection keeps prepared; each holds a handle on the client and
// may hold a prepared statement on the server. The site's pages together run about a hundred
// texts that come again, and a page that alternates with another must not push the other's out.
inline constexpr std::size_t kKeptStatements = 256;

// How many texts run once a connection remembers, so that one run again is then kept.
inline constexpr std::size_t kRememberedTexts = 4096;

// A connection through unixODBC. Its dialect follows the server the driver reports. A single
// statement (or procedure call) that the connection has run before is prepared on a handle it
// keeps, so that the server parses and plans the text once and its columns are described once;
// a text seen the first time runs directly on a handle freed after it, which spares the
// statements that never come again (inserts with their values written in) a round trip and a
// place among the kept ones. Batches and transaction control always run directly.
class OdbcConnection final : public Connection {
 public:
  // Connects with the ODBC form of the string (see toOdbc); fails with -2147467259 and the
  // driver's message, never holding a password.
  explicit OdbcConnection(std::string_view connectionString);
  // Disconnects; every Rows of the connection must be gone by then.
  ~OdbcConnection() override;
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // PostgreSQL's for a PostgreSQL server, SQL Server's for any other.
  const Dialect& dialect() const override { return *dialect_; }
  // Rows of the first statement of the text that yields rows. Failures are those of the text as
  // written.
  std::unique_ptr<Rows> query(std::string_view sql) override;
  // A text of several statements runs inside a transaction of its own, committed when all of
  // them succeed; a BEGIN or COMMIT sent alone opens or ends one that spans later calls.
  void execute(std::string_view sql) override;
  // The call escape of the dialect with the parameters bound in order: Long as integer, Text as
  // wide varchar of at least 255, Boolean as bit; the return value is bound first as an integer.
  std::unique_ptr<Rows> callRows(const ProcedureCall& call) override;
  Variant callExecute(const ProcedureCall& call) override;
  // Rolls back; false when the connection was lost. The next statement after a reset that finds
  // the connection lost reconnects and runs once more.
  bool reset() override;

  // The DBMS name the driver reports ("PostgreSQL", "Microsoft SQL Server" ...).
  const std::string& dbmsName() const { return dbmsName_; }
  // How many statement texts are idle in the connection's keeping (for tests).
  std::size_t keptStatements() const { return statements_.size(); }

 private:
  struct BoundCall;
  struct BoundNumbers;

  void connect();
  StatementLease statementFor(std::string_view text, bool keep);
  void run(StatementLease& statement);
  StatementLease runStatement(std::string_view sql, BoundNumbers* numbers = nullptr);
  std::unique_ptr<Rows> queryWithNumbersBound(std::string_view sql);
  StatementLease runCall(const ProcedureCall& call, BoundCall& bound);
  void drain(StatementLease statement);
  void endTransaction(SQLSMALLINT completion);
  void setAutocommit(bool on);
  bool isBatch(std::string_view sql) const;
  [[noreturn]] void failOn(const Handle& handle, long number);
  bool connectionDead() const;
  template <class Operation>
  auto guarded(Operation operation);

  std::string odbcString_;
  std::vector<std::string> secrets_;
  Handle dbc_;
  // Freed before the connection handle disconnects, which frees its statements with it.
  StatementCache statements_{kKeptStatements};
  SeenTexts seen_{kRememberedTexts};
  // The shape and numbers of the query last taken apart; its room is kept for the next.
  ComparedNumbers taken_;
  // Whether numbers are taken out of PostgreSQL queries: only when the driver prepares on the
  // server, which types them as bigint. Preparing on the client (under a transaction pooler) it
  // writes them back into the text as quoted literals of no type ('101'), which a citext or
  // boolean column would take as one of its own values where the text as written fails.
  bool bindsNumbers_ = false;
  // Shapes that failed or gave no columns, which run as written from then on.
  SeenTexts refusedShapes_{kRememberedTexts};
  const Dialect* dialect_ = nullptr;
  std::string dbmsName_;
  bool openTransaction_ = false;
  bool reused_ = false;
  bool lost_ = false;
};

// The backend of ODBC and OLE DB connection strings.
std::unique_ptr<Connection> openConnection(std::string_view connectionString);

}  // namespace orvane::db::odbc
