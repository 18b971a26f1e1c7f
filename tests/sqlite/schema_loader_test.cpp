/*
 * Checks how a map of named SQL files becomes a database: which files are applied and in what
 * order, how upgrade steps are recorded so that they run once, and what a failed load leaves
 * behind. Most tests pass small hand-written file maps to applySchema or upgradeSchema and read
 * the outcome back through the fixture's in-memory connection. SchemaLoader tests start from an
 * empty database, SchemaUpgrade tests from one that already has a log table and a row. The
 * EmbeddedSchema tests use the files from orvane::schema::files() instead, and the last of them
 * goes through initDatabase and a file on disk.
 */
#include "db/schema_loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
using orvane::Variant;
using Files = std::map<std::string, std::string>;

class SchemaLoader : public testing::Test {
 protected:
  // An in-memory SQLite database lives only as long as its connection, and the test framework
  // builds a new fixture object for each test, so no test sees another's tables.
  std::unique_ptr<db::Connection> connection = db::openConnection("sqlite::memory:");

  Variant value(const std::string& sql) { return connection->query(sql)->field(0); }
  // group_concat over no rows gives Null; coalesce turns that into "", which is how the tests
  // recognise a database without tables.
  std::string tables() {
    return value(
               "SELECT coalesce(group_concat(name, ','), '') FROM "
               "(SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)")
        .toString();
  }
  // The base file creates the same log table as SchemaUpgrade::SetUp, so one file map serves both
  // a new database and an old one.
  Files withSteps(const std::string& upgrade) {
    Files files = {{"sqlite/10_tables.sql", "CREATE TABLE log (entry TEXT);"}};
    files["sqlite/upgrade.sql"] = upgrade;
    return files;
  }
  // Step 001 holds two statements, and step 002 alters the base table, so it can only work once
  // log exists. The line above the first marker belongs to no step.
  static constexpr const char* kTwoSteps =
      "-- how to add a step\n"
      "-- step 001 sessions\n"
      "CREATE TABLE session (id TEXT);\n"
      "CREATE INDEX session_id ON session (id);\n"
      "-- step 002 log kind\n"
      "ALTER TABLE log ADD COLUMN kind TEXT;\n";
};

// The map sorts by path, so the order written here has no effect. The semicolons inside a literal
// and a comment would break a loader that split on every semicolon. SQLite accepts any type name,
// so the postgresql file would load without complaint and show up as a table named other.
const Files kFiles = {
    {"sqlite/20_rows.sql", "INSERT INTO log VALUES ('rows; second');"},
    {"sqlite/10_tables.sql", "CREATE TABLE log (entry TEXT);\n-- the table; first\n"},
    {"sqlite/sample_after.sql", "INSERT INTO log VALUES ('after sample');"},
    {"sample/20_more.sql", "INSERT INTO log VALUES ('sample 2');"},
    {"sample/10_first.sql", "INSERT INTO log VALUES ('sample 1');"},
    {"postgresql/10_tables.sql", "CREATE TABLE other (x citext);"},
};

TEST_F(SchemaLoader, AppliesTheDialectsFilesInNameOrder) {
  db::applySchema(*connection, kFiles, false);
  EXPECT_EQ(tables(), "log");
  EXPECT_EQ(value("SELECT group_concat(entry, '|') FROM log"), Variant("rows; second"));
}

TEST_F(SchemaLoader, AppliesTheSampleAndWhatComesAfterIt) {
  db::applySchema(*connection, kFiles, true);
  // Plain key order would put sample/ before sqlite/, ahead of the table it fills. The rows show
  // the order needed: base files, then the sample, then sample_after.sql.
  EXPECT_EQ(value("SELECT group_concat(entry, '|') FROM log"),
            Variant("rows; second|sample 1|sample 2|after sample"));
}

TEST_F(SchemaLoader, AFailedLoadLeavesNothingAndNamesTheFile) {
  Files broken = kFiles;
  // Sorts between 10_first.sql and 20_more.sql, so the table and several rows already exist when
  // this file fails.
  broken["sample/15_broken.sql"] = "INSERT INTO nowhere VALUES (1);";
  try {
    db::applySchema(*connection, broken, true);
    FAIL() << "loaded";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, orvane::err::StatementRejected);
    EXPECT_EQ(e.description, "no such table: nowhere (in sample/15_broken.sql)");
  }
  // SQLite can roll back CREATE TABLE too, so even the log table from the first file must be gone.
  EXPECT_EQ(tables(), "");
}

TEST_F(SchemaLoader, RefusesADialectWithoutFiles) {
  try {
    db::applySchema(*connection, {{"postgresql/10_tables.sql", "SELECT 1;"}}, false);
    FAIL() << "loaded";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall);
  }
}

// A database made by an older version: the base files only, with rows of its own, and no record
// of upgrade steps.
class SchemaUpgrade : public SchemaLoader {
 protected:
  void SetUp() override {
    db::applySchema(*connection, {{"sqlite/10_tables.sql", "CREATE TABLE log (entry TEXT);"}},
                    false);
    connection->execute("INSERT INTO log VALUES ('kept')");
  }
};

