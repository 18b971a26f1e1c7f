/*
 * Runs SQL through the records library and turns each result row into text found by column name.
 * selectRows does the conversion, lower-casing the names and writing Null as empty text; selectRow
 * builds on it, and Record's lookups rely on those lower-cased names.
 */
#include "web/database.hpp"

#include <stdexcept>

namespace orvane::web {

// The match is exact, so `column` must be given in lower case; of two equal names the first wins.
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
    // Text left over after the digits makes it no number: "12" gives 12, but "12a" uses 2 of 3
    // characters and gives 0.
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

std::vector<Record> selectRows(const std::string& connectionString, const std::string& sql,
                               const std::vector<Variant>& values) {
  const records::Rows rows = records::query(connectionString, sql, values);
  std::vector<std::string> names;
  names.reserve(rows.columns().size());
  for (const std::string& name : rows.columns()) names.push_back(lowerCase(name));
  std::vector<Record> result;
  result.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::string> values;
    values.reserve(names.size());
    for (const Variant& value : rows.row(r)) {
      // From here on Null and empty text cannot be told apart.
      values.push_back(value.isNull() ? std::string() : value.toString());
    }
    result.emplace_back(names, std::move(values));
  }
  return result;
}

std::optional<Record> selectRow(const std::string& connectionString, const std::string& sql,
                                const std::vector<Variant>& values) {
  // The whole result is read before one row is kept, so a limit belongs in the SQL.
  std::vector<Record> rows = selectRows(connectionString, sql, values);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void executeStatement(const std::string& connectionString, const std::string& sql,
                      const std::vector<Variant>& values) {
  records::execute(connectionString, sql, values);
}

}  // namespace orvane::web
