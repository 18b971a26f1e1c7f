#include <cstdio>
#include <optional>
#include <string>

#include "db/dialect.hpp"
#include "db/dialects/odbc_call.hpp"
#include "db/gateway.hpp"
#include "db/identifier.hpp"
#include "orvane/variant.hpp"

namespace orvane::db {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void skipSpaces(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && isSpace(text[pos])) ++pos;
}

// Consumes `word` and the spaces after it when the text has it at pos as a whole word.
bool acceptWord(std::string_view text, std::size_t& pos, std::string_view word) {
  if (!startsWithIdentifier(text.substr(pos), word)) return false;
  std::size_t end = pos + word.size();
  if (end < text.size() && !isSpace(text[end])) return false;
  pos = end;
  skipSpaces(text, pos);
  return true;
}

// One part of a table name: bare, or quoted with "", [] or `` as SQLite reads them.
std::optional<std::string> namePart(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  char open = text[pos];
  char close = open == '[' ? ']' : open;
  if (open == '"' || open == '`' || open == '[') {
    std::string name;
    for (++pos; pos < text.size(); ++pos) {
      if (text[pos] != close) {
        name += text[pos];
      } else if (close != ']' && pos + 1 < text.size() && text[pos + 1] == close) {
        name += close;
        ++pos;
      } else {
        ++pos;
        return name;
      }
    }
    return std::nullopt;
  }
  std::size_t start = pos;
  while (pos < text.size() && !isSpace(text[pos]) && text[pos] != '(' && text[pos] != '.' &&
         text[pos] != ';') {
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return std::string(text.substr(start, pos - start));
}

struct InsertTarget {
  std::string schema = "main";
  std::string table;
};

// The table an "INSERT [OR action] INTO" or "REPLACE INTO" statement writes to.
std::optional<InsertTarget> insertTarget(std::string_view statement) {
  std::size_t pos = 0;
  skipSpaces(statement, pos);
  if (acceptWord(statement, pos, "INSERT")) {
    if (acceptWord(statement, pos, "OR") && !namePart(statement, pos)) return std::nullopt;
    skipSpaces(statement, pos);
  } else if (!acceptWord(statement, pos, "REPLACE")) {
    return std::nullopt;
  }
  if (!acceptWord(statement, pos, "INTO")) return std::nullopt;
  auto first = namePart(statement, pos);
  if (!first) return std::nullopt;
  if (pos < statement.size() && statement[pos] == '.') {
    ++pos;
    auto second = namePart(statement, pos);
    if (!second) return std::nullopt;
    return InsertTarget{*first, *second};
  }
  return InsertTarget{"main", *first};
}

// Dates are kept as local-time text, so the current time is local too.
class SqliteDialect final : public Dialect {
 public:
  std::string_view name() const override { return "sqlite"; }

  std::string now(std::string_view) const override { return "datetime('now','localtime')"; }

  // isNull is a keyword in SQLite, so no function could stand in under that name.
  std::string isNull(std::string_view arguments) const override {
    return "ifnull(" + std::string(arguments) + ")";
  }

  std::string date106(std::string_view expression) const override {
    std::string e(expression);
    return "(strftime('%d ', " + e + ") || substr('JanFebMarAprMayJunJulAugSepOctNovDec', " +
           "strftime('%m', " + e + ") * 3 - 2, 3) || strftime(' %Y', " + e + "))";
  }

  std::string_view concat() const override { return "||"; }

  std::string_view batchSeparator() const override { return ";\r\n"; }

  // last_insert_rowid() is the new key only for a rowid table whose key is its INTEGER PRIMARY KEY
  // (a rowid alias: no separate primary-key index), and only when the insert added a row;
  // otherwise it is a stale or meaningless number, so the batch answers Null.
  std::string identityBatch(std::string_view insertStatement) const override {
    std::string batch(insertStatement);
    batch += batchSeparator();
    auto target = insertTarget(insertStatement);
    if (!target) return batch + "SELECT NULL AS IDENT";
    std::string args =
        general::SqlLiteral(target->table) + ", " + general::SqlLiteral(target->schema);
    return batch + "SELECT CASE WHEN changes() > 0" +
           " AND (SELECT count(*) FROM pragma_table_info(" + args + ") WHERE pk > 0) = 1" +
           " AND (SELECT upper(type) FROM pragma_table_info(" + args + ") WHERE pk = 1)" +
           " = 'INTEGER'" + " AND NOT EXISTS (SELECT 1 FROM pragma_index_list(" + args +
           ") WHERE origin = 'pk')" + " THEN last_insert_rowid() END AS IDENT";
  }

  // Stored dates compare as text, so every literal must have the one stored form.
  std::string dateLiteral(std::string_view callerText) const override {
    DateParts p = splitDate(parseDate(callerText));
    char text[32];
    std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
  }

  std::string columnTypeQuery(std::string_view escapedTable,
                              std::string_view escapedColumn) const override {
    return "SELECT CASE t WHEN 'integer' THEN 'int' WHEN 'text' THEN 'varchar'"
           " WHEN 'clob' THEN 'text' WHEN 'date' THEN 'datetime' WHEN 'real' THEN 'float'"
           " WHEN 'double' THEN 'float' WHEN 'double precision' THEN 'float'"
           " WHEN 'boolean' THEN 'bit' WHEN 'blob' THEN 'image' ELSE t END AS data_type"
           " FROM (SELECT lower(trim(substr(type, 1, instr(type || '(', '(') - 1))) AS t"
           " FROM pragma_table_info('" +
           std::string(escapedTable) + "') WHERE name = '" + std::string(escapedColumn) +
           "' COLLATE NOCASE)";
  }

  std::string alias(std::string_view name) const override { return std::string(name); }

  // The backend runs a procedure by name from its own table; this is the text traces show.
  std::string procedureCall(std::string_view name, std::size_t parameterCount,
                            bool returnsValue) const override {
    return odbcProcedureCall(name, parameterCount, returnsValue);
  }
};

}  // namespace

const Dialect& sqliteDialect() {
  static const SqliteDialect dialect;
  return dialect;
}

}  // namespace orvane::db