TEST_F(SchemaUpgrade, AppliesEveryStepOnceAndKeepsTheRows) {
  const Files files = withSteps(kTwoSteps);
  // The result names the steps run by this call, in file order.
  EXPECT_EQ(db::upgradeSchema(*connection, files),
            (std::vector<std::string>{"001 sessions", "002 log kind"}));
  EXPECT_EQ(tables(), "log,orvane_schema_step,session");
  EXPECT_EQ(value("SELECT entry || '/' || coalesce(kind, '-') FROM log"), Variant("kept/-"));
  // Running a step again would fail on CREATE TABLE session, so the empty list rests on the steps
  // recorded by the first call.
  EXPECT_EQ(db::upgradeSchema(*connection, files), std::vector<std::string>{});

  Files later = withSteps(std::string(kTwoSteps) + "-- step 003 more\nCREATE TABLE more (x);\n");
  EXPECT_EQ(db::upgradeSchema(*connection, later), std::vector<std::string>{"003 more"});
  EXPECT_EQ(value("SELECT count(*) FROM log").toLong(), 1);
}

TEST_F(SchemaLoader, ANewDatabaseHoldsEveryUpgradeStepAlready) {
  const Files files = withSteps(kTwoSteps);
  // On a new database the steps are run as well as recorded: session exists only because step 001
  // ran.
  db::applySchema(*connection, files, false);
  EXPECT_EQ(tables(), "log,orvane_schema_step,session");
  EXPECT_EQ(db::upgradeSchema(*connection, files), std::vector<std::string>{});
}

TEST_F(SchemaUpgrade, AFailedStepLeavesTheDatabaseAsItWas) {
  try {
    // Steps 001 and 002 succeed before 003 fails. All three share one fate, so neither session nor
    // the step table remains afterwards.
    db::upgradeSchema(*connection, withSteps(std::string(kTwoSteps) +
                                             "-- step 003 broken\nDROP TABLE nowhere;\n"));
    FAIL() << "upgraded";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.description, "no such table: nowhere (in sqlite/upgrade.sql, step 003 broken)");
  }
  EXPECT_EQ(tables(), "log");
}

TEST(UpgradeSteps, ReadsNamedStepsAndRefusesANameUsedTwice) {
  // The script's CRLF comes back as a single newline, and a marker with nothing after it gives a
  // step with an empty script.
  const std::vector<db::UpgradeStep> steps =
      db::upgradeSteps("-- header; no step\r\n-- step a\r\nSELECT 1;\r\n-- step b\n");
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].name, "a");
  EXPECT_EQ(steps[0].script, "SELECT 1;\n");
  EXPECT_EQ(steps[1].name, "b");
  EXPECT_EQ(steps[1].script, "");
  // A marker without a name is refused just as a repeated name is.
  for (const char* file : {"-- step a\n-- step a\n", "-- step \n"}) {
    EXPECT_THROW(db::upgradeSteps(file), orvane::Error) << file;
  }
}

TEST(EmbeddedSchema, HoldsTheSchemaOnceLoaded) {
  const std::unique_ptr<db::Connection> connection = db::openConnection("sqlite::memory:");
  EXPECT_FALSE(db::holdsSchema(*connection));
  db::applySchema(*connection, orvane::schema::files(), false);
  EXPECT_TRUE(db::holdsSchema(*connection));
  EXPECT_EQ(db::upgradeSchema(*connection, orvane::schema::files()), std::vector<std::string>{});
}

// A step that one backend's upgrade file lacks leaves its databases behind the others'. Only the
// embedded database's own folding function has no step of its own there. The SQL Server file is
// run batch by batch, so every step ends with its last batch's GO line.
TEST(EmbeddedSchema, EveryBackendsUpgradeFileHasTheSameSteps) {
  const auto names = [](const std::string& dialect) {
    std::vector<std::string> found;
    for (const db::UpgradeStep& step :
         db::upgradeSteps(orvane::schema::files().at(dialect + "/upgrade.sql"))) {
      found.push_back(step.name);
    }
    return found;
  };
  std::vector<std::string> everywhere = names("postgresql");
  // Only this one name is taken out. The vectors are then compared whole, so a different order of
  // steps fails as well.
  std::erase(everywhere, "002 search folding");
  EXPECT_EQ(names("sqlite"), everywhere);
  EXPECT_EQ(names("sqlserver"), everywhere);
  for (const db::UpgradeStep& step :
       db::upgradeSteps(orvane::schema::files().at("sqlserver/upgrade.sql"))) {
    // Trailing newlines and spaces are stripped first, so blank lines before the next marker do
    // not matter. The newline before GO makes sure it stands at the start of its own line.
    std::string script = step.script;
    while (!script.empty() && (script.back() == '\n' || script.back() == ' ')) script.pop_back();
    EXPECT_TRUE(script.ends_with("\nGO")) << step.name;
  }
}

TEST(EmbeddedSchema, LoadsWithTheSampleIntoAFreshFile) {
  auto path = std::filesystem::temp_directory_path() /
              ("orvane_embedded_schema_" + std::to_string(::getpid()) + ".db");
  // A file left by an earlier run with the same process number would otherwise be loaded into.
  std::filesystem::remove(path);
  db::initDatabase("sqlite:" + path.string(), true);
  {
    // The inner block closes the connection before the files are removed. Removing a -wal or -shm
    // file that is not there is no error.
    auto connection = db::openConnection("sqlite:" + path.string());
    for (const char* table : {"individual", "location", "lookup", "web_text", "orvane_procedure"}) {
      auto rows = connection->query(std::string("SELECT count(*) FROM ") + table);
      EXPECT_GT(rows->field(0).toLong(), 0) << table;
    }
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace
