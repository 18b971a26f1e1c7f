#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/backend.hpp"
#include "db/backends/sqlite/statement_cache.hpp"

namespace orvane::db::sqlite {

// The rows of the last statement of a batch, read as they are stepped. It keeps the batch lent
// from the connection's cache until it is destroyed.
class SqliteRows final : public Rows {
 public:
  // `statement` has been stepped once with result `firstStep`; nullptr for a batch of no
  // statements, which has no columns and no rows.
  SqliteRows(BatchLease lease, sqlite3_stmt* statement, int firstStep);

  bool eof() const override { return eof_; }
  void next() override;
  int fieldCount() const override { return columns_; }
  std::string fieldName(int index) const override;
  // INTEGER as Long when it fits 32 bits, else Double; REAL as Double; TEXT and BLOB as String.
  Variant field(int index) const override;
  // The text of a TEXT value.
  std::optional<std::string_view> heldText(int index) const override;
  // An INTEGER that fits 32 bits.
  std::optional<std::int32_t> heldLong(int index) const override;
  using Rows::field;

  // Every query makes one, so the thread keeps the room of a few ended ones for the next.
  static void* operator new(std::size_t size);
  static void operator delete(void* room, std::size_t size) noexcept;

 private:
  BatchLease lease_;
  sqlite3_stmt* statement_;
  // A statement's columns stay the same on every row; rows are read by position many times over.
  int columns_;
  bool eof_;
};

}  // namespace orvane::db::sqlite
