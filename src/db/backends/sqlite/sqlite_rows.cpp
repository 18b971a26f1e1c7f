#include "db/backends/sqlite/sqlite_rows.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "db/backends/sqlite/sqlite_error.hpp"

namespace orvane::db::sqlite {

SqliteRows::SqliteRows(BatchLease lease, sqlite3_stmt* statement, int firstStep)
    : lease_(std::move(lease)),
      statement_(statement),
      columns_(statement == nullptr ? 0 : sqlite3_column_count(statement)),
      eof_(firstStep != SQLITE_ROW) {}

void SqliteRows::next() {
  if (eof_) throw err::standard(err::NoCurrentRecord);
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return;
  eof_ = true;
  if (rc != SQLITE_DONE) throw statementError(sqlite3_db_handle(statement_));
}

std::string SqliteRows::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  return sqlite3_column_name(statement_, index);
}

Variant SqliteRows::field(int index) const {
  if (eof_) throw err::standard(err::NoCurrentRecord);
  if (index < 0 || index >= fieldCount()) throw err::standard(err::ItemNotFound);
  switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_NULL:
      return Variant::null();
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(statement_, index);
      if (value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max()) {
        return Variant(static_cast<std::int32_t>(value));
      }
      return Variant(static_cast<double>(value));
    }
    case SQLITE_FLOAT:
      return Variant(sqlite3_column_double(statement_, index));
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(statement_, index);
      int size = sqlite3_column_bytes(statement_, index);
      if (size == 0) return Variant(std::string());
      return Variant(std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)));
    }
    default: {
      const unsigned char* text = sqlite3_column_text(statement_, index);
      int size = sqlite3_column_bytes(statement_, index);
      if (size == 0) return Variant(std::string());
      return Variant(
          std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
    }
  }
}

std::optional<std::string_view> SqliteRows::heldText(int index) const {
  if (eof_ || index < 0 || index >= fieldCount() ||
      sqlite3_column_type(statement_, index) != SQLITE_TEXT) {
    return std::nullopt;
  }
  const unsigned char* text = sqlite3_column_text(statement_, index);
  const int size = sqlite3_column_bytes(statement_, index);
  if (text == nullptr || size == 0) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

}  // namespace orvane::db::sqlite
