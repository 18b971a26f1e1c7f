/*
 * Prepares a text's statements lazily and keeps finished batches for reuse. Each prepare starts at
 * tail_, where the previous one stopped, and the batch owns its statements until it is destroyed.
 * A batch leaves the cache while in use and is rewound on return.
 */
#include "db/backends/sqlite/statement_cache.hpp"

#include <sqlite3.h>

#include <utility>

#include "db/backends/sqlite/sqlite_error.hpp"

namespace orvane::db::sqlite {

Batch::Batch(sqlite3* db, std::string text) : db_(db), text_(std::move(text)) {}

Batch::~Batch() {
  for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
}

sqlite3_stmt* Batch::statement(std::size_t i) {
  while (i >= statements_.size() && !complete_) {
    const char* start = text_.data() + tail_;
    const char* end = text_.data() + text_.size();
    const char* tail = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, start, static_cast<int>(end - start), &statement, &tail) !=
        SQLITE_OK) {
      throw statementError(db_);
    }
    tail_ = static_cast<std::size_t>(tail - text_.data());
    // A stretch such as a comment can yield no statement; stopping when the position did not move
    // prevents an endless loop.
    if (statement != nullptr) {
      statements_.push_back(statement);
    } else if (tail == end || tail == start) {
      complete_ = true;
    }
  }
  return i < statements_.size() ? statements_[i] : nullptr;
}

bool Batch::holdsSeveral() {
  if (statement(0) == nullptr) return false;
  if (statements_.size() > 1) return true;
  if (complete_) return false;
  // Looks at the unprepared rest only: "SELECT 1; " gives false, but a trailing comment counts as
  // more.
  return text_.find_first_not_of(" \t\r\n;", tail_) != std::string::npos;
}

void Batch::rewind() {
  for (sqlite3_stmt* statement : statements_) {
    // Resetting ends a half-read SELECT but keeps its bound values, hence the separate clearing.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
}

std::unique_ptr<Batch> StatementCache::take(std::string_view text) {
  if (std::unique_ptr<Batch> idle = idle_.take(text)) return idle;
  return std::make_unique<Batch>(db_, std::string(text));
}

void StatementCache::give(std::unique_ptr<Batch> batch) {
  batch->rewind();
  idle_.give(std::move(batch));
}

}  // namespace orvane::db::sqlite
