#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/backends/odbc/odbc_handle.hpp"
#include "db/backends/odbc/odbc_statement.hpp"

namespace orvane::db::odbc {

// The rows of an executed statement, read forward only. Integers read as Long (Double past 32
// bits), other numbers as Double, bit and boolean columns as Boolean, timestamps as the text
// "yyyy-mm-dd hh:mm:ss" (dates "yyyy-mm-dd", times "hh:mm:ss") as the embedded database keeps
// them, everything else as UTF-8 text; NULL as Null.
class OdbcRows final : public Rows {
 public:
  // Takes over an executed statement and moves to the first row of its first result that has
  // columns, passing over the row counts of statements before it. The columns are described
  // unless the statement knows them from an earlier run. `keepAlive` holds whatever the
  // statement's bound parameters point into; `secrets` belong to the connection, which outlives
  // its rows. Failures are -2147217900 with the driver's message.
  OdbcRows(StatementLease statement, const std::vector<std::string>& secrets,
           std::shared_ptr<const void> keepAlive = nullptr);

  // As Rows: each row's columns are read once, when next() moves to it, so fields can be read
  // in any order and any number of times.
  bool eof() const override { return eof_; }
  void next() override;
  int fieldCount() const override {
    return columns_ == nullptr ? 0 : static_cast<int>(columns_->size());
  }
  std::string fieldName(int index) const override;
  Variant field(int index) const override;

 private:
  void describe(SQLSMALLINT count);
  void fetch();
  Variant read(SQLUSMALLINT position, ColumnKind kind);
  Variant readText(SQLUSMALLINT position);
  // Fails with the statement's diagnostics; the statement is freed rather than run again.
  [[noreturn]] void fail();

  StatementLease statement_;
  const std::vector<std::string>* secrets_;
  std::shared_ptr<const void> keepAlive_;
  // The statement's columns; none for a statement without a result that has columns.
  const std::vector<Column>* columns_ = nullptr;
  std::vector<Variant> values_;
  bool eof_ = true;
};

}  // namespace orvane::db::odbc
