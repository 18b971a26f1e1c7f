#include "db/sql_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

// A number taken out becomes a bound value of one prepared shape; one left in place must be one
// whose text matters: it names a column, ORDER BY or GROUP BY reads it as a column's position, a
// compound's ORDER BY must match it as written, or it is no plain whole number.
TEST(ComparedNumbers, TakesOutOnlyNumbersWhoseTextNothingReads) {
  struct Case {
    const char* statement;
    std::optional<std::string> shape;
    std::vector<std::int64_t> numbers;
  };
  const Case cases[] = {
      {"SELECT IFNULL(individual_ref,0), IFNULL(organisation_ref,0) FROM email WHERE email_ref= "
       "10001",
       "SELECT IFNULL(individual_ref,0), IFNULL(organisation_ref,0) FROM email WHERE email_ref= ?",
       {10001}},
      {"select x from t where a=1 and b<>2 and c>=3 and d!=4 and e==5 and f<6 and g>7 and h<=08",
       "select x from t where a=? and b<>? and c>=? and d!=? and e==? and f<? and g>? and h<=?",
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"SELECT a FROM t2 JOIN u ON u.k = t2.k AND u.x = 4 WHERE b2 = 3",
       "SELECT a FROM t2 JOIN u ON u.k = t2.k AND u.x = ? WHERE b2 = ?",
       {4, 3}},
      // Among the columns, a number is part of an unnamed column's name.
      {"SELECT a = 5 FROM t", std::nullopt, {}},
      {"SELECT (SELECT max(a) FROM t WHERE b = 5), count(c = 1) FROM u WHERE c = 6",
       "SELECT (SELECT max(a) FROM t WHERE b = 5), count(c = 1) FROM u WHERE c = ?",
       {6}},
      {"SELECT * FROM (SELECT a = 5 FROM t WHERE b = 6) s WHERE c = 7",
       "SELECT * FROM (SELECT a = 5 FROM t WHERE b = ?) s WHERE c = ?",
       {6, 7}},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE (d = 8))",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE (d = ?))",
       {8}},
      {"SELECT a IS NOT DISTINCT FROM b, c = 5 FROM t", std::nullopt, {}},
      // From GROUP BY, ORDER BY, LIMIT or a compound operator on, nothing more.
      {"SELECT a FROM t WHERE b = 1 ORDER BY a = 2, 1",
       "SELECT a FROM t WHERE b = ? ORDER BY a = 2, 1",
       {1}},
      {"SELECT a, count(*) FROM t WHERE b = 1 GROUP BY a HAVING count(*) > 2",
       "SELECT a, count(*) FROM t WHERE b = ? GROUP BY a HAVING count(*) > 2",
       {1}},
      {"SELECT a FROM t WHERE b = 1 UNION SELECT a FROM u WHERE b = 2",
       "SELECT a FROM t WHERE b = ? UNION SELECT a FROM u WHERE b = 2",
       {1}},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u ORDER BY c = 3 LIMIT 1) AND d = 4",
       "SELECT a FROM t WHERE b IN (SELECT c FROM u ORDER BY c = 3 LIMIT 1) AND d = ?",
       {4}},
      // Signed, decimal, hexadecimal, quoted and too long for 64 bits: left as written.
      {"SELECT a FROM t WHERE b = -5 OR c = 5.0 OR d = 1e3 OR e = 0x1F OR f = '5' OR g = 5x OR "
       "h = 1234567890123456789",
       std::nullopt,
       {}},
      {"SELECT a FROM t WHERE [b = 5] = 6 AND \"c = 7\" = 8 AND `d = 9` = 1 AND e = 'x = 2' AND "
       "f = 'it''s = 3'",
       "SELECT a FROM t WHERE [b = 5] = ? AND \"c = 7\" = ? AND `d = 9` = ? AND e = 'x = 2' AND "
       "f = 'it''s = 3'",
       {6, 8, 1}},
      {"SELECT a FROM t -- b = 5\n WHERE /* c = 6 */ d = 7;  ",
       "SELECT a FROM t -- b = 5\n WHERE /* c = 6 */ d = ?;  ",
       {7}},
      {"SELECT a FROM t WHERE é = 5", "SELECT a FROM t WHERE é = ?", {5}},
      {"SELECT a FROM t WHERE b =\n\t5 OR c > 6",
       "SELECT a FROM t WHERE b =\n\t? OR c > ?",
       {5, 6}},
      // Markers of its own, a second statement, an unbalanced text or another kind of statement.
      {"SELECT a FROM t WHERE b = ? AND c = 5", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = :b AND c = 5", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = @b AND c = 5", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = $b AND c = 5", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = 5; DELETE FROM t", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = 5)", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = 'never closed = 5", std::nullopt, {}},
      {"UPDATE t SET a = 5 WHERE b = 6", std::nullopt, {}},
      {"DELETE FROM t WHERE b = 6", std::nullopt, {}},
      {"WITH x AS (SELECT 1 AS a) SELECT * FROM x WHERE a = 5", std::nullopt, {}},
      {"SELECTED FROM t WHERE b = 6", std::nullopt, {}},
      {"SELECT a FROM t WHERE b = c", std::nullopt, {}},
  };
  // One result for every case in turn, as a connection reuses it.
  db::ComparedNumbers taken;
  for (const Case& c : cases) {
    ASSERT_EQ(db::takeComparedNumbers(c.statement, taken), c.shape.has_value()) << c.statement;
    if (!c.shape) continue;
    EXPECT_EQ(taken.shape, *c.shape);
    EXPECT_EQ(taken.numbers, c.numbers) << c.statement;
  }
}

