#include "db/backends/odbc/odbc_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>

#include "text/unicode.hpp"

namespace orvane::db::odbc {

namespace {

bool isTextType(SQLSMALLINT type) {
  switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

OdbcRows::OdbcRows(Handle statement, const std::vector<std::string>& secrets,
                   std::shared_ptr<const void> keepAlive)
    : statement_(std::move(statement)), secrets_(secrets), keepAlive_(std::move(keepAlive)) {
  for (;;) {
    SQLSMALLINT count = 0;
    if (!succeeded(SQLNumResultCols(statement_.get(), &count))) fail();
    if (count > 0) break;
    SQLRETURN rc = SQLMoreResults(statement_.get());
    if (rc == SQL_NO_DATA) return;
    if (!succeeded(rc)) fail();
  }
  describe();
  fetch();
}

void OdbcRows::describe() {
  SQLSMALLINT count = 0;
  if (!succeeded(SQLNumResultCols(statement_.get(), &count))) fail();
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    SQLWCHAR name[256];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    if (!succeeded(SQLDescribeColW(statement_.get(), i, name,
                                   static_cast<SQLSMALLINT>(std::size(name)), &nameLength, &type,
                                   &size, &digits, &nullable))) {
      fail();
    }
    Kind kind = Kind::Text;
    switch (type) {
      case SQL_BIT:
        kind = Kind::Boolean;
        break;
      case SQL_TINYINT:
      case SQL_SMALLINT:
      case SQL_INTEGER:
      case SQL_BIGINT:
        kind = Kind::Integer;
        break;
      case SQL_DECIMAL:
      case SQL_NUMERIC:
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE:
        kind = Kind::Number;
        break;
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATETIME:
        kind = Kind::Timestamp;
        break;
      case SQL_TYPE_DATE:
        kind = Kind::Date;
        break;
      case SQL_TYPE_TIME:
        kind = Kind::Time;
        break;
      default:
        break;
    }
    // The PostgreSQL driver reports boolean columns as text "1"/"0" unless told otherwise.
    if (isTextType(type)) {
      SQLWCHAR typeName[64] = {};
      SQLSMALLINT typeNameLength = 0;
      if (succeeded(SQLColAttributeW(statement_.get(), i, SQL_DESC_TYPE_NAME, typeName,
                                     sizeof typeName, &typeNameLength, nullptr)) &&
          narrow(typeName, std::min<std::size_t>(typeNameLength / sizeof(SQLWCHAR),
                                                 std::size(typeName) - 1)) == "bool") {
        kind = Kind::Boolean;
      }
    }
    std::size_t used = std::min<std::size_t>(nameLength, std::size(name) - 1);
    columns_.push_back({narrow(name, used), kind});
  }
}

void OdbcRows::fetch() {
  SQLRETURN rc = SQLFetch(statement_.get());
  if (rc == SQL_NO_DATA) {
    eof_ = true;
    values_.clear();
    return;
  }
  if (!succeeded(rc)) fail();
  eof_ = false;
  values_.clear();
  values_.reserve(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    values_.push_back(read(static_cast<SQLUSMALLINT>(i + 1), columns_[i].kind));
  }
}

void OdbcRows::next() {
  if (eof_) throw err::standard(err::NoCurrentRecord);
  fetch();
}

std::string OdbcRows::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  return columns_[static_cast<std::size_t>(index)].name;
}

Variant OdbcRows::field(int index) const {
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  if (eof_) throw err::standard(err::NoCurrentRecord);
  return values_[static_cast<std::size_t>(index)];
}

Variant OdbcRows::read(SQLUSMALLINT position, Kind kind) {
  SQLHSTMT s = statement_.get();
  SQLLEN indicator = 0;
  auto got = [&](SQLRETURN rc) {
    if (!succeeded(rc)) fail();
    return indicator != SQL_NULL_DATA;
  };
  char text[40];
  switch (kind) {
    case Kind::Integer: {
      std::int64_t value = 0;
      if (!got(SQLGetData(s, position, SQL_C_SBIGINT, &value, 0, &indicator))) break;
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return Variant(static_cast<double>(value));
      }
      return Variant(static_cast<std::int32_t>(value));
    }
    case Kind::Number: {
      double value = 0;
      if (!got(SQLGetData(s, position, SQL_C_DOUBLE, &value, 0, &indicator))) break;
      return Variant(value);
    }
    case Kind::Boolean: {
      unsigned char value = 0;
      if (!got(SQLGetData(s, position, SQL_C_BIT, &value, 0, &indicator))) break;
      return Variant(value != 0);
    }
    case Kind::Timestamp: {
      SQL_TIMESTAMP_STRUCT t{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator))) break;
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                    t.hour, t.minute, t.second);
      return Variant(std::string(text));
    }
    case Kind::Date: {
      SQL_DATE_STRUCT d{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_DATE, &d, sizeof d, &indicator))) break;
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", d.year, d.month, d.day);
      return Variant(std::string(text));
    }
    case Kind::Time: {
      SQL_TIME_STRUCT t{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_TIME, &t, sizeof t, &indicator))) break;
      std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.hour, t.minute, t.second);
      return Variant(std::string(text));
    }
    case Kind::Text:
      return readText(position);
  }
  return Variant::null();
}

// Long texts arrive in pieces: each call fills the buffer, minus the terminator, until the
// driver has no more.
Variant OdbcRows::readText(SQLUSMALLINT position) {
  std::u16string value;
  SQLWCHAR buffer[1024];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc =
        SQLGetData(statement_.get(), position, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) fail();
    if (indicator == SQL_NULL_DATA) return Variant::null();
    std::size_t capacity = std::size(buffer) - 1;
    std::size_t units = indicator == SQL_NO_TOTAL ||
                                static_cast<std::size_t>(indicator) >= capacity * sizeof(SQLWCHAR)
                            ? capacity
                            : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    value.append(reinterpret_cast<const char16_t*>(buffer), units);
    if (rc == SQL_SUCCESS) break;
  }
  return Variant(text::toUtf8(value));
}

void OdbcRows::fail() const { throw diagnosticError(err::StatementRejected, statement_, secrets_); }

void drainResults(const Handle& statement, const std::vector<std::string>& secrets) {
  for (;;) {
    SQLRETURN rc = SQLMoreResults(statement.get());
    if (rc == SQL_NO_DATA) return;
    if (!succeeded(rc)) throw diagnosticError(err::StatementRejected, statement, secrets);
  }
}

}  // namespace orvane::db::odbc
