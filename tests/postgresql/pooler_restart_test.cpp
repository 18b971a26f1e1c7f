// A transaction pooler that restarts under the library: the connections it held are gone, and the
// next calls run on new ones, the statements the connections kept included, with nothing left
// failing. Runs when scripts/test names its pooler in ORVANE_TEST_PG_POOLER_DIR, alone, as the
// restart cuts every other test's connections too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/postgresql_server.hpp"

namespace {

namespace db = orvane::db;
namespace general = orvane::general;
using orvane::Variant;

class PoolerRestart : public orvane::test::DatabaseTest {};

TEST_P(PoolerRestart, NothingFailsOrStaysBrokenAfterThePoolerRestarts) {
  const char* pooler = std::getenv("ORVANE_TEST_PG_POOLER_DIR");
  if (pooler == nullptr || *pooler == '\0' || !orvane::test::throughTransactionPooler()) {
    GTEST_SKIP() << "no transaction pooler named in ORVANE_TEST_PG_POOLER_DIR";
  }
  exec("INSERT INTO lookup_type (lookup_type_code) VALUES ('A')");
  const std::string statement = "SELECT lookup_type_code FROM lookup_type";
  // Kept and prepared by the pooled connection before the restart.
  for (int run = 0; run < 3; ++run) EXPECT_EQ(general::LookupValue(statement, ""), Variant("A"));
  ASSERT_EQ(db::idleConnections(connectionString()), 1u);

  const std::string restart =
      std::string(ORVANE_SOURCE_DIR "/scripts/pg-pooler restart '") + pooler + "'";
  ASSERT_EQ(std::system(restart.c_str()), 0) << restart;

  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(general::LookupValue(statement, ""), Variant("A")) << "run " << run;
  }
  general::ExecuteSql("UPDATE lookup_type SET lookup_type_code = 'B'", "");
  EXPECT_EQ(general::LookupValue(statement, ""), Variant("B"));
}

INSTANTIATE_TEST_SUITE_P(Postgresql, PoolerRestart, testing::Values("postgresql"),
                         orvane::test::backendName);

}  // namespace
