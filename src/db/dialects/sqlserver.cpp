/*
 * Builds the SQL text that SQL Server expects for the operations whose spelling differs between
 * servers. The hooks keep no state and send nothing; they return strings for a caller to run,
 * except splitScript, which cuts a script with splitBatches, and procedureCall, which defers to
 * the shared ODBC form. Names and expressions are pasted in as given.
 */
#include <string>

#include "db/dialect.hpp"
#include "db/dialects/odbc_call.hpp"
#include "db/sql_text.hpp"

namespace orvane::db {

namespace {

// The classes' statements were written for this server, so every hook gives their text unchanged.
class SqlServerDialect final : public Dialect {
 public:
  // The schema loader looks for its numbered files under this name plus "/", so it has to match
  // the folder; with no such file applySchema throws.
  std::string_view name() const override { return "sqlserver"; }

  std::string now(std::string_view sqlServerSpelling) const override {
    return std::string(sqlServerSpelling);
  }

  std::string isNull(std::string_view arguments) const override {
    return "isNull(" + std::string(arguments) + ")";
  }

  std::string date106(std::string_view expression) const override {
    return "convert(varchar, " + std::string(expression) + ", 106)";
  }

  std::string_view concat() const override { return "+"; }

  std::string_view batchSeparator() const override { return "\r\n"; }

  std::vector<std::string> splitScript(std::string_view script) const override {
    return splitBatches(script);
  }

  // NOCOUNT suppresses the insert's row count, so the SELECT is the result that identityOf reads,
  // by the name IDENT. SCOPE_IDENTITY ignores identities made by triggers in their own scope.
  std::string identityBatch(std::string_view insertStatement) const override {
    return "SET NOCOUNT ON\r\n" + std::string(insertStatement) +
           "\r\nSELECT SCOPE_IDENTITY() as IDENT";
  }

  // The server reads the text itself; the sites have always sent it as it came.
  std::string dateLiteral(std::string_view callerText) const override {
    return general::SqlLiteral(callerText);
  }

  // Both names land between single quotes unchanged, so the caller must have doubled any quote in
  // them.
  std::string columnTypeQuery(std::string_view escapedTable,
                              std::string_view escapedColumn) const override {
    return "SELECT data_type FROM information_schema.columns WHERE table_name = '" +
           std::string(escapedTable) + "' AND column_name = '" + std::string(escapedColumn) + "'";
  }

  std::string alias(std::string_view name) const override { return std::string(name); }

  std::string procedureCall(std::string_view name, std::size_t parameterCount,
                            bool returnsValue) const override {
    return odbcProcedureCall(name, parameterCount, returnsValue);
  }

  std::string beginTransaction() const override { return "BEGIN TRANSACTION"; }

  // HOLDLOCK keeps the key range locked when the row does not exist yet.
  std::string lockRow(std::string_view table, std::string_view keyColumn,
                      long long key) const override {
    // UPDLOCK lasts until the transaction ends, so this needs an open one to hold anything past
    // the statement.
    return "SELECT " + std::string(keyColumn) + " FROM " + std::string(table) +
           " WITH (UPDLOCK, HOLDLOCK) WHERE " + std::string(keyColumn) + " = " +
           std::to_string(key);
  }
};

}  // namespace

const Dialect& sqlServerDialect() {
  static const SqlServerDialect dialect;
  return dialect;
}

}  // namespace orvane::db