// A connection remembers the last queries' shapes; a query served from them must come out as a
// scan of its own would take it, whatever the remembered one differs in: the numbers' digits
// only (served), or anything a scan reads (scanned afresh).
TEST(ComparedNumbers, RememberedShapesServeOnlyQueriesThatDifferInTheirNumbers) {
  struct Case {
    const char* remembered;
    const char* statement;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = 10001", "SELECT a FROM t WHERE b = 10002"},
      {"SELECT a FROM t WHERE b = 9 AND c = 10", "SELECT a FROM t WHERE b = 100000 AND c = 7"},
      {"SELECT a FROM t WHERE b = 12", "SELECT a FROM t WHERE b = 012"},
      {"SELECT a FROM t WHERE b = 5 ORDER BY c", "SELECT a FROM t WHERE b = 6 ORDER BY c"},
      // Digits a scan would not take, or text that differs elsewhere.
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 1234567890123456789"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5x"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5.0"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = -5"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 'x'"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5 AND c = 6"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5; DELETE FROM t"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5 UNION SELECT a FROM u"},
      {"SELECT a FROM t WHERE b = 5 AND c = 6", "SELECT a FROM t WHERE b = 5"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = "},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b = 5 AND c = ?"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM u WHERE b = 5"},
      {"SELECT a FROM t WHERE b = 5", "SELECT a FROM t WHERE b < 5"},
  };
  for (const Case& c : cases) {
    db::ComparedNumbers expected;
    const bool scanned = db::takeComparedNumbers(c.statement, expected);
    db::RecentComparedNumbers recent;
    db::ComparedNumbers taken;
    ASSERT_TRUE(recent.take(c.remembered, taken)) << c.remembered;
    ASSERT_EQ(recent.take(c.statement, taken), scanned) << c.statement;
    if (!scanned) continue;
    EXPECT_EQ(taken.shape, expected.shape) << c.statement;
    EXPECT_EQ(taken.numbers, expected.numbers) << c.statement;
  }
}

// More texts than are remembered, in turn and again: each still comes out as its own scan.
TEST(ComparedNumbers, RememberedShapesStayRightWhenTheyAreReplaced) {
  db::RecentComparedNumbers recent;
  for (int round = 0; round < 3; ++round) {
    for (int text = 0; text < 40; ++text) {
      const std::string statement = "SELECT c" + std::to_string(text) +
                                    " FROM t WHERE k = " + std::to_string(round * 1000 + text);
      db::ComparedNumbers expected;
      db::ComparedNumbers taken;
      ASSERT_TRUE(db::takeComparedNumbers(statement, expected));
      ASSERT_TRUE(recent.take(statement, taken)) << statement;
      EXPECT_EQ(taken.shape, expected.shape) << statement;
      EXPECT_EQ(taken.numbers, expected.numbers) << statement;
    }
  }
}

}  // namespace
