/*
 * Turns an executed statement into rows that are read forward one at a time. Construction skips to
 * the first result with columns, makes sure those columns are described, and fetches the first
 * row; next() then repeats the fetch. Each fetch converts the whole row into values_ according to
 * the column kinds, so field() only copies from memory and makes no driver call. The column list
 * lives in the leased statement, where a later run of the same text can find it. Driver failures
 * end in fail(), which keeps the statement from being reused.
 */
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

OdbcRows::OdbcRows(StatementLease statement, const std::vector<std::string>& secrets,
                   std::shared_ptr<const void> keepAlive)
    : statement_(std::move(statement)), secrets_(&secrets), keepAlive_(std::move(keepAlive)) {
  SQLSMALLINT count = 0;
  // A result without columns is a row count, as from the INSERT in "INSERT ...; SELECT ...", and
  // is stepped over. If no result has columns, the constructor returns with columns_ null and eof_
  // true, which reads as zero fields and no rows.
  for (;;) {
    if (!succeeded(SQLNumResultCols(statement_->get(), &count))) fail();
    if (count > 0) break;
    SQLRETURN rc = SQLMoreResults(statement_->get());
    if (rc == SQL_NO_DATA) return;
    if (!succeeded(rc)) fail();
  }
  // Asking the driver again is cheap; the count guards against a text whose columns changed
  // (a table altered) since it was described.
  if (!statement_->columns || statement_->columns->size() != static_cast<std::size_t>(count)) {
    describe(count);
  }
  // Points into the Statement that the lease owns on the heap, so it stays valid for as long as
  // this object holds the lease.
  columns_ = &*statement_->columns;
  fetch();
}

void OdbcRows::describe(SQLSMALLINT count) {
  SQLHSTMT s = statement_->get();
  std::vector<Column> columns;
  columns.reserve(static_cast<std::size_t>(count));
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    SQLWCHAR name[256];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    if (!succeeded(SQLDescribeColW(s, i, name, static_cast<SQLSMALLINT>(std::size(name)),
                                   &nameLength, &type, &size, &digits, &nullable))) {
      fail();
    }
    ColumnKind kind = ColumnKind::Text;
    switch (type) {
      case SQL_BIT:
        kind = ColumnKind::Boolean;
        break;
      case SQL_TINYINT:
      case SQL_SMALLINT:
      case SQL_INTEGER:
      case SQL_BIGINT:
        kind = ColumnKind::Integer;
        break;
      case SQL_DECIMAL:
      case SQL_NUMERIC:
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE:
        kind = ColumnKind::Number;
        break;
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATETIME:
        kind = ColumnKind::Timestamp;
        break;
      case SQL_TYPE_DATE:
        kind = ColumnKind::Date;
        break;
      case SQL_TYPE_TIME:
        kind = ColumnKind::Time;
        break;
      default:
        break;
    }
    // The PostgreSQL driver reports boolean columns as text "1"/"0" unless told otherwise.
    if (isTextType(type)) {
      SQLWCHAR typeName[64] = {};
      SQLSMALLINT typeNameLength = 0;
      // This call measures its buffer and the returned length in bytes, unlike SQLDescribeColW,
      // which counts characters; "bool" comes back as 8 bytes, hence 4 units. If the type name
      // can't be had, the column stays Text.
      if (succeeded(SQLColAttributeW(s, i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName,
                                     &typeNameLength, nullptr)) &&
          narrow(typeName, std::min<std::size_t>(typeNameLength / sizeof(SQLWCHAR),
                                                 std::size(typeName) - 1)) == "bool") {
        kind = ColumnKind::Boolean;
      }
    }
    std::size_t used = std::min<std::size_t>(nameLength, std::size(name) - 1);
    columns.push_back({narrow(name, used), kind});
  }
  // Stored only once every column is described, so a failure midway leaves no partial list on the
  // statement.
  statement_->columns = std::move(columns);
}

void OdbcRows::fetch() {
  SQLRETURN rc = SQLFetch(statement_->get());
  if (rc == SQL_NO_DATA) {
    eof_ = true;
    values_.clear();
    return;
  }
  if (!succeeded(rc)) fail();
  eof_ = false;
  values_.clear();
  values_.reserve(columns_->size());
  // Columns are read in ascending order, once each, because ODBC drivers need not support
  // SQLGetData in any other order. Column numbers start at 1, the vector's at 0.
  for (std::size_t i = 0; i < columns_->size(); ++i) {
    values_.push_back(read(static_cast<SQLUSMALLINT>(i + 1), (*columns_)[i].kind));
  }
}

