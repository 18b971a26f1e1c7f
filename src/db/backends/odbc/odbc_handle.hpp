#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/error.hpp"

namespace orvane::db::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text is UTF-16");

// One ODBC handle, freed when the owner goes.
class Handle {
 public:
  // No handle.
  Handle() = default;
  // Allocates a handle of the type under parent; fails with -2147467259 when the driver manager
  // has no memory for it.
  Handle(SQLSMALLINT type, SQLHANDLE parent);
  // Frees the handle; a connection handle must be disconnected first.
  ~Handle();
  // Takes over other's handle, leaving other with none.
  Handle(Handle&& other) noexcept
      : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // The driver manager's handle (SQL_NULL_HANDLE when there is none) and its type.
  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }

 private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The process's ODBC environment (ODBC 3 behaviour), made at first use.
SQLHENV environment();

// An orvane::Error of `number` from the handle's diagnostic records: their messages joined by
// line breaks, the first record's SQLSTATE and native code, every secret masked.
Error diagnosticError(long number, const Handle& handle, const std::vector<std::string>& secrets);

// Whether an SQLSTATE says the connection itself is lost (class 08, or the server ending it).
bool isConnectionLost(std::string_view sqlState);

// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// UTF-8 text as the driver manager's wide text, and back.
std::u16string wide(std::string_view utf8);
std::string narrow(const SQLWCHAR* text, std::size_t length);

}  // namespace orvane::db::odbc
