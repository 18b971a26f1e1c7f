/*
 * Checks the functions that read SQL as plain text: which table an insert writes to, whether a
 * statement opens or ends a transaction, whether a name can be written bare, and where a script is
 * cut into units. No database is involved. Each function runs over small samples, including
 * quoted, broken and empty text.
 */
#include "db/sql_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/dialect.hpp"

namespace {

namespace db = orvane::db;

// The identity batches resolve the table the insert named: SQLite by its unquoted parts,
// PostgreSQL by the name as written.
TEST(InsertTarget, FindsTheTableAnInsertWritesTo) {
  struct Case {
    const char* statement;
    // written is the name exactly as it stands in the statement, quotes included, while schema and
    // table have their quotes removed. A missing schema means the name had no such part; a missing
    // table means that no target is expected at all.
    std::optional<std::string> written, schema, table;
  };
  const Case cases[] = {
      {"INSERT INTO location (town) VALUES ('Ely')", "location", std::nullopt, "location"},
      {"  insert\r\ninto\tlocation(town) VALUES (1)", "location", std::nullopt, "location"},
      {"INSERT INTO main.keyed(name) VALUES (1)", "main.keyed", "main", "keyed"},
      {"INSERT INTO public.\"Odd \"\"Name\"\"\" (v) VALUES (1)", "public.\"Odd \"\"Name\"\"\"",
       "public", "Odd \"Name\""},
      {"INSERT INTO [odd name] VALUES (1)", "[odd name]", std::nullopt, "odd name"},
      {"INSERT INTO `t``x`;", "`t``x`", std::nullopt, "t`x"},
      {"INSERT INTO members.public.location (town) VALUES (1)", "members.public.location", "public",
       "location"},
      {"INSERT OR IGNORE INTO keyed (name) VALUES (1)", "keyed", std::nullopt, "keyed"},
      {"REPLACE INTO keyed (name) VALUES (1)", "keyed", std::nullopt, "keyed"},
      {"INSERT INTO \"never closed (v) VALUES (1)", std::nullopt, std::nullopt, std::nullopt},
      {"INSERT INTO main. (v) VALUES (1)", std::nullopt, std::nullopt, std::nullopt},
      {"INSERTED INTO t VALUES (1)", std::nullopt, std::nullopt, std::nullopt},
      {"UPDATE location SET town = 'Ely'", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
  };
  // A doubled quote inside a quoted name stands for one, so "Odd ""Name""" is read as Odd "Name".
  // Of a three-part name the middle part is the schema and the first appears only in written. A
  // quote left open or a dot with nothing after it gives no target instead of half a name.
  for (const Case& c : cases) {
    const std::optional<db::InsertTarget> target = db::insertTarget(c.statement);
    // This has to stop the test on a mismatch, because the lines below dereference both the target
    // and the expected values.
    ASSERT_EQ(target.has_value(), c.table.has_value()) << c.statement;
    if (!target) continue;
    EXPECT_EQ(target->written, *c.written) << c.statement;
    EXPECT_EQ(target->schema, c.schema) << c.statement;
    EXPECT_EQ(target->table, *c.table) << c.statement;
  }
}

// A statement that opens or ends a transaction is sent alone, outside the batch transaction.
TEST(TransactionControl, TellsStatementsThatOpenOrEndATransaction) {
  using db::TransactionControl;
  struct Case {
    const char* sql;
    TransactionControl control;
  };
  const Case cases[] = {
      {"BEGIN", TransactionControl::Begin},
      {"  begin transaction", TransactionControl::Begin},
      {"BEGIN TRAN", TransactionControl::Begin},
      {"BEGIN;", TransactionControl::Begin},
      {"BEGIN ISOLATION LEVEL SERIALIZABLE", TransactionControl::Begin},
      {"START TRANSACTION", TransactionControl::Begin},
      {"COMMIT", TransactionControl::End},
      {"end", TransactionControl::End},
      {"ROLLBACK", TransactionControl::End},
      {"ROLLBACK TO orvane_batch", TransactionControl::None},
      {"BEGIN TRY SELECT 1 END TRY", TransactionControl::None},
      {"SELECT 'BEGIN'", TransactionControl::None},
      {"-- BEGIN\nSELECT 1", TransactionControl::None},
      {"", TransactionControl::None},
  };
  // ROLLBACK TO goes back to a savepoint and leaves the transaction open, and BEGIN TRY opens a
  // T-SQL block, so neither counts. The word has to be the statement's own opening word: inside a
  // string or a comment it is ignored.
  for (const Case& c : cases) EXPECT_EQ(db::transactionControl(c.sql), c.control) << c.sql;
}

TEST(PlainIdentifier, OnlyNamesThatCannotChangeAStatementWrittenBare) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"individual", true}, {"Contact_Ref", true},  {"_x1", true},    {"", false},
      {"1st", false},       {"a b", false},         {"a-b", false},   {"a.b", false},
      {"a'", false},        {"[a]", false},         {"\"a\"", false}, {"a;", false},
      {"a--", false},       {"caf\xc3\xa9", false},
  };
  // A plain name starts with an ASCII letter or underscore and goes on with letters, digits and
  // underscores. The empty name fails, and so does an accented letter, whose UTF-8 bytes lie
  // outside ASCII.
  for (const auto& c : cases) EXPECT_EQ(db::plainIdentifier(c.name), c.plain) << c.name;
}

TEST(SplitScript, EachDialectSendsTheUnitItsServerTakes) {
  // The same text is cut at different places. SQL Server's unit is the batch, ended by GO on its
  // own line, and semicolons stay inside it. The other two cut at semicolons, drop them, and carry
  // GO along as ordinary text. The closing semicolon leaves no empty unit behind.
  const char* script = "SELECT 1;\nSELECT 2\nGO\nSELECT 3;";
  EXPECT_EQ(db::sqlServerDialect().splitScript(script),
            (std::vector<std::string>{"SELECT 1;\nSELECT 2", "SELECT 3;"}));
  for (const db::Dialect* dialect : {&db::sqliteDialect(), &db::postgresqlDialect()}) {
    EXPECT_EQ(dialect->splitScript(script),
              (std::vector<std::string>{"SELECT 1", "SELECT 2\nGO\nSELECT 3"}))
        << dialect->name();
  }
}

}  // namespace
