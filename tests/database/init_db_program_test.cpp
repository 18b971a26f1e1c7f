// `orvane init-db` on a database that already holds the schema and rows of its own: it must not
// load anything over them, and its upgrade must keep them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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

INSTANTIATE_TEST_SUITE_P(Backends, InitDbProgram, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
