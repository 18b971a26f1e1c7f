#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/backends/odbc/odbc_handle.hpp"
#include "db/text_keyed_cache.hpp"

namespace orvane::db::odbc {

// How the values of a column are read.
enum class ColumnKind { Integer, Number, Boolean, Timestamp, Date, Time, Text };

struct Column {
  std::string name;
  ColumnKind kind;
};

// One statement handle of a connection and what is known of its text: whether it has run on the
// handle, whether it is prepared there, and the columns of the rows it gives, described the first
// time it ran (the same text gives the same columns for as long as the connection keeps it).
class Statement {
 public:
  Statement(std::string text, Handle handle) : text_(std::move(text)), handle_(std::move(handle)) {}

  const std::string& text() const { return text_; }
  const Handle& handle() const { return handle_; }
  SQLHSTMT get() const { return handle_.get(); }

  bool ranBefore = false;
  bool prepared = false;
  // The hash of text(), kept by the statement cache (0 until it has worked it out).
  std::size_t textHash = 0;
  std::optional<std::vector<Column>> columns;

 private:
  std::string text_;
  Handle handle_;
};

// The statements a connection keeps, by text.
using StatementCache = TextKeyedCache<Statement>;

// A statement lent for as long as it runs or its rows are read. At its end the cursor is closed,
// the parameters unbound, and the statement goes back to the cache it came from; one without a
// cache, or one whose run failed, is freed instead, so that no statement of doubtful state is run
// again.
class StatementLease {
 public:
  StatementLease(std::unique_ptr<Statement> statement, StatementCache* home)
      : statement_(std::move(statement)), home_(home) {}
  StatementLease(StatementLease&& other) noexcept
      : statement_(std::move(other.statement_)), home_(std::exchange(other.home_, nullptr)) {}
  StatementLease& operator=(StatementLease&&) = delete;
  StatementLease(const StatementLease&) = delete;
  StatementLease& operator=(const StatementLease&) = delete;
  ~StatementLease() {
    if (!statement_ || home_ == nullptr) return;
    if (succeeded(SQLFreeStmt(statement_->get(), SQL_CLOSE)) &&
        succeeded(SQLFreeStmt(statement_->get(), SQL_RESET_PARAMS))) {
      home_->give(std::move(statement_));
    }
  }

  Statement& operator*() const { return *statement_; }
  Statement* operator->() const { return statement_.get(); }
  // Frees the statement at the lease's end rather than keeping it.
  void discard() { home_ = nullptr; }

 private:
  std::unique_ptr<Statement> statement_;
  StatementCache* home_;
};

}  // namespace orvane::db::odbc
