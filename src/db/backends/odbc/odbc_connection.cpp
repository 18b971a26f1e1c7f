#include "db/backends/odbc/odbc_connection.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>

#include "db/backends/odbc/connection_string.hpp"
#include "db/backends/odbc/odbc_rows.hpp"
#include "db/sql_text.hpp"

namespace orvane::db::odbc {

namespace {

// The library file behind each driver registered with unixODBC, by driver name.
struct RegisteredDriver {
  std::string name;
  std::string library;
};

// Read once per process: the driver manager reads its configuration files again for every listing,
// and every new connection asks for its driver's family.
const std::vector<RegisteredDriver>& registeredDrivers() {
  static const std::vector<RegisteredDriver> drivers = [] {
    std::vector<RegisteredDriver> found;
    SQLCHAR description[256];
    SQLCHAR attributes[4096];
    SQLSMALLINT descriptionLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (succeeded(SQLDrivers(environment(), direction, description, sizeof description,
                                &descriptionLength, attributes, sizeof attributes,
                                &attributesLength))) {
      direction = SQL_FETCH_NEXT;
      RegisteredDriver& driver =
          found.emplace_back(RegisteredDriver{reinterpret_cast<const char*>(description), {}});
      // The attributes are "key=value" entries, each ended by a NUL, the list by another.
      const char* entry = reinterpret_cast<const char*>(attributes);
      const char* end = entry + std::min<std::size_t>(attributesLength, sizeof attributes - 1);
      while (entry < end && *entry != '\0') {
        std::string_view text(entry);
        if (startsWithIdentifier(text, "Driver=")) {
          driver.library = text;
          break;
        }
        entry += text.size() + 1;
      }
    }
    return found;
  }();
  return drivers;
}

// unixODBC's registration of the driver names the library behind it, whatever name the site
// registered it under: FreeTDS is libtdsodbc, psqlODBC psqlodbca or psqlodbcw.
DriverFamily registeredFamily(std::string_view driverName) {
  const auto familyOfLibrary = [](std::string_view library) {
    if (library.find("tdsodbc") != std::string_view::npos) return DriverFamily::FreeTds;
    if (library.find("psqlodbc") != std::string_view::npos) return DriverFamily::PsqlOdbc;
    return DriverFamily::Other;
  };
  if (DriverFamily named = familyOfLibrary(driverName); named != DriverFamily::Other) return named;
  for (const RegisteredDriver& driver : registeredDrivers()) {
    if (sameIdentifier(driver.name, driverName)) return familyOfLibrary(driver.library);
  }
  return DriverFamily::Other;
}

}  // namespace

// Parameter buffers, at addresses that stay put while the statement runs.
struct OdbcConnection::BoundCall {
  struct Slot {
    std::int32_t number = 0;
    unsigned char flag = 0;
    std::u16string text;
    SQLLEN indicator = 0;
  };
  std::deque<Slot> slots;
  std::int32_t returnValue = 0;
  SQLLEN returnIndicator = SQL_NULL_DATA;
};

// The numbers of a shape, at addresses that stay put while the statement runs. They are bound as
// bigint: PostgreSQL compares one with an integer, smallint or numeric column as it compares the
// number written in the text, and a number written in the text never met a text column there
// (text = integer is refused), so no comparison changes its meaning.
struct OdbcConnection::BoundNumbers {
  explicit BoundNumbers(const std::vector<std::int64_t>& taken)
      : values(taken.begin(), taken.end()), indicators(taken.size(), 0) {}
  std::vector<SQLBIGINT> values;
  std::vector<SQLLEN> indicators;
};

OdbcConnection::OdbcConnection(std::string_view connectionString)
    : odbcString_(toOdbc(connectionString, registeredFamily)),
      secrets_(secretsOf(connectionString)) {
  for (std::string& secret : secretsOf(odbcString_)) secrets_.push_back(std::move(secret));
  connect();
}

OdbcConnection::~OdbcConnection() {
  statements_.clear();
  if (dbc_.get() != SQL_NULL_HANDLE) SQLDisconnect(dbc_.get());
}

void OdbcConnection::connect() {
  Handle dbc(SQL_HANDLE_DBC, environment());
  // ODBC passes integer attributes in the pointer argument.
  SQLSetConnectAttrW(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds),  // NOLINT
                     0);
  std::u16string text = wide(odbcString_);
  SQLRETURN rc = SQLDriverConnectW(dbc.get(), nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                   SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!succeeded(rc)) throw diagnosticError(err::ConnectionFailed, dbc, secrets_);

