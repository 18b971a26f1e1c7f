#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/text_keyed_cache.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::db::sqlite {

// The prepared statements of one statement text, which may hold several statements. They are
// prepared one at a time as the batch runs, because a later statement may name a table that an
// earlier one creates.
class Batch {
 public:
  Batch(sqlite3* db, std::string text);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  const std::string& text() const { return text_; }
  // The hash of text(), kept by the statement cache (0 until it has worked it out).
  std::size_t textHash = 0;

  // The statement at position i (empty statements skipped), prepared on first use; nullptr past
  // the last. Fails with -2147217900 when the text there does not prepare.
  sqlite3_stmt* statement(std::size_t i);

  // Whether the text holds more than one statement; prepares the first one.
  bool holdsSeveral();

  // Makes every statement ready to run again, with no values bound.
  void rewind();

 private:
  sqlite3* db_;
  std::string text_;
  std::vector<sqlite3_stmt*> statements_;
  std::size_t tail_ = 0;
  bool complete_ = false;
};

// The prepared batches of one connection, keyed by statement text, the least recently used
// dropped beyond `capacity`. A batch that is lent out is not in the cache, so a text run again
// while its rows are still being read gets a batch of its own.
class StatementCache {
 public:
  StatementCache(sqlite3* db, std::size_t capacity) : db_(db), idle_(capacity) {}

  // The idle batch of that text, or a new one.
  std::unique_ptr<Batch> take(std::string_view text);
  // The idle batch of that text; nullptr when none is idle.
  std::unique_ptr<Batch> takeIdle(std::string_view text) { return idle_.take(text); }
  // Takes a batch back, rewound, for the next use of its text.
  void give(std::unique_ptr<Batch> batch);
  // Whether a batch of that text is idle in the cache.
  bool holds(std::string_view text) const { return idle_.contains(text); }
  // How many batches are idle in the cache.
  std::size_t size() const { return idle_.size(); }
  // Finalizes every idle batch.
  void clear() { idle_.clear(); }

 private:
  sqlite3* db_;
  TextKeyedCache<Batch> idle_;
};

// A batch lent by a cache for as long as its statements run or its rows are read.
class BatchLease {
 public:
  BatchLease(StatementCache& cache, std::string_view text)
      : cache_(&cache), batch_(cache.take(text)) {}
  // A lease of a batch already taken from `cache`.
  BatchLease(StatementCache& cache, std::unique_ptr<Batch> batch)
      : cache_(&cache), batch_(std::move(batch)) {}
  BatchLease(BatchLease&&) noexcept = default;
  BatchLease& operator=(BatchLease&&) = delete;
  ~BatchLease() {
    if (batch_) cache_->give(std::move(batch_));
  }
  Batch& operator*() const { return *batch_; }
  Batch* operator->() const { return batch_.get(); }

 private:
  StatementCache* cache_;
  std::unique_ptr<Batch> batch_;
};

}  // namespace orvane::db::sqlite
