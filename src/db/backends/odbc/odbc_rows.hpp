#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/backends/odbc/odbc_handle.hpp"

namespace orvane::db::odbc {

// The rows of an executed statement, read forward only. Integers read as Long (Double past 32
// bits), other numbers as Double, bit and boolean columns as Boolean, timestamps as the text
// "yyyy-mm-dd hh:mm:ss" (dates "yyyy-mm-dd", times "hh:mm:ss") as the embedded database keeps
// them, everything else as UTF-8 text; NULL as Null.
class OdbcRows final : public Rows {
 public:
  // Takes over an executed statement and moves to the first row of its first result that has
  // columns, passing over the row counts of statements before it. `keepAlive` holds whatever the
  // statement's bound parameters point into. Failures are -2147217900 with the driver's message.
  OdbcRows(Handle statement, const std::vector<std::string>& secrets,
           std::shared_ptr<const void> keepAlive = nullptr);

  // As Rows: each row's columns are read once, when next() moves to it, so fields can be read
  // in any order and any number of times.
  bool eof() const override { return eof_; }
  void next() override;
  int fieldCount() const override { return static_cast<int>(columns_.size()); }
  std::string fieldName(int index) const override;
  Variant field(int index) const override;

 private:
  enum class Kind { Integer, Number, Boolean, Timestamp, Date, Time, Text };
  struct Column {
    std::string name;
    Kind kind;
  };

  void describe();
  void fetch();
  Variant read(SQLUSMALLINT position, Kind kind);
  Variant readText(SQLUSMALLINT position);
  [[noreturn]] void fail() const;

  Handle statement_;
  std::vector<std::string> secrets_;
  std::shared_ptr<const void> keepAlive_;
  std::vector<Column> columns_;
  std::vector<Variant> values_;
  bool eof_ = true;
};

// Runs SQLMoreResults until the statement has no results left, so that failures of later
// statements of a batch surface; they fail with -2147217900.
void drainResults(const Handle& statement, const std::vector<std::string>& secrets);

}  // namespace orvane::db::odbc
