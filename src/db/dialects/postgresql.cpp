#include <string>

#include "db/dialect.hpp"
#include "db/dialects/odbc_call.hpp"
#include "db/sql_text.hpp"

namespace orvane::db {

namespace {

std::string_view withoutTrailingSemicolons(std::string_view text) {
  return text.substr(0, text.find_last_not_of(" \t\r\n;") + 1);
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

  std::vector<std::string> splitScript(std::string_view script) const override {
    return splitStatements(script);
  }

  // The new row comes back whole, and the identity column is picked out of it by the
  // catalogue; a table with none gives Null, as the SQL Server batch does.
  std::string identityBatch(std::string_view insertStatement) const override {
    std::string_view insert = withoutTrailingSemicolons(insertStatement);
    auto target = insertTarget(insert);
    if (!target) return std::string(insert) + ";\r\nSELECT NULL::bigint AS \"IDENT\"";
    std::string name = general::SqlLiteral(target->written);
    return "WITH orvane_inserted AS (" + std::string(insert) +
           " RETURNING *) SELECT (to_jsonb(orvane_inserted) ->> (SELECT a.attname::text FROM "
           "pg_attribute a WHERE a.attrelid = " +
           name + "::regclass AND a.attnum > 0 AND NOT a.attisdropped AND pg_get_serial_sequence(" +
           name + ", a.attname) IS NOT NULL ORDER BY a.attnum LIMIT 1))::bigint AS \"IDENT\" " +
           "FROM orvane_inserted";
  }

  std::string dateLiteral(std::string_view callerText) const override {
    return storedDateLiteral(callerText);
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

  std::string beginTransaction() const override { return "BEGIN TRANSACTION"; }

  std::string lockRow(std::string_view table, std::string_view keyColumn,
                      long long key) const override {
    return "SELECT " + std::string(keyColumn) + " FROM " + std::string(table) + " WHERE " +
           std::string(keyColumn) + " = " + std::to_string(key) + " FOR UPDATE";
  }
};

}  // namespace

const Dialect& postgresqlDialect() {
  static const PostgresqlDialect dialect;
  return dialect;
}

}  // namespace orvane::db