void OdbcRows::next() {
  if (eof_) throw err::standard(err::NoCurrentRecord);
  fetch();
}

std::string OdbcRows::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  return (*columns_)[static_cast<std::size_t>(index)].name;
}

Variant OdbcRows::field(int index) const {
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  // At the end values_ is empty, so this test must come before the indexing; fieldName() needs no
  // row and still works there.
  if (eof_) throw err::standard(err::NoCurrentRecord);
  return values_[static_cast<std::size_t>(index)];
}

Variant OdbcRows::read(SQLUSMALLINT position, ColumnKind kind) {
  SQLHSTMT s = statement_->get();
  SQLLEN indicator = 0;
  // Gives false for NULL, which makes the caller break out of the switch to the shared Null
  // return. The return code is tested first, since the indicator means nothing after a failed
  // call.
  auto got = [&](SQLRETURN rc) {
    if (!succeeded(rc)) fail();
    return indicator != SQL_NULL_DATA;
  };
  char text[40];
  switch (kind) {
    case ColumnKind::Integer: {
      std::int64_t value = 0;
      if (!got(SQLGetData(s, position, SQL_C_SBIGINT, &value, 0, &indicator))) break;
      // Fetched as 64 bits so the range can be tested before narrowing: 2147483647 stays an
      // integer, 2147483648 becomes a Double.
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return Variant(static_cast<double>(value));
      }
      return Variant(static_cast<std::int32_t>(value));
    }
    case ColumnKind::Number: {
      double value = 0;
      if (!got(SQLGetData(s, position, SQL_C_DOUBLE, &value, 0, &indicator))) break;
      return Variant(value);
    }
    case ColumnKind::Boolean: {
      unsigned char value = 0;
      if (!got(SQLGetData(s, position, SQL_C_BIT, &value, 0, &indicator))) break;
      return Variant(value != 0);
    }
    case ColumnKind::Timestamp: {
      SQL_TIMESTAMP_STRUCT t{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator))) break;
      // Fractions of a second are left out: 07:08:09.5 reads as "07:08:09".
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                    t.hour, t.minute, t.second);
      return Variant(std::string(text));
    }
    case ColumnKind::Date: {
      SQL_DATE_STRUCT d{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_DATE, &d, sizeof d, &indicator))) break;
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", d.year, d.month, d.day);
      return Variant(std::string(text));
    }
    case ColumnKind::Time: {
      SQL_TIME_STRUCT t{};
      if (!got(SQLGetData(s, position, SQL_C_TYPE_TIME, &t, sizeof t, &indicator))) break;
      std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.hour, t.minute, t.second);
      return Variant(std::string(text));
    }
    case ColumnKind::Text:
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
        SQLGetData(statement_->get(), position, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) fail();
    // SQL_NULL_DATA is negative, so it must be caught before the indicator is cast to an unsigned
    // size below. An empty text has indicator 0 and yields an empty string, not Null.
    if (indicator == SQL_NULL_DATA) return Variant::null();
    std::size_t capacity = std::size(buffer) - 1;
    // The indicator counts the bytes that were left before this call, not those delivered, so
    // anything at or above 2046 means a full buffer of 1023 units. A text of 2500 units reports
    // 5000, 2954 and 908 bytes, and gives pieces of 1023, 1023 and 454 units. SQL_NO_TOTAL means
    // the driver doesn't know the remainder, which also implies a full buffer.
    std::size_t units = indicator == SQL_NO_TOTAL ||
                                static_cast<std::size_t>(indicator) >= capacity * sizeof(SQLWCHAR)
                            ? capacity
                            : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    // Pieces are joined as UTF-16 and converted once at the end, since a surrogate pair may be
    // split between two of them.
    value.append(reinterpret_cast<const char16_t*>(buffer), units);
    if (rc == SQL_SUCCESS) break;
  }
  return Variant(text::toUtf8(value));
}

void OdbcRows::fail() {
  // Discarding only cuts the tie to the cache; the handle stays open until the lease ends, so its
  // diagnostics can still be read on the next line.
  statement_.discard();
  throw diagnosticError(err::StatementRejected, statement_->handle(), *secrets_);
}

}  // namespace orvane::db::odbc
