#include "db/backend.hpp"
#include "db/backends/odbc/connection_string.hpp"
#include "db/backends/odbc/odbc_connection.hpp"
#include "db/backends/sqlite/sqlite_connection.hpp"

namespace orvane::db {

// ODBC takes its strings by their keys rather than a scheme, so it comes after SQLite's.
std::vector<BackendKind> builtInBackends() {
  return {{"sqlite:", "sqlite:PATH, sqlite::memory:", nullptr, sqlite::openConnection,
           sqlite::openOrCreate},
          {"", "Driver=...;..., DSN=...;..., FILEDSN=... or Provider=SQLOLEDB;...",
           odbc::isOdbcForm, odbc::openConnection, nullptr}};
}

}  // namespace orvane::db
