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

bool acceptWord(std::string_view text, std::size_t& pos, std::string_view word) {
  if (!startsWithIdentifier(text.substr(pos), word)) return false;
  std::size_t end = pos + word.size();
  if (end < text.size() && !isSpace(text[end])) return false;
  pos = end;
  skipSpaces(text, pos);
  return true;
}

// The table name of an "INSERT INTO" statement exactly as written (schema, quotes and all), for
// the server to resolve as it resolved the statement.
std::optional<std::string_view> insertTable(std::string_view statement) {
  std::size_t pos = 0;
  skipSpaces(statement, pos);
  if (!acceptWord(statement, pos, "INSERT") || !acceptWord(statement, pos, "INTO")) {
    return std::nullopt;
  }
  std::size_t start = pos;
  while (pos < statement.size()) {
    if (statement[pos] == '"') {
      for (++pos; pos < statement.size(); ++pos) {
        if (statement[pos] != '"') continue;
        if (pos + 1 < statement.size() && statement[pos + 1] == '"') {
          ++pos;
        } else {
          break;
        }
      }
      if (pos == statement.size()) return std::nullopt;
      ++pos;
    } else if (isSpace(statement[pos]) || statement[pos] == '(' || statement[pos] == ';') {
      break;
    } else {
      ++pos;
    }
  }
  if (pos == start) return std::nullopt;
  return statement.substr(start, pos - start);
}

std::string_view withoutTrailingSemicolons(std::string_view text) {
  while (!text.empty() && (isSpace(text.back()) || text.back() == ';')) text.remove_suffix(1);
  return text;
}

// Unquoted aliases fold to lower case and text comparisons follow the citext columns, so the
// hooks quote what callers read by name and leave comparisons to the schema.
class PostgresqlDialect final : public Dialect {
 public:
  std::string_view name() const override { return "postgresql"; }

  // Whole seconds, as the embedded database keeps its times, so that a time written and read
  // back compares equal to its text.
  std::string now(std::string_view) const override { return "localtimestamp(0)"; }

  std::string isNull(std::string_view arguments) const override {
    return "coalesce(" + std::string(arguments) + ")";
  }

  // "Mon" is English whatever the server's locale; only "TMMon" would translate it.
  std::string date106(std::string_view expression) const override {
    return "to_char(" + std::string(expression) + ", 'DD Mon YYYY')";
  }

  std::string_view concat() const override { return "||"; }

  std::string_view batchSeparator() const override { return ";\r\n"; }

  // The new row comes back whole, and the identity column is picked out of it by the
  // catalogue; a table with none gives Null, as the SQL Server batch does.
  std::string identityBatch(std::string_view insertStatement) const override {
    std::string_view insert = withoutTrailingSemicolons(insertStatement);
    auto table = insertTable(insert);
    if (!table) return std::string(insert) + ";\r\nSELECT NULL::bigint AS \"IDENT\"";
    std::string name = general::SqlLiteral(*table);
    return "WITH orvane_inserted AS (" + std::string(insert) +
           " RETURNING *) SELECT (to_jsonb(orvane_inserted) ->> (SELECT a.attname::text FROM "
           "pg_attribute a WHERE a.attrelid = " +
           name + "::regclass AND a.attnum > 0 AND NOT a.attisdropped AND pg_get_serial_sequence(" +
           name + ", a.attname) IS NOT NULL ORDER BY a.attnum LIMIT 1))::bigint AS \"IDENT\" " +
           "FROM orvane_inserted";
  }

  std::string dateLiteral(std::string_view callerText) const override {
    DateParts p = splitDate(parseDate(callerText));
    char text[32];
    std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
  }

  // The sites' server matches catalogue names without regard to letter case.
  std::string columnTypeQuery(std::string_view escapedTable,
                              std::string_view escapedColumn) const override {
    return "SELECT CASE udt_name::text WHEN 'int4' THEN 'int' WHEN 'int2' THEN 'smallint'"
           " WHEN 'int8' THEN 'bigint' WHEN 'citext' THEN 'varchar' WHEN 'text' THEN 'varchar'"
           " WHEN 'varchar' THEN 'varchar' WHEN 'bpchar' THEN 'char'"
           " WHEN 'timestamp' THEN 'datetime' WHEN 'timestamptz' THEN 'datetime'"
           " WHEN 'date' THEN 'datetime' WHEN 'numeric' THEN 'numeric' WHEN 'float8' THEN 'float'"
           " WHEN 'float4' THEN 'real' WHEN 'bool' THEN 'bit' WHEN 'bytea' THEN 'image'"
           " ELSE udt_name::text END AS data_type FROM information_schema.columns"
           " WHERE table_schema = current_schema() AND lower(table_name) = lower('" +
           std::string(escapedTable) + "') AND lower(column_name) = lower('" +
           std::string(escapedColumn) + "')";
  }

  std::string alias(std::string_view name) const override {
    std::string text = "\"";
    for (char c : name) {
      text += c;
      if (c == '"') text += '"';
    }
    return text + "\"";
  }

  // The driver turns the call escape into SELECT * FROM f(...), or SELECT f(...) with the
  // return-value marker bound to the result.
  std::string procedureCall(std::string_view name, std::size_t parameterCount,
                            bool returnsValue) const override {
    return odbcProcedureCall(name, parameterCount, returnsValue);
  }
};

}  // namespace

const Dialect& postgresqlDialect() {
  static const PostgresqlDialect dialect;
  return dialect;
}

}  // namespace orvane::db
