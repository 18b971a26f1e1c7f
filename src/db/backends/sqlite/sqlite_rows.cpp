#include "db/backends/sqlite/sqlite_rows.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "db/backends/sqlite/sqlite_error.hpp"

namespace orvane::db::sqlite {

namespace {

// The room of ended row sets of this thread, ready for the next ones. A form runs a few queries
// one after another; rows read while another set is open take room of their own.
struct SpareRoom {
  static constexpr std::size_t kKept = 4;
  void* rooms[kKept] = {};
  std::size_t count = 0;
  // Set as the thread ends: a row set destroyed later gives its room straight back.
  bool closed = false;
  ~SpareRoom() {
    for (std::size_t i = 0; i < count; ++i) ::operator delete(rooms[i]);
    count = 0;
    closed = true;
  }
};

SpareRoom& spareRoom() {
  thread_local SpareRoom spare;
  return spare;
}

}  // namespace

void* SqliteRows::operator new(std::size_t size) {
  SpareRoom& spare = spareRoom();
  if (size == sizeof(SqliteRows) && spare.count > 0) return spare.rooms[--spare.count];
  return ::operator new(size);
}

void SqliteRows::operator delete(void* room, std::size_t size) noexcept {
  SpareRoom& spare = spareRoom();
  if (size == sizeof(SqliteRows) && !spare.closed && spare.count < SpareRoom::kKept) {
    spare.rooms[spare.count++] = room;
    return;
  }
  ::operator delete(room);
}

SqliteRows::SqliteRows(BatchLease lease, sqlite3_stmt* statement, int firstStep)
    : lease_(std::move(lease)),
      statement_(statement),
      columns_(statement == nullptr ? 0 : sqlite3_column_count(statement)),
      eof_(firstStep != SQLITE_ROW) {}

void SqliteRows::next() {
  if (eof_) throw err::standard(err::NoCurrentRecord);
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return;
  // Set before the error check, so a failed step also ends the rows; another next() then throws
  // instead of stepping the statement again, which could restart it.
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
      // 2147483647 stays a Long, while 2147483648 becomes the Double 2147483648.0.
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
      // Asked after sqlite3_column_text, so it counts the bytes of the UTF-8 form; the explicit
      // length keeps text with an embedded NUL whole.
      int size = sqlite3_column_bytes(statement_, index);
      if (size == 0) return Variant(std::string());
      return Variant(
          std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
    }
  }
}

std::optional<std::string_view> SqliteRows::heldText(int index) const {
  if (eof_ || index < 0 || index >= fieldCount()) return std::nullopt;
  // One look-up of the column, then its value read directly: a page reads a few hundred cells.
  // The value stays on this thread and is read before the row set moves on.
  sqlite3_value* const value = sqlite3_column_value(statement_, index);
  if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
  const unsigned char* text = sqlite3_value_text(value);
  const int size = sqlite3_value_bytes(value);
  if (text == nullptr || size == 0) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::optional<std::int32_t> SqliteRows::heldLong(int index) const {
  if (eof_ || index < 0 || index >= fieldCount()) return std::nullopt;
  sqlite3_value* const value = sqlite3_column_value(statement_, index);
  if (sqlite3_value_type(value) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 number = sqlite3_value_int64(value);
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace orvane::db::sqlite
