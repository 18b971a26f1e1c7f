/*
 * Checks how a map from file path to SQL text becomes a database. The fixture tests hand
 * applySchema a small map and an in-memory database, then read back which tables and log entries
 * exist and in what order. The last test has initDatabase load the embedded scripts into a file on
 * disk and looks for rows in some of its tables.
 */
#include "db/schema_loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "db/backend.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
using orvane::Variant;
using Files = std::map<std::string, std::string>;

class SchemaLoader : public testing::Test {
 protected:
  // A ":memory:" database lives and dies with its connection, so each test starts empty and must
  // read through this same one.
  std::unique_ptr<db::Connection> connection = db::openConnection("sqlite::memory:");

  Variant value(const std::string& sql) { return connection->query(sql)->field(0); }
  std::string tables() {
    return value(
               "SELECT coalesce(group_concat(name, ','), '') FROM "
               "(SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)")
        .toString();
  }
};

// Plain key order would put "sample/" before "sqlite/" and insert into log before it exists. The
// semicolons inside a string and a comment must not split a statement, and the postgresql entry
// must be passed over.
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
  EXPECT_EQ(value("SELECT group_concat(entry, '|') FROM log"),
            Variant("rows; second|sample 1|sample 2|after sample"));
}

TEST_F(SchemaLoader, AFailedLoadLeavesNothingAndNamesTheFile) {
  Files broken = kFiles;
  // Sorts between 10_first and 20_more, so the table and two rows are already in when it fails;
  // the empty table list shows that the CREATE TABLE is undone too.
  broken["sample/15_broken.sql"] = "INSERT INTO nowhere VALUES (1);";
  try {
    db::applySchema(*connection, broken, true);
    FAIL() << "loaded";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, orvane::err::StatementRejected);
    EXPECT_EQ(e.description, "no such table: nowhere (in sample/15_broken.sql)");
  }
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

TEST(EmbeddedSchema, LoadsWithTheSampleIntoAFreshFile) {
  auto path = std::filesystem::temp_directory_path() /
              ("orvane_embedded_schema_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  db::initDatabase("sqlite:" + path.string(), true);
  {
    // The inner block closes this connection before the files are removed.
    auto connection = db::openConnection("sqlite:" + path.string());
    for (const char* table : {"individual", "location", "lookup", "web_text", "orvane_procedure"}) {
      auto rows = connection->query(std::string("SELECT count(*) FROM ") + table);
      EXPECT_GT(rows->field(0).toLong(), 0) << table;
    }
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace
