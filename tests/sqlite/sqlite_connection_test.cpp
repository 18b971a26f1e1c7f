/*
 * Checks the SQLite connection on real files: how values become Variants, how batches run and
 * fail, and how prepared statements are cached and shared between texts. A SqliteFile test gets a
 * newly created database from SetUp, and TearDown closes the connection before deleting it. The
 * cache tests walk the statements on the raw sqlite3 handle, so they measure what SQLite holds as
 * well as what the connection reports. The sharing tests check that a reused statement still reads
 * the rows its written text asks for, even while other rows are open. The SqliteOpen tests work
 * without the fixture, on files that are invalid or missing.
 */
#include "db/backends/sqlite/sqlite_connection.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "fixtures/failure.hpp"
#include "orvane/error.hpp"

using orvane::test::failureOf;

namespace {

using orvane::Variant;
using orvane::db::sqlite::SqliteConnection;

class SqliteFile : public testing::Test {
 protected:
  // The process number keeps test programs running side by side apart. Tests within one process
  // reuse the path, so each depends on the previous TearDown. A real file is needed because an
  // in-memory database cannot use WAL mode.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("orvane_sqlite_" + std::to_string(::getpid()) + ".db");
  std::unique_ptr<SqliteConnection> connection;

  void SetUp() override {
    connection = std::make_unique<SqliteConnection>(path.string(),
                                                    orvane::db::sqlite::FileMode::CreateIfMissing);
  }
  void TearDown() override {
    // The connection must close before its files go. SQLite normally removes the -wal and -shm
    // files itself on the last close, and the loop clears up if they remain.
    connection.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(path.string() + suffix);
    }
  }
  Variant value(const std::string& sql) { return connection->query(sql)->field(0); }
  // How often the cached statement of that text has run, or -1 when none is prepared.
  int runsOf(const std::string& sql) {
    // A null statement asks SQLite for the first one on the handle. The match is on the text as it
    // was prepared, and the final 0 reads the run counter without resetting it.
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection->handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(connection->handle(), s)) {
      if (sql == sqlite3_sql(s)) return sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
    }
    return -1;
  }
  // Counts every statement on the handle, including one in use by open rows, so a statement
  // dropped from the cache but never finalized would show here.
  int preparedStatements() {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection->handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(connection->handle(), s)) {
      ++n;
    }
    return n;
  }
};

TEST_F(SqliteFile, CreatesTheFileInWalModeWithABusyTimeout) {
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(value("PRAGMA journal_mode"), Variant("wal"));
  // The timeout is in milliseconds, so a locked database is retried for up to five seconds. Unlike
  // WAL mode, it belongs to the connection and is not stored in the file.
  EXPECT_EQ(value("PRAGMA busy_timeout"), Variant(5000));
}

TEST_F(SqliteFile, ReadsEachStorageClassAsItsVariant) {
  connection->execute("CREATE TABLE v (x)");
  struct Case {
    const char* literal;
    Variant value;
  };
  // The integers sit on the edges of 32 bits: 2147483647 stays an integer, while one more comes
  // back as a double. The blob is the bytes 61 00 62, and its expected value needs the explicit
  // length 3 because a C string would end at the NUL. An empty text stays distinct from Null.
  const Case cases[] = {
      {"NULL", Variant::null()},
      {"2147483647", Variant(2147483647)},
      {"-2147483648", Variant(static_cast<std::int32_t>(-2147483648LL))},
      {"2147483648", Variant(2147483648.0)},
      {"2.5", Variant(2.5)},
      {"'text'", Variant("text")},
      {"X'610062'", Variant(std::string("a\0b", 3))},
      {"''", Variant("")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value(std::string("SELECT ") + c.literal), c.value) << c.literal;
  }
}

// Lists and labels read texts and numbers without making a Variant of each: what is given that
// way is exactly what field() gives, and only a TEXT is given as text, only an INTEGER that fits
// 32 bits as a number.
TEST_F(SqliteFile, TextsAndNumbersReadInPlaceAreWhatFieldGives) {
  enum class Held { None, Text, Long };
  struct Case {
    const char* literal;
    Held held;
  };
  // The storage class decides, not the look of the value: 2.0 is a REAL and gives no number, '42'
  // is a TEXT and gives no number either, and a blob of printable bytes is not text.
  const Case cases[] = {
      {"NULL", Held::None},       {"7", Held::Long},       {"-2147483648", Held::Long},
      {"2147483648", Held::None}, {"2.0", Held::None},     {"'42'", Held::Text},
      {"''", Held::Text},         {"X'6162'", Held::None}, {"'Größe'", Held::Text},
  };
  for (const Case& c : cases) {
    const auto rows = connection->query(std::string("SELECT ") + c.literal);
    const auto text = rows->heldText(0);
    const auto number = rows->heldLong(0);
    EXPECT_EQ(text.has_value(), c.held == Held::Text) << c.literal;
    EXPECT_EQ(number.has_value(), c.held == Held::Long) << c.literal;
    if (text) {
      EXPECT_EQ(Variant(*text), rows->field(0)) << c.literal;
    }
    if (number) {
      EXPECT_EQ(Variant(*number), rows->field(0)) << c.literal;
    }
    // Here a column past the row simply gives nothing, whereas field() fails with ItemNotFound.
    EXPECT_FALSE(rows->heldLong(1)) << "a column past the row";
  }
}

TEST_F(SqliteFile, RunsBatchesStatementByStatement) {
  // The empty statements, CRLF line ends and trailing comment must all be passed over without an
  // error.
  connection->execute(
      "CREATE TABLE t (n INTEGER);\r\n;; INSERT INTO t VALUES (1);\r\n"
      "INSERT INTO t VALUES (2); -- done\n");
  // The INSERT has to finish before the SELECT starts, or the 3 would be missing. The rows
  // returned are the SELECT's, although it is neither the first statement nor the last thing in
  // the text.
  auto rows = connection->query("INSERT INTO t VALUES (3);\r\n SELECT n FROM t ORDER BY n; ;");
  std::string seen;
  // The column is n, so reading "N" also shows that names match without regard to case.
  for (; !rows->eof(); rows->next()) seen += rows->field("N").toString();
  EXPECT_EQ(seen, "123");
  // A text without any statement gives an empty result with no columns, not a failure.
  auto none = connection->query(" ; -- nothing\n");
  EXPECT_TRUE(none->eof());
  EXPECT_EQ(none->fieldCount(), 0);
}

TEST_F(SqliteFile, RowsReportMissingRowsAndColumns) {
  auto rows = connection->query("SELECT 1 AS One");
  EXPECT_EQ(failureOf([&] { rows->field("two"); }).number, orvane::err::ItemNotFound);
  EXPECT_EQ(failureOf([&] { rows->field(1); }).number, orvane::err::ItemNotFound);
  // Past the last row the missing row is what gets reported, even for column 0, which exists.
  rows->next();
  EXPECT_TRUE(rows->eof());
  EXPECT_EQ(failureOf([&] { rows->field(0); }).number, orvane::err::NoCurrentRecord);
}

TEST_F(SqliteFile, RejectedStatementsCarryTheMessageAndExtendedCode) {
  connection->execute("CREATE TABLE k (id INTEGER PRIMARY KEY, code TEXT UNIQUE)");
  connection->execute("INSERT INTO k VALUES (1, 'a')");
  struct Case {
    const char* sql;
    const char* message;
    int code;
  };
  // The two constraint failures share the primary code SQLITE_CONSTRAINT; only the extended codes
  // tell a primary key clash from a unique one.
  const Case cases[] = {
      {"SELECT * FROM nowhere", "no such table: nowhere", SQLITE_ERROR},
      {"INSERT INTO k VALUES (1, 'b')", "UNIQUE constraint failed: k.id",
       SQLITE_CONSTRAINT_PRIMARYKEY},
      {"INSERT INTO k VALUES (2, 'a')", "UNIQUE constraint failed: k.code",
       SQLITE_CONSTRAINT_UNIQUE},
      {"SELEC 1", "near \"SELEC\": syntax error", SQLITE_ERROR},
  };
  for (const Case& c : cases) {
    orvane::Error e = failureOf([&] { connection->execute(c.sql); });
    EXPECT_EQ(e.number, orvane::err::StatementRejected) << c.sql;
    EXPECT_EQ(e.description, c.message);
    EXPECT_EQ(e.nativeError, c.code) << c.sql;
    EXPECT_EQ(e.source, "SQLite");
  }
}

