/*
 * Checks the SQL text that the SQL Server, PostgreSQL and SQLite dialects write. The first two are
 * compared as strings and need no connection. The SQLite fixture opens an in-memory database and
 * mostly runs the text, comparing the values that come back. Tests that need tables create them on
 * the fixture's own connection before asking the dialect about them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/backend.hpp"
#include "db/dialect.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
namespace db = orvane::db;

TEST(SqlServerDialect, GivesTheClassesOwnText) {
  const db::Dialect& d = db::sqlServerDialect();
  EXPECT_EQ(d.name(), "sqlserver");
  EXPECT_EQ(d.now(), "getdate()");
  // The argument is the caller's own spelling of the call. This dialect hands it back letter for
  // letter, while the PostgreSQL dialect answers the same argument with localtimestamp(0).
  EXPECT_EQ(d.now("GetDate()"), "GetDate()");
  EXPECT_EQ(d.isNull("a.town, ''"), "isNull(a.town, '')");
  EXPECT_EQ(d.date106("ip.start_date"), "convert(varchar, ip.start_date, 106)");
  EXPECT_EQ(d.concat(), "+");
  EXPECT_EQ(d.batchSeparator(), "\r\n");
  // NOCOUNT keeps the insert's row count from arriving as a result ahead of the SELECT.
  // SCOPE_IDENTITY() ignores identities made by triggers in other scopes, so IDENT belongs to this
  // insert.
  EXPECT_EQ(d.identityBatch("INSERT INTO location (town) VALUES ('Ely')"),
            "SET NOCOUNT ON\r\nINSERT INTO location (town) VALUES ('Ely')\r\n"
            "SELECT SCOPE_IDENTITY() as IDENT");
  // The text is quoted but not parsed or reordered, so even text that is no date gets through,
  // with its quote doubled: it's becomes 'it''s'.
  EXPECT_EQ(d.dateLiteral("01/02/2024"), "'01/02/2024'");
  EXPECT_EQ(d.dateLiteral("it's"), "'it''s'");
  EXPECT_EQ(d.columnTypeQuery("individual", "surname"),
            "SELECT data_type FROM information_schema.columns WHERE table_name = 'individual' AND "
            "column_name = 'surname'");
  EXPECT_EQ(d.alias("IDENT"), "IDENT");
  // The number sets how many markers are written, so 2 gives (?,?) and 0 still keeps the empty
  // parentheses. The flag adds the leading "? =" that receives the return value.
  EXPECT_EQ(d.procedureCall("usp_getReport", 2, false), "{call usp_getReport(?,?)}");
  EXPECT_EQ(d.procedureCall("usp_insertNewPageInstance", 1, true),
            "{? = call usp_insertNewPageInstance(?)}");
  EXPECT_EQ(d.procedureCall("usp_list", 0, false), "{call usp_list()}");
  EXPECT_EQ(d.beginTransaction(), "BEGIN TRANSACTION");
  // HOLDLOCK keeps the update lock until the transaction ends, so the statement has to run inside
  // one to protect the row beyond the read itself.
  EXPECT_EQ(d.lockRow("individual", "individual_ref", 5),
            "SELECT individual_ref FROM individual WITH (UPDLOCK, HOLDLOCK) WHERE individual_ref = "
            "5");
}

// What the PostgreSQL hooks do is checked on the server by the database tests; these are the
// texts that make it so.
TEST(PostgresqlDialect, WritesItsOwnText) {
  const db::Dialect& d = db::postgresqlDialect();
  EXPECT_EQ(d.name(), "postgresql");
  EXPECT_EQ(d.now("GetDate()"), "localtimestamp(0)");
  EXPECT_EQ(d.isNull("a.town, ''"), "coalesce(a.town, '')");
  // This pattern is the layout of SQL Server's style 106, so both servers show 5 March 2024 as 05
  // Mar 2024.
  EXPECT_EQ(d.date106("ip.start_date"), "to_char(ip.start_date, 'DD Mon YYYY')");
  EXPECT_EQ(d.concat(), "||");
  EXPECT_EQ(d.batchSeparator(), ";\r\n");
  // PostgreSQL folds unquoted names to lower case, so without the quotes the column would come
  // back as returnid. A quote inside the name is doubled.
  EXPECT_EQ(d.alias("ReturnID"), "\"ReturnID\"");
  EXPECT_EQ(d.alias("a\"b"), "\"a\"\"b\"");
  // The day comes first, so 05/03 is 5 March, and the missing seconds are filled with 00.
  EXPECT_EQ(d.dateLiteral("05/03/2024 14:30"), "'2024-03-05 14:30:00'");
  EXPECT_EQ(d.procedureCall("usp_insertNewPageInstance", 2, true),
            "{? = call usp_insertNewPageInstance(?,?)}");
  // The insert's closing semicolon has to go, because it would end the statement inside the
  // parentheses. The new row is turned into JSON so that its key can be picked by a name found at
  // run time: the first column, by position, that owns a sequence. A table without such a column
  // gives a null IDENT.
  EXPECT_EQ(d.identityBatch("INSERT INTO location (town) VALUES ('Ely');"),
            "WITH orvane_inserted AS (INSERT INTO location (town) VALUES ('Ely') RETURNING *) "
            "SELECT (to_jsonb(orvane_inserted) ->> (SELECT a.attname::text FROM pg_attribute a "
            "WHERE a.attrelid = 'location'::regclass AND a.attnum > 0 AND NOT a.attisdropped AND "
            "pg_get_serial_sequence('location', a.attname) IS NOT NULL ORDER BY a.attnum LIMIT "
            "1))::bigint AS \"IDENT\" FROM orvane_inserted");
  // A statement that is no insert is left as it stands and followed by a SELECT of null, so the
  // caller can still read a column named IDENT.
  EXPECT_EQ(d.identityBatch("UPDATE location SET town = 'Ely'"),
            "UPDATE location SET town = 'Ely';\r\nSELECT NULL::bigint AS \"IDENT\"");
  EXPECT_EQ(d.lockRow("contact", "contact_ref", 7),
            "SELECT contact_ref FROM contact WHERE contact_ref = 7 FOR UPDATE");
}

// The SQLite hooks are checked by what the database makes of their text.
class SqliteDialect : public testing::Test {
 protected:
  const db::Dialect& d = db::sqliteDialect();
  std::unique_ptr<db::Connection> connection = db::openConnection("sqlite::memory:");

  // Gives the first column of the first row, so the SQL must yield a row. Tests that expect none
  // query the connection themselves and look at eof().
  Variant value(const std::string& sql) {
    auto rows = connection->query(sql);
    return rows->field(0);
  }
};

TEST_F(SqliteDialect, FormatsDatesAsStyle106) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case& c :
       {Case{"2024-03-05 10:20:30", "05 Mar 2024"}, Case{"1999-12-31", "31 Dec 1999"},
        Case{"2026-01-01 00:00:00", "01 Jan 2026"}}) {
    // date106 takes an SQL expression and not a value, so the stored text is quoted here first.
    EXPECT_EQ(value("SELECT " + d.date106(std::string("'") + c.stored + "'")), Variant(c.shown))
        << c.stored;
  }
  EXPECT_TRUE(value("SELECT " + d.date106("NULL")).isNull());
}

TEST_F(SqliteDialect, NowIsLocalTimeInTheStoredForm) {
  std::string now = value("SELECT " + d.now()).toString();
  // The form YYYY-MM-DD HH:MM:SS has 19 characters. SQLite's datetime() returns such text
  // unchanged only if it is a real date already in that form.
  ASSERT_EQ(now.size(), 19u) << now;
  EXPECT_EQ(value("SELECT datetime('" + now + "')"), Variant(now));
}

TEST_F(SqliteDialect, ReplacesNullAndJoinsTexts) {
  EXPECT_EQ(value("SELECT " + d.isNull("NULL, 'x'")), Variant("x"));
  // With + SQLite would add the two texts as numbers and answer 3 instead of 12.
  EXPECT_EQ(value("SELECT '1' " + std::string(d.concat()) + " '2'"), Variant("12"));
}

TEST_F(SqliteDialect, WritesDateLiteralsInTheStoredForm) {
  struct Case {
    const char* caller;
    const char* literal;
  };
  // SQLite has no date type and compares these values as text, so every spelling must end in one
  // layout for comparisons to follow time. A missing time becomes midnight, and 05/03/2024 is read
  // with the day first.
  for (const Case& c : {Case{"2024-03-05", "'2024-03-05 00:00:00'"},
                        Case{"2024-03-05 14:30", "'2024-03-05 14:30:00'"},
                        Case{"05/03/2024 14:30:15", "'2024-03-05 14:30:15'"},
                        Case{"5 Mar 2024", "'2024-03-05 00:00:00'"}}) {
    EXPECT_EQ(d.dateLiteral(c.caller), c.literal) << c.caller;
  }
}

TEST_F(SqliteDialect, RefusesTextThatIsNoDate) {
  for (const char* text : {"", "tomorrow", "2024-13-45", "1'; DROP TABLE location; --"}) {
    try {
      d.dateLiteral(text);
      // Reached only if dateLiteral returned, so a literal made from any of these texts fails the
      // test.
      ADD_FAILURE() << "accepted " << text;
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, orvane::err::TypeMismatch) << text;
    }
  }
}

TEST_F(SqliteDialect, IdentityBatchAnswersOnlyForRowidKeys) {
  // Only an INTEGER PRIMARY KEY in a rowid table is another name for the rowid. The text key, the
  // two-column key, the table without a key and the WITHOUT ROWID table are here to show that the
  // others answer null. Starting keyed at 41 makes its next key 42.
  connection->execute(
      "CREATE TABLE keyed (keyed_ref INTEGER PRIMARY KEY, name TEXT UNIQUE);"
      "CREATE TABLE coded (code TEXT PRIMARY KEY);"
      "CREATE TABLE paired (a INTEGER, b INTEGER, PRIMARY KEY (a, b));"
      "CREATE TABLE plain (name TEXT);"
      "CREATE TABLE narrow (id INTEGER PRIMARY KEY, v TEXT) WITHOUT ROWID;"
      "CREATE TABLE \"odd name\" (id INTEGER PRIMARY KEY, v TEXT);"
      "INSERT INTO keyed (keyed_ref, name) VALUES (41, 'first')");
  struct Case {
    const char* insert;
    Variant ident;
  };
  const Case cases[] = {
      {"INSERT INTO keyed (name) VALUES ('second')", Variant(42)},
      {"insert into KEYED (name) values ('third')", Variant(43)},
      {"INSERT OR IGNORE INTO keyed (name) VALUES ('first')", Variant::null()},
      {"INSERT INTO coded (code) VALUES ('A')", Variant::null()},
      {"INSERT INTO paired (a, b) VALUES (1, 2)", Variant::null()},
      {"INSERT INTO plain (name) VALUES ('x')", Variant::null()},
      {"INSERT INTO narrow (id, v) VALUES (7, 'x')", Variant::null()},
      {"INSERT INTO \"odd name\" (v) VALUES ('x')", Variant(1)},
      {"INSERT INTO main.keyed(name) VALUES ('fourth')", Variant(44)},
  };
  // The order of the cases matters, as they share one connection: keyed hands out 42, 43 and
  // finally 44. The ignored duplicate follows 43 and must answer null, not the key left over from
  // the insert before it.
  for (const Case& c : cases) {
    auto rows = connection->query(d.identityBatch(c.insert));
    EXPECT_EQ(rows->field("IDENT"), c.ident) << c.insert;
  }
}

TEST_F(SqliteDialect, AnswersColumnTypesInSqlServerNames) {
  connection->execute(
      "CREATE TABLE typed (n INTEGER, t TEXT COLLATE NOCASE, d DATETIME, dd DATE, r REAL, "
      "v VARCHAR(40), s SMALLINT, b BIT, f FLOAT)");
  struct Case {
    const char* column;
    const char* type;
  };
  // The length in VARCHAR(40) and the collation are dropped, and DATE and DATETIME share one name.
  // Asking for "F" finds the column declared as f, so letter case does not count.
  for (const Case& c : {Case{"n", "int"}, Case{"t", "varchar"}, Case{"d", "datetime"},
                        Case{"dd", "datetime"}, Case{"r", "float"}, Case{"v", "varchar"},
                        Case{"s", "smallint"}, Case{"b", "bit"}, Case{"F", "float"}}) {
    EXPECT_EQ(value(d.columnTypeQuery("typed", c.column)), Variant(c.type)) << c.column;
  }
  // An unknown column or table gives no row at all, which a caller can tell from a row holding
  // null.
  EXPECT_TRUE(connection->query(d.columnTypeQuery("typed", "missing"))->eof());
  EXPECT_TRUE(connection->query(d.columnTypeQuery("nowhere", "n"))->eof());
}

}  // namespace
