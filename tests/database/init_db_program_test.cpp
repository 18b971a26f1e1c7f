// `orvane init-db` on a database that already holds the schema and rows of its own: it must not
// load anything over them, and its upgrade must keep them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/program_run.hpp"

namespace {

using orvane::test::ProgramRun;
using orvane::test::runOrvane;
using testing::HasSubstr;

class InitDbProgram : public orvane::test::DatabaseTest {
 protected:
  ProgramRun run(const std::string& arguments) {
    return runOrvane(arguments + " --db '" + connectionString() + "'");
  }
};

TEST_P(InitDbProgram, LeavesADatabaseWithTheSchemaAsItIsAndUpgradesIt) {
  exec("INSERT INTO web_text (web_text_area, web_text) VALUES ('kept', 'a stored row')");
  const long texts = count("web_text");

  for (const char* command : {"init-db", "init-db --sample"}) {
    SCOPED_TRACE(command);
    const ProgramRun refused = run(command);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("already holds the Orvane schema; nothing was changed"));
    EXPECT_EQ(count("web_text"), texts);
  }

  const ProgramRun upgraded = run("init-db --upgrade");
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_EQ(upgraded.out, "the schema is up to date\n");
  EXPECT_EQ(count("web_text"), texts);
  EXPECT_EQ(count("web_text", "web_text_area = 'kept'"), 1);
  EXPECT_EQ(run("init-db --upgrade").out, "the schema is up to date\n");
}

// Every column (with its type) and index of the database's tables, one line each in name order.
std::vector<std::string> schemaShape(const std::string& connectionString) {
  orvane::db::PooledConnection connection = orvane::db::borrow(connectionString);
  const bool embedded = connection->dialect().name() == "sqlite";
  const std::string columns =
      embedded ? "SELECT m.name || '.' || p.name || ' ' || lower(p.type) FROM sqlite_master m, "
                 "pragma_table_info(m.name) p WHERE m.type = 'table' UNION ALL SELECT 'index ' || "
                 "name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1"
               : "SELECT table_name || '.' || column_name || ' ' || data_type FROM "
                 "information_schema.columns WHERE table_schema = current_schema() UNION ALL "
                 "SELECT 'index ' || indexname FROM pg_indexes WHERE schemaname = "
                 "current_schema() ORDER BY 1";
  std::vector<std::string> shape;
  for (std::unique_ptr<orvane::db::Rows> rows = connection->query(columns); !rows->eof();
       rows->next()) {
    shape.push_back(rows->field(0).toString());
  }
  return shape;
}

// A database made before contacts kept e-mail addresses: the upgrade adds what a new database
// has, and the stored addresses stay as they were.
TEST_P(InitDbProgram, AnOlderDatabaseUpgradedEndsLikeANewOne) {
  exec("DROP INDEX ix_email_contact");
  exec("ALTER TABLE email DROP COLUMN contact_ref");
  exec("DELETE FROM orvane_schema_step WHERE name = '005 contact email'");
  exec(
      "INSERT INTO email (email_ref, individual_ref, organisation_ref, email_address) VALUES "
      "(41, 7, 3, 'kept@example.org')");
  const std::string fresh = otherDatabase();
  ASSERT_NE(schemaShape(connectionString()), schemaShape(fresh));

  const ProgramRun upgraded = run("init-db --upgrade");
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_EQ(upgraded.out, "applied upgrade step 005 contact email\n");
  EXPECT_EQ(schemaShape(connectionString()), schemaShape(fresh));
  EXPECT_EQ(row("SELECT individual_ref, organisation_ref, contact_ref, email_address FROM email"),
            "7|3|-|kept@example.org");
}

INSTANTIATE_TEST_SUITE_P(Backends, InitDbProgram, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