  // A connection that fails to set itself up is closed before the failure goes on.
  const auto failOnSetUp = [&](const Handle& handle) {
    Error error = diagnosticError(err::ConnectionFailed, handle, secrets_);
    SQLDisconnect(dbc.get());
    throw error;
  };
  SQLWCHAR name[128] = {};
  SQLSMALLINT length = 0;
  if (!succeeded(SQLGetInfoW(dbc.get(), SQL_DBMS_NAME, name, sizeof name, &length))) {
    failOnSetUp(dbc);
  }
  dbmsName_ = narrow(name, std::min<std::size_t>(length / sizeof(SQLWCHAR), std::size(name) - 1));
  // The classes' statements are the SQL Server ones, so any other server gets them unchanged.
  dialect_ = sameIdentifier(dbmsName_, "PostgreSQL") ? &postgresqlDialect() : &sqlServerDialect();
  // The attributes outlive the look-up: it answers with a pointer into them.
  const auto attributes = parseAttributes(odbcString_);
  const std::string* serverSide = findAttribute(attributes, "UseServerSidePrepare");
  bindsNumbers_ = dialect_ == &postgresqlDialect() && (serverSide == nullptr || *serverSide != "0");
  if (dialect_ == &postgresqlDialect()) {
    // Caller texts are made safe by doubling their quotes alone. With standard_conforming_strings
    // off (a database or role may set it) a backslash before a quote would end the literal, so
    // every session turns it on whatever the server's setting.
    Handle statement(SQL_HANDLE_STMT, dbc.get());
    std::u16string set = wide("SET standard_conforming_strings = on");
    if (!succeeded(SQLExecDirectW(statement.get(), reinterpret_cast<SQLWCHAR*>(set.data()),
                                  static_cast<SQLINTEGER>(set.size())))) {
      failOnSetUp(statement);
    }
  }

  statements_.clear();
  if (dbc_.get() != SQL_NULL_HANDLE) SQLDisconnect(dbc_.get());
  dbc_ = std::move(dbc);
  lost_ = false;
  openTransaction_ = false;
}

void OdbcConnection::failOn(const Handle& handle, long number) {
  Error error = diagnosticError(number, handle, secrets_);
  if (!isConnectionLost(error.sqlState) && connectionDead()) {
    // The PostgreSQL driver reports a server gone during a prepared statement's run as a general
    // error; the state of a lost link lets callers, and the retry after the pool, tell it.
    error.sqlState = "08S01";
  }
  if (isConnectionLost(error.sqlState)) lost_ = true;
  throw error;
}

bool OdbcConnection::connectionDead() const {
  SQLUINTEGER dead = SQL_CD_FALSE;
  return succeeded(SQLGetConnectAttrW(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

// The kept statement of the text, or a new one: kept after its run when `keep` is set, freed
// otherwise.
StatementLease OdbcConnection::statementFor(std::string_view text, bool keep) {
  if (std::unique_ptr<Statement> kept = statements_.take(text)) {
    return StatementLease(std::move(kept), &statements_);
  }
  return StatementLease(
      std::make_unique<Statement>(std::string(text), Handle(SQL_HANDLE_STMT, dbc_.get())),
      keep ? &statements_ : nullptr);
}

// Runs the statement's text: directly the first time, prepared once it has run before on the
// handle. A failure frees the statement.
void OdbcConnection::run(StatementLease& statement) {
  SQLHSTMT s = statement->get();
  const auto prepareAndRun = [&] {
    std::u16string text = wide(statement->text());
    SQLRETURN rc = SQLPrepareW(s, reinterpret_cast<SQLWCHAR*>(text.data()),
                               static_cast<SQLINTEGER>(text.size()));
    if (!succeeded(rc)) return rc;
    statement->prepared = true;
    return SQLExecute(s);
  };
  SQLRETURN rc = SQL_SUCCESS;
  if (statement->prepared) {
    rc = SQLExecute(s);
    // A table changed under the prepared statement (PostgreSQL refuses to run a plan whose columns
    // have changed). Outside a transaction the refused run changed nothing, so the statement is
    // prepared anew and run once more; inside one the server has aborted the transaction.
    if (!succeeded(rc) && rc != SQL_NO_DATA && !openTransaction_ &&
        diagnosticError(err::StatementRejected, statement->handle(), secrets_).sqlState ==
            "0A000") {
      SQLFreeStmt(s, SQL_CLOSE);
      statement->columns.reset();
      rc = prepareAndRun();
    }
  } else if (statement->ranBefore) {
    rc = prepareAndRun();
  } else {
    std::u16string text = wide(statement->text());
    statement->ranBefore = true;
    rc = SQLExecDirectW(s, reinterpret_cast<SQLWCHAR*>(text.data()),
                        static_cast<SQLINTEGER>(text.size()));
  }
  if (!succeeded(rc) && rc != SQL_NO_DATA) {
    statement.discard();
    failOn(statement->handle(), err::StatementRejected);
  }
}

// Runs the text, with the numbers bound to its markers when there are any.
StatementLease OdbcConnection::runStatement(std::string_view sql, BoundNumbers* numbers) {
  const auto bindAndRun = [&](StatementLease& statement) {
    if (numbers != nullptr) {
      for (std::size_t i = 0; i < numbers->values.size(); ++i) {
        if (!succeeded(SQLBindParameter(statement->get(), static_cast<SQLUSMALLINT>(i + 1),
                                        SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                        &numbers->values[i], 0, &numbers->indicators[i]))) {
          statement.discard();
          failOn(statement->handle(), err::StatementRejected);
        }
      }
    }
    run(statement);
  };
  if (statements_.contains(sql)) {
    StatementLease statement = statementFor(sql, true);
    bindAndRun(statement);
    return statement;
  }
  const bool keep =
      transactionControl(sql) == TransactionControl::None && !isBatch(sql) && seen_.seenBefore(sql);
  StatementLease statement = statementFor(sql, keep);
  // A text seen again is prepared at once, on the handle that keeps it.
  statement->ranBefore = keep;
  bindAndRun(statement);
  return statement;
}

// A text that carries the numbers it looks for (a person's number, a record's) would be kept once
// per person a page shows and push the texts of other pages out of the keeping; its shape is kept
// once and the numbers are bound to it. A shape that fails runs as written, so that the failure is
// the server's own for the text; that is safe only outside a transaction, where the failed
// statement changed nothing and left nothing aborted, so inside one the text runs as written. The
// PostgreSQL driver reports the prepared run of a shape that the server cannot parse as a success
// without columns, which no select gives, so such a run counts as a failure too. A refused shape
// is not tried again, and a text kept as written is not taken apart again. SQL Server's
// statements run exactly as the classes write them, and so do all under a transaction pooler.
std::unique_ptr<Rows> OdbcConnection::queryWithNumbersBound(std::string_view sql) {
  if (bindsNumbers_ && !openTransaction_ && !statements_.contains(sql) &&
      takeComparedNumbers(sql, taken_) && !refusedShapes_.holds(taken_.shape)) {
    auto numbers = std::make_shared<BoundNumbers>(taken_.numbers);
    try {
      auto rows =
          std::make_unique<OdbcRows>(runStatement(taken_.shape, numbers.get()), secrets_, numbers);
      if (rows->fieldCount() > 0) return rows;
      rows.reset();
      statements_.take(taken_.shape);
    } catch (const Error&) {
      if (lost_) throw;
    }
    refusedShapes_.seenBefore(taken_.shape);
  }
  return std::make_unique<OdbcRows>(runStatement(sql), secrets_);
}

StatementLease OdbcConnection::runCall(const ProcedureCall& call, BoundCall& bound) {
  StatementLease statement = statementFor(
      dialect_->procedureCall(call.name, call.parameters.size(), call.returnName.has_value()),
      true);
  SQLHSTMT s = statement->get();
  SQLUSMALLINT position = 1;
  auto check = [&](SQLRETURN rc) {
    if (!succeeded(rc)) {
      statement.discard();
      failOn(statement->handle(), err::StatementRejected);
    }
  };
  if (call.returnName) {
    check(SQLBindParameter(s, position++, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                           &bound.returnValue, 0, &bound.returnIndicator));
  }
  for (const ProcedureParameter& parameter : call.parameters) {
    BoundCall::Slot& slot = bound.slots.emplace_back();
    bool null = parameter.value.isNull();
    slot.indicator = null ? SQL_NULL_DATA : 0;
    switch (parameter.type) {
      case ParameterType::Long:
        if (!null) slot.number = parameter.value.toLong();
        check(SQLBindParameter(s, position++, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                               &slot.number, 0, &slot.indicator));
        break;
      case ParameterType::Text: {
        if (!null) slot.text = wide(parameter.value.toString());
        SQLLEN bytes = static_cast<SQLLEN>(slot.text.size() * sizeof(char16_t));
        if (!null) slot.indicator = bytes;
        // Texts are declared 255 long, as the sites' procedures declare them; a longer value
        // is declared at its own length so that the driver does not cut it.
        SQLULEN size = std::max<SQLULEN>(255, slot.text.size());
        check(SQLBindParameter(s, position++, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0,
                               slot.text.data(), bytes, &slot.indicator));
        break;
      }
      case ParameterType::Boolean:
        if (!null) slot.flag = parameter.value.toBoolean() ? 1 : 0;
        check(SQLBindParameter(s, position++, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &slot.flag,
                               0, &slot.indicator));
        break;
    }
  }
  run(statement);
  return statement;
}

// Passes over every result left, so that the failure of a later statement of a batch surfaces.
void OdbcConnection::drain(StatementLease statement) {
  for (;;) {
    SQLRETURN rc = SQLMoreResults(statement->get());
    if (rc == SQL_NO_DATA) return;
    if (!succeeded(rc)) {
      statement.discard();
      failOn(statement->handle(), err::StatementRejected);
    }
  }
}

void OdbcConnection::endTransaction(SQLSMALLINT completion) {
  if (!succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), completion))) {
    failOn(dbc_, err::StatementRejected);
  }
}

