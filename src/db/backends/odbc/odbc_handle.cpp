/*
 * Owns ODBC handles and turns what a driver records on them into the program's errors. One
 * environment is made on first use and then handed out again. After a failed call, diagnosticError
 * walks the records on the handle concerned and keeps the first SQLSTATE, a code of the kind
 * isConnectionLost classifies.
 */
#include "db/backends/odbc/odbc_handle.hpp"

#include <algorithm>
#include <iterator>

#include "db/backends/odbc/connection_string.hpp"
#include "text/unicode.hpp"

namespace orvane::db::odbc {

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (!succeeded(SQLAllocHandle(type, parent, &handle_))) {
    handle_ = SQL_NULL_HANDLE;
    throw err::connectionFailed("The ODBC driver manager could not allocate a handle.");
  }
}

Handle::~Handle() {
  if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
}

Handle& Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    // The old handle is freed before the new one is taken; the self-assignment test keeps that
    // from freeing the very handle being moved.
    if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    type_ = other.type_;
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

SQLHENV environment() {
  // Shared by every thread for the life of the process; the driver manager serialises its use.
  static const Handle env = [] {
    Handle h(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // ODBC requires the version to be set before a connection handle is allocated under this
    // environment.
    SQLSetEnvAttr(h.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  return env.get();
}

Error diagnosticError(long number, const Handle& handle, const std::vector<std::string>& secrets) {
  std::string description;
  std::string firstState;
  long firstNative = 0;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[2048];
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handle.type(), handle.get(), record, state, &native, message,
                                  static_cast<SQLSMALLINT>(std::size(message)), &length);
    if (!succeeded(rc)) break;
    // The driver reports the full message length even when it cut the text to fit, so the count is
    // capped at the 2047 units the buffer can hold.
    std::size_t used = std::min<std::size_t>(length, std::size(message) - 1);
    std::string text = narrow(message, used);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (record == 1) {
      firstState = narrow(state, 5);
      firstNative = native;
    }
    // Text already contained in the description is skipped, so a repeated message appears once.
    if (text.empty() || description.find(text) != std::string::npos) continue;
    if (!description.empty()) description += '\n';
    description += text;
  }
  if (description.empty()) description = "The ODBC driver reported a failure without a message.";
  Error error(number, withoutSecrets(description, secrets), "Orvane");
  error.sqlState = firstState;
  error.nativeError = firstNative;
  return error;
}

// Class 08 is matched by prefix; the three 57P codes are PostgreSQL's for a server shutting down,
// crashing or not yet accepting connections.
bool isConnectionLost(std::string_view sqlState) {
  return sqlState.starts_with("08") || sqlState == "57P01" || sqlState == "57P02" ||
         sqlState == "57P03";
}

std::u16string wide(std::string_view utf8) { return text::toUtf16(utf8); }

std::string narrow(const SQLWCHAR* text, std::size_t length) {
  return text::toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

}  // namespace orvane::db::odbc
