#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "db/dialect.hpp"
#include "db/pool.hpp"
#include "orvane/variant.hpp"

// The shared procedures of the module `general` that reach the database. Each applies the
// connection-string rule first: a non-empty argument becomes the thread's current connection
// string; the connection then opens with the current one, whatever the argument was.
namespace orvane::general {

// Stores a non-empty connection string as the thread's current one; an empty one changes nothing.
void applyConnectionString(const std::string& connectionString);

// Runs a statement or batch; rows are ignored. Failures reach the caller.
void ExecuteSql(const std::string& statement, const std::string& connectionString);

// The trimmed text of the first column of the first row, or the Boolean false when there is no
// row or that text is empty (a Null reads as empty). Failures reach the caller.
Variant LookupValue(const std::string& statement, const std::string& connectionString);

// As LookupValue, with the empty text in place of false.
std::string LookupText(const std::string& statement, const std::string& connectionString);

// Runs an insert and gives the identity value it produced (Null when the table has none), or false
// when the statement fails after the connection opened. A failure to connect reaches the caller,
// also when a pooled connection fails to open anew for the statement.
Variant InsertReturningIdentity(const std::string& statement, const std::string& connectionString);

}  // namespace orvane::general

namespace orvane::db {

// A connection for the thread's current connection string, lent for the rest of the call.
PooledConnection borrowCurrent();

// Runs an insert on the connection and gives the identity value it produced: Null when the table
// has none, false when the batch gave no row. A statement the database rejects fails with the
// database's error.
Variant identityOf(Connection& connection, const std::string& statement);

// identityOf on a connection for the thread's current connection string. Unlike
// InsertReturningIdentity it keeps the database's reason for a refusal, for callers that report it.
Variant insertIdentity(const std::string& statement);

// The dialect of the server behind the thread's current connection string, found by borrowing a
// pooled connection (so it opens one when none is idle, failing as opening fails); the reference
// lives for the whole process.
const Dialect& currentDialect();

// Runs a query with the thread's current connection string and hands each row to `visit`, in
// order; no row, no visit. The connection stays lent while `visit` runs, so a visit that reached
// the database would need a second one: collect the rows, then look up. Failures reach the caller.
void forEachRow(std::string_view statement, const std::function<void(const Rows&)>& visit);
// As above after applying the connection-string rule to `connectionString`, for a method that
// takes the connection string only once it reaches the database.
void forEachRow(std::string_view statement, const std::string& connectionString,
                const std::function<void(const Rows&)>& visit);

}  // namespace orvane::db
