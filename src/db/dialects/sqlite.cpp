#include <string>

#include "db/dialect.hpp"
#include "db/dialects/odbc_call.hpp"
#include "db/sql_text.hpp"

namespace orvane::db {

namespace {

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

  std::vector<std::string> splitScript(std::string_view script) const override {
    return splitStatements(script);
  }

  // last_insert_rowid() is the new key only for a rowid table whose key is its INTEGER PRIMARY KEY
  // (a rowid alias: no separate primary-key index), and only when the insert added a row;
  // otherwise it is a stale or meaningless number, so the batch answers Null.
  std::string identityBatch(std::string_view insertStatement) const override {
    std::string batch(insertStatement);
    batch += batchSeparator();
    auto target = insertTarget(insertStatement);
    if (!target) return batch + "SELECT NULL AS IDENT";
    std::string args = general::SqlLiteral(target->table) + ", " +
                       general::SqlLiteral(target->schema.value_or("main"));
    return batch + "SELECT CASE WHEN changes() > 0" +
           " AND (SELECT count(*) FROM pragma_table_info(" + args + ") WHERE pk > 0) = 1" +
           " AND (SELECT upper(type) FROM pragma_table_info(" + args + ") WHERE pk = 1)" +
           " = 'INTEGER'" + " AND NOT EXISTS (SELECT 1 FROM pragma_index_list(" + args +
           ") WHERE origin = 'pk')" + " THEN last_insert_rowid() END AS IDENT";
  }

  // Stored dates compare as text, so every literal must have the one stored form.
  std::string dateLiteral(std::string_view callerText) const override {
    return storedDateLiteral(callerText);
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

  // A deferred begin would let two writers read the same state and then both write; the
  // immediate one makes the second wait (up to the busy timeout) until the first has ended.
  std::string beginTransaction() const override { return "BEGIN IMMEDIATE"; }

  std::string lockRow(std::string_view, std::string_view, long long) const override { return {}; }
};

}  // namespace

const Dialect& sqliteDialect() {
  static const SqliteDialect dialect;
  return dialect;
}

}  // namespace orvane::db
