/*
 * Runs SQL over pooled connections and gives the rows back as Records of text. Each call borrows a
 * connection for itself, so nothing here ties two statements to the same one. SqlPieces supplies
 * the fragments of SQL that differ between database dialects.
 */
#include "web/database.hpp"

#include <stdexcept>

#include "db/pool.hpp"

namespace orvane::web {

// The match is exact and selectRows stores names in lower case, so "Title" throws even when the
// query has such a column.
const std::string& Record::operator[](std::string_view column) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == column) return values_[i];
  }
  throw std::logic_error("the query gave no column " + std::string(column));
}

std::int32_t Record::number(std::string_view column) const {
  const std::string& text = (*this)[column];
  try {
    std::size_t used = 0;
    const long long value = std::stoll(text, &used);
    // Text with anything after the digits counts as 0: for "12.5" stoll stops at the point, with
    // used 2 against a size of 4. Empty text, as a NULL gives, makes stoll throw and is 0 too.
    return used == text.size() ? static_cast<std::int32_t>(value) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<Record> selectRows(const std::string& connectionString, const std::string& sql) {
  db::PooledConnection connection = db::borrow(connectionString);
  // Declared after the connection, so the rows are destroyed before it is given up.
  const std::unique_ptr<db::Rows> rows = connection->query(sql);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(rows->fieldCount()));
  for (int i = 0; i < rows->fieldCount(); ++i) names.push_back(lowerCase(rows->fieldName(i)));
  std::vector<Record> records;
  for (; !rows->eof(); rows->next()) {
    std::vector<std::string> values;
    for (int i = 0; i < rows->fieldCount(); ++i) {
      const Variant value = rows->field(i);
      values.push_back(value.isNull() ? std::string() : value.toString());
    }
    records.emplace_back(names, std::move(values));
  }
  return records;
}

std::optional<Record> selectRow(const std::string& connectionString, const std::string& sql) {
  std::vector<Record> rows = selectRows(connectionString, sql);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void executeStatement(const std::string& connectionString, const std::string& sql) {
  db::PooledConnection connection = db::borrow(connectionString);
  connection->execute(sql);
}

SqlPieces::SqlPieces(const std::string& connectionString)
    : dialect_(&db::borrow(connectionString)->dialect()) {}

std::string SqlPieces::now() const { return dialect_->now(); }

std::string SqlPieces::date(std::string_view expression) const {
  return "COALESCE(" + dialect_->date106(expression) + ", '')";
}

std::string SqlPieces::page(int skip, int count) const {
  // SQL Server accepts OFFSET only after an ORDER BY, so the query this is added to needs one.
  // Elsewhere, skip 20 and count 10 give " LIMIT 10 OFFSET 20".
  if (dialect_->name() == "sqlserver") {
    return " OFFSET " + std::to_string(skip) + " ROWS FETCH NEXT " + std::to_string(count) +
           " ROWS ONLY";
  }
  return " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(skip);
}

}  // namespace orvane::web
