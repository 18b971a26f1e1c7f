// A database file restored from a backup while the site runs: every later call must reach the
// restored file, never the one moved away.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/backend.hpp"
#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
namespace fs = std::filesystem;

class RestoredFile : public orvane::test::DatabaseTest {
 protected:
  void TearDown() override {
    DatabaseTest::TearDown();
    for (const fs::path& file : {moved, backup}) {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
  }

  std::string path() const { return connectionString().substr(std::string("sqlite:").size()); }

  // Moves the database away as an operator restoring a backup does: with its write-ahead log and
  // shared-memory files, which belong to it.
  void moveAway() {
    moved = path() + ".moved";
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (fs::exists(path() + suffix)) fs::rename(path() + suffix, moved.string() + suffix);
    }
  }

  void insert(const std::string& code) {
    orvane::general::ExecuteSql(
        "INSERT INTO lookup_type (lookup_type_code) VALUES ('" + code + "')", "");
  }

  // The lookup type codes a database file holds, in key order.
  static std::string codesIn(const fs::path& file) {
    auto connection = db::openConnection("sqlite:" + file.string());
    auto rows =
        connection->query("SELECT lookup_type_code FROM lookup_type ORDER BY lookup_type_ref");
    std::string codes;
    for (; !rows->eof(); rows->next()) codes += rows->field(0).toString() + " ";
    return codes;
  }

  fs::path moved;
  fs::path backup;
};

TEST_P(RestoredFile, PooledConnectionsFollowThePathToTheRestoredFile) {
  backup = path() + ".backup";
  insert("saved");
  exec("VACUUM INTO '" + backup.string() + "'");
  insert("lost");
  ASSERT_EQ(db::idleConnections(connectionString()), 1u);

  moveAway();
  fs::copy_file(backup, path());
  insert("after");
  db::clearThreadPool();

  EXPECT_EQ(codesIn(path()), "saved after ");
  EXPECT_EQ(codesIn(moved), "saved lost ");
}

TEST_P(RestoredFile, AFileMovedAwayAndNotReplacedFailsTheNextCall) {
  insert("saved");
  moveAway();
  EXPECT_THROW(insert("lost"), orvane::Error);
  db::clearThreadPool();
  EXPECT_EQ(codesIn(moved), "saved ");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, RestoredFile, testing::Values("sqlite"),
                         orvane::test::backendName);

}  // namespace
