#include "db/gateway.hpp"

#include <memory>
#include <optional>
#include <string_view>

#include "core/string_helpers.hpp"
#include "frame/thread_state.hpp"
#include "orvane/checked.hpp"
#include "orvane/error.hpp"

namespace orvane::general {

namespace {

// The first column of the first row as trimmed text; empty when there is no row. A Null reads as
// empty because the value is joined to a space before it becomes text.
std::string firstValueText(const std::string& statement, const std::string& connectionString) {
  applyConnectionString(connectionString);
  db::PooledConnection connection = db::borrowCurrent();
  std::unique_ptr<db::Rows> rows = connection->query(statement);
  if (rows->eof()) return {};
  // A text the backend holds is trimmed where it lies, without a Variant of it first.
  if (const std::optional<std::string_view> held = rows->heldText(0)) return text::trim(*held);
  const Variant value = rows->field(0);
  if (value.isNull()) return {};
  // Most values are texts already: trimmed straight from the value, without a copy first.
  if (const std::string* text = value.getIf<std::string>()) return text::trim(*text);
  return text::trim(value.toString());
}

}  // namespace

void applyConnectionString(const std::string& connectionString) {
  boundary::applyConnectionString(connectionString);
}

void ExecuteSql(const std::string& statement, const std::string& connectionString) {
  applyConnectionString(connectionString);
  db::PooledConnection connection = db::borrowCurrent();
  connection->execute(statement);
}

Variant LookupValue(const std::string& statement, const std::string& connectionString) {
  std::string text = firstValueText(statement, connectionString);
  if (text.empty()) return Variant(false);
  return Variant(std::move(text));
}

std::string LookupText(const std::string& statement, const std::string& connectionString) {
  return firstValueText(statement, connectionString);
}

Variant InsertReturningIdentity(const std::string& statement, const std::string& connectionString) {
  applyConnectionString(connectionString);
  db::PooledConnection connection = db::borrowCurrent();
  try {
    return db::identityOf(*connection, statement);
  } catch (const Error& failure) {
    // A pooled connection that the server dropped opens anew at its first statement; when that
    // fails the database is out of reach, which a page must not read as a refused row.
    if (failure.number == err::ConnectionFailed) throw;
    return Variant(false);
  }
}

}  // namespace orvane::general

namespace orvane::db {

Variant identityOf(Connection& connection, const std::string& statement) {
  std::unique_ptr<Rows> rows = connection.query(connection.dialect().identityBatch(statement));
  if (rows->eof()) return Variant(false);
  return rows->field("IDENT");
}

Variant insertIdentity(const std::string& statement) {
  PooledConnection connection = borrowCurrent();
  return identityOf(*connection, statement);
}

PooledConnection borrowCurrent() { return borrow(frame::state().CurrentConnectionString); }

const Dialect& currentDialect() { return borrowCurrent()->dialect(); }

void forEachRow(std::string_view statement, const std::function<void(const Rows&)>& visit) {
  PooledConnection connection = borrowCurrent();
  const std::unique_ptr<Rows> rows = connection->query(statement);
  for (; !rows->eof(); rows->next()) visit(*rows);
}

void forEachRow(std::string_view statement, const std::string& connectionString,
                const std::function<void(const Rows&)>& visit) {
  general::applyConnectionString(connectionString);
  forEachRow(statement, visit);
}

}  // namespace orvane::db