TEST_F(SqliteFile, ARejectedBatchLeavesNothingInsideATransactionToo) {
  connection->execute("CREATE TABLE k (id INTEGER PRIMARY KEY)");
  connection->execute("BEGIN");
  connection->execute("INSERT INTO k VALUES (1)");
  EXPECT_EQ(failureOf([&] {
              // The first INSERT succeeds and the second breaks the key. Only this batch may be
              // undone: row 1 from before it survives, and the transaction stays open for the
              // COMMIT below. Without that partial undo the result would be "1,2".
              connection->execute("INSERT INTO k VALUES (2); INSERT INTO k VALUES (1)");
            }).number,
            orvane::err::StatementRejected);
  connection->execute("COMMIT");
  EXPECT_EQ(value("SELECT group_concat(id) FROM k"), Variant("1"));
}

TEST_F(SqliteFile, PreparesEachTextOnceAndKeepsABoundedCache) {
  connection->execute("CREATE TABLE t (n INTEGER)");
  const std::string insert = "INSERT INTO t VALUES (1)";
  for (int i = 0; i < 3; ++i) connection->execute(insert);
  const std::string select = "SELECT n FROM t";
  for (int i = 0; i < 3; ++i) connection->query(select);
  // A count of 3 on a single statement means that each run reused it; preparing the text anew
  // would have started another counter at zero.
  EXPECT_EQ(runsOf(insert), 3);
  EXPECT_EQ(runsOf(select), 3);

  // These numbers are selected, not compared, so each text needs a statement of its own. Going 36
  // past the limit forces older ones out.
  for (std::size_t i = 0; i < orvane::db::sqlite::kCachedStatements + 36; ++i) {
    connection->query("SELECT " + std::to_string(i));
  }
  EXPECT_EQ(connection->cachedStatements(), orvane::db::sqlite::kCachedStatements);
  // The handle's own count must equal the limit too, which proves that the statements pushed out
  // were finalized and not just forgotten.
  EXPECT_EQ(preparedStatements(), static_cast<int>(orvane::db::sqlite::kCachedStatements));
}

// A look-up by number runs once per record of a merge or a list: the texts that differ only in
// the numbers they compare share one prepared statement, with the numbers bound, and read what
// the texts as written read.
TEST_F(SqliteFile, TextsThatDifferOnlyInComparedNumbersShareOnePreparedStatement) {
  connection->execute(
      "CREATE TABLE t (k INTEGER PRIMARY KEY, code TEXT, v TEXT);"
      "INSERT INTO t VALUES (1, '5', 'b'); INSERT INTO t VALUES (2, '05', 'a');"
      "INSERT INTO t VALUES (3, NULL, 'c')");
  // Taken after the set-up batch, so that only the statements added by the look-ups count. The 80
  // look-ups below may add just one.
  const int before = preparedStatements();
  for (int round = 0; round < 2; ++round) {
    for (int k = 1; k <= 40; ++k) {
      auto rows = connection->query("SELECT v FROM t WHERE k = " + std::to_string(k));
      // The string is indexed by key: 1 gives b, 2 gives a and 3 gives c, as inserted. Keys 4 to
      // 40 have no row, so the shared statement must also cope with finding nothing.
      const std::string expected = k <= 3 ? std::string(1, "bac"[k - 1]) : "";
      EXPECT_EQ(rows->eof() ? "" : rows->field(0).toString(), expected) << k;
    }
  }
  EXPECT_EQ(preparedStatements(), before + 1);

  struct Case {
    const char* sql;
    const char* rows;  // the first column of each row, joined by spaces
  };
  // The literal 05 is the integer 5, so it matches the text '5' of row 1 and not '05' of row 2. In
  // the subquery v is compared with '0', which all three rows differ from, so only k <> 2 removes
  // a row. If the 1 in ORDER BY were bound as a parameter, it would be a constant and sort
  // nothing.
  const Case cases[] = {
      // A TEXT column compares a number as its text, as the literal did.
      {"SELECT k FROM t WHERE code = 5", "1"},
      {"SELECT k FROM t WHERE code = 05", "1"},
      {"SELECT k FROM t WHERE k >= 2 AND k < 3", "2"},
      // The columns keep the names they are written with, and ORDER BY its positions.
      {"SELECT v, k = 1 FROM t WHERE k > 0 ORDER BY 1 DESC", "c b a"},
      {"SELECT k FROM t WHERE k IN (SELECT k FROM t WHERE v <> 0) AND k <> 2", "1 3"},
  };
  for (const Case& c : cases) {
    std::string seen;
    for (auto rows = connection->query(c.sql); !rows->eof(); rows->next()) {
      seen += (seen.empty() ? "" : " ") + rows->field(0).toString();
    }
    EXPECT_EQ(seen, c.rows) << c.sql;
  }
  // Binding the 1 in the select list would rename this column to something like "k = ?".
  EXPECT_EQ(connection->query("SELECT v, k = 1 FROM t WHERE k > 0")->fieldName(1), "k = 1");
  EXPECT_EQ(failureOf([&] { connection->query("SELECT v FROM nowhere WHERE k = 1"); }).description,
            "no such table: nowhere");
}

// A merge runs the same look-ups in the same order for each record: each still reads the rows of
// its own numbers, one whose table is missing fails as written every time, and works once the
// table is there.
TEST_F(SqliteFile, LookUpsRunInTurnForEachRecordReadTheirOwnRows) {
  connection->execute(
      "CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT);"
      "INSERT INTO t VALUES (1, 'a'); INSERT INTO t VALUES (2, 'b'); INSERT INTO t VALUES (3, "
      "'c')");
  const auto rowsOf = [&](const std::string& sql) {
    std::string seen;
    for (auto rows = connection->query(sql); !rows->eof(); rows->next()) {
      seen += rows->field(0).toString();
    }
    return seen;
  };
  for (int round = 0; round < 3; ++round) {
    for (int k = 1; k <= 3; ++k) {
      const std::string number = std::to_string(k);
      EXPECT_EQ(rowsOf("SELECT v FROM t WHERE k = " + number), std::string(1, "abc"[k - 1]));
      // Same shape as the look-up before it, but with the key counted from the other end: k = 1
      // reads row 3, "c". A number left over from the previous run would give the wrong letter.
      EXPECT_EQ(rowsOf("SELECT v FROM t WHERE k = " + std::to_string(4 - k)),
                std::string(1, "cba"[k - 1]));
      // The failure falls in the middle of the sequence in every pass, so it must neither be
      // remembered as a usable statement nor upset the look-ups that follow.
      EXPECT_EQ(failureOf([&] { rowsOf("SELECT v FROM nowhere WHERE k = " + number); }).description,
                "no such table: nowhere");
      // Two numbers in one text must each reach their own place. For k = 1 the rows give "ac" and
      // for k = 2 "bc"; for k = 3 both conditions pick the same row, so "c" appears once.
      EXPECT_EQ(rowsOf("SELECT v FROM t WHERE k = " + number + " OR k = 3 ORDER BY k"),
                k == 3 ? "c" : std::string(1, "ab"[k - 1]) + "c");
      // The extra digit makes the keys 10, 20 and 30, which have no rows. Reading only part of the
      // number would find row k instead.
      EXPECT_EQ(rowsOf("SELECT v FROM t WHERE k = " + number + "0"), "");
    }
  }
  // This look-up has failed nine times by now. Creating the table changes the schema, and the same
  // text must then be tried afresh.
  connection->execute(
      "CREATE TABLE nowhere (k INTEGER, v TEXT); INSERT INTO nowhere VALUES (1, 'z')");
  EXPECT_EQ(rowsOf("SELECT v FROM nowhere WHERE k = 1"), "z");
  EXPECT_EQ(rowsOf("SELECT v FROM t WHERE k = 2"), "b");
}

