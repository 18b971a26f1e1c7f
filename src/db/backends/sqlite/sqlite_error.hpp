#pragma once

#include <sqlite3.h>

#include <string>

#include "orvane/error.hpp"

namespace orvane::db::sqlite {

// The driver's failure as the library reports it: its message, and its extended result code as the
// native code.
inline Error driverError(sqlite3* db, long number) {
  Error error(number, sqlite3_errmsg(db), "SQLite");
  error.nativeError = sqlite3_extended_errcode(db);
  return error;
}

// A statement the database rejected (-2147217900).
inline Error statementError(sqlite3* db) { return driverError(db, err::StatementRejected); }

}  // namespace orvane::db::sqlite