void OdbcConnection::setAutocommit(bool on) {
  SQLRETURN rc = SQLSetConnectAttrW(dbc_.get(), SQL_ATTR_AUTOCOMMIT,
                                    // NOLINTNEXTLINE(performance-no-int-to-ptr): ODBC's way
                                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                        on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                    0);
  if (!succeeded(rc)) failOn(dbc_, err::StatementRejected);
}

// The library joins the statements of its batches with the dialect's separator; a caller's text
// of several statements is told by the dialect's split. A SQL Server batch splits no further, as
// the server reads it whole, so there the separator alone tells.
bool OdbcConnection::isBatch(std::string_view sql) const {
  return sql.find(dialect_->batchSeparator()) != std::string_view::npos ||
         dialect_->splitScript(sql).size() > 1;
}

// A connection that the server closed while it lay in the pool fails its first statement
// before running anything, so that statement is run once more on a new connection.
template <class Operation>
auto OdbcConnection::guarded(Operation operation) {
  bool firstUseAfterPool = std::exchange(reused_, false);
  try {
    return operation();
  } catch (const Error&) {
    if (!firstUseAfterPool || !lost_) throw;
  }
  connect();
  return operation();
}

std::unique_ptr<Rows> OdbcConnection::query(std::string_view sql) {
  return guarded([&]() -> std::unique_ptr<Rows> { return queryWithNumbersBound(sql); });
}

void OdbcConnection::execute(std::string_view sql) {
  guarded([&] {
    TransactionControl control = transactionControl(sql);
    if (openTransaction_ || control != TransactionControl::None || !isBatch(sql)) {
      drain(runStatement(sql));
      if (control == TransactionControl::Begin) openTransaction_ = true;
      if (control == TransactionControl::End) openTransaction_ = false;
      return;
    }
    setAutocommit(false);
    try {
      drain(runStatement(sql));
      endTransaction(SQL_COMMIT);
    } catch (const Error&) {
      // The batch's own failure is the one to report; a rollback or mode switch that fails
      // too leaves a connection that reset() will discard.
      try {
        endTransaction(SQL_ROLLBACK);
        setAutocommit(true);
      } catch (const Error&) {
        lost_ = true;
      }
      throw;
    }
    setAutocommit(true);
  });
}

std::unique_ptr<Rows> OdbcConnection::callRows(const ProcedureCall& call) {
  return guarded([&]() -> std::unique_ptr<Rows> {
    auto bound = std::make_shared<BoundCall>();
    StatementLease statement = runCall(call, *bound);
    return std::make_unique<OdbcRows>(std::move(statement), secrets_, bound);
  });
}

Variant OdbcConnection::callExecute(const ProcedureCall& call) {
  return guarded([&]() -> Variant {
    BoundCall bound;
    StatementLease statement = runCall(call, bound);
    drain(std::move(statement));
    if (!call.returnName) return Variant();
    if (bound.returnIndicator == SQL_NULL_DATA) return Variant::null();
    return Variant(bound.returnValue);
  });
}

bool OdbcConnection::reset() {
  reused_ = true;
  if (lost_) return false;
  try {
    if (openTransaction_) {
      drain(runStatement("ROLLBACK"));
      openTransaction_ = false;
    }
    endTransaction(SQL_ROLLBACK);
  } catch (const Error&) {
    return false;
  }
  return !connectionDead();
}

std::unique_ptr<Connection> openConnection(std::string_view connectionString) {
  return std::make_unique<OdbcConnection>(connectionString);
}

}  // namespace orvane::db::odbc