TEST_F(SqliteFile, TextsOfOneShapeCanBeReadWhileTheRowsOfAnotherAreOpen) {
  connection->execute(
      "CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"
      "INSERT INTO t VALUES (3)");
  auto outer = connection->query("SELECT n FROM t WHERE n >= 2 ORDER BY n");
  std::string seen;
  for (; !outer->eof(); outer->next()) {
    // The open outer rows still hold the statement for this shape, so the inner query needs
    // another one; rebinding the shared one would disturb the outer loop. The outer value goes 2
    // then 3 while the inner first row is always 3, giving "23 33 ".
    auto inner = connection->query("SELECT n FROM t WHERE n >= 3 ORDER BY n");
    seen += outer->field(0).toString() + inner->field(0).toString() + " ";
  }
  EXPECT_EQ(seen, "23 33 ");
  // Once back in the cache, the shape reads with the numbers of its next text alone.
  EXPECT_EQ(connection->query("SELECT n FROM t WHERE n >= 1 ORDER BY n")->field(0), Variant(1));
}

TEST_F(SqliteFile, TheSameTextCanBeReadWhileItsRowsAreOpen) {
  connection->execute(
      "CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)");
  const std::string select = "SELECT n FROM t ORDER BY n";
  auto outer = connection->query(select);
  std::string seen;
  for (; !outer->eof(); outer->next()) {
    auto inner = connection->query(select);
    // Moves only the inner rows on to 2. If both result sets stepped one statement, the outer loop
    // would lose its place; kept apart, they give "12" and then "22".
    inner->next();
    seen += outer->field(0).toString() + inner->field(0).toString() + " ";
  }
  EXPECT_EQ(seen, "12 22 ");
}

TEST_F(SqliteFile, ResetRollsBackAnOpenTransaction) {
  connection->execute("CREATE TABLE t (n INTEGER)");
  connection->execute("BEGIN");
  connection->execute("INSERT INTO t VALUES (1)");
  EXPECT_TRUE(connection->reset());
  EXPECT_EQ(value("SELECT count(*) FROM t"), Variant(0));
  // With no transaction open, a bare ROLLBACK is an error in SQLite, so a reset with nothing to
  // undo must still report success.
  EXPECT_TRUE(connection->reset());
}

TEST(SqliteOpen, FailuresToOpenCarryTheDriversMessage) {
  auto notADatabase = std::filesystem::temp_directory_path() /
                      ("orvane_not_a_database_" + std::to_string(::getpid()) + ".db");
  // The stream is a temporary, so the file is written and closed by the end of this line, before
  // SQLite opens it.
  std::ofstream(notADatabase) << std::string(4096, 'x');
  // SQLite reads the file header on first use, not when the handle is opened, so openConnection
  // has to touch the file for this failure to appear here and not at the first query.
  orvane::Error e =
      failureOf([&] { orvane::db::openConnection("sqlite:" + notADatabase.string()); });
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed);
  EXPECT_EQ(e.description, "file is not a database");
  EXPECT_EQ(e.source, "SQLite");
  std::filesystem::remove(notADatabase);
}

// Only init-db creates a database, so that a mistyped path fails at once instead of giving an
// empty new file whose missing tables are reported later.
TEST(SqliteOpen, OpeningNeverCreatesAFileAndNamesTheOneMissing) {
  const std::string missing = (std::filesystem::temp_directory_path() /
                               ("orvane_missing_" + std::to_string(::getpid()) + ".db"))
                                  .string();
  struct Case {
    std::string path;
    std::string message;
  };
  // The last path begins with the missing file's name followed by a NUL. Passed on as a C string
  // it would end there and stand for the missing file itself, so it is refused with a message of
  // its own.
  const Case cases[] = {
      {missing, "The SQLite database file \"" + missing +
                    "\" does not exist; orvane init-db creates a database."},
      {"/nonexistent-orvane-dir/members.db",
       "The SQLite database file \"/nonexistent-orvane-dir/members.db\" does not exist; orvane "
       "init-db creates a database."},
      {missing + std::string(1, '\0') + "x", "The SQLite database path holds a NUL character."},
  };
  for (const Case& c : cases) {
    orvane::Error e = failureOf([&] { orvane::db::openConnection("sqlite:" + c.path); });
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << c.path;
    EXPECT_EQ(e.description, c.message);
    // Checked after each case, since a failed opening must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(missing)) << c.path;
  }
  // The same path now goes through the creating call, after which a plain opening succeeds.
  orvane::db::openForCreation("sqlite:" + missing);
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(orvane::db::openConnection("sqlite:" + missing)->dialect().name(), "sqlite");
  std::filesystem::remove(missing);
}

}  // namespace
