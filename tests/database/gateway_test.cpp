/*
 * Checks the functions that run SQL text: single-value look-ups, inserts that return the new key,
 * and statement batches. Each takes a connection string as its last argument. An empty one means
 * the string the thread remembers, and any other replaces it. The tests also fix how failure
 * shows: a look-up marks an absent value, a rejected insert gives false, and a rejected batch or a
 * missing connection throws.
 */
#include "db/gateway.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/pool_size.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

using orvane::test::failureOf;

namespace {

using orvane::Variant;
using orvane::test::DatabaseTest;
namespace general = orvane::general;

class Gateway : public DatabaseTest {};

TEST_P(Gateway, LookupsGiveTrimmedTextOrTheirMarkForNothing) {
  // The key is given here so that the look-up of web_config_ref below has a known answer, 42.
  exec("INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (42, 'null', NULL)");
  exec("INSERT INTO web_config (global_config, setting) VALUES ('empty', '')");
  exec("INSERT INTO web_config (global_config, setting) VALUES ('blank', '   ')");
  exec("INSERT INTO web_config (global_config, setting) VALUES ('padded', '  abc  ')");
  struct Case {
    std::string statement;
    Variant value;
    std::string text;
  };
  // No row, NULL, an empty string and blanks alone all count as nothing: LookupValue marks them
  // with false, LookupText with "". A number comes back as the text "42". The last statement
  // yields two columns and several rows, of which just the first column of the first row is taken.
  const Case cases[] = {
      {"SELECT setting FROM web_config WHERE global_config = 'none'", Variant(false), ""},
      {"SELECT setting FROM web_config WHERE global_config = 'null'", Variant(false), ""},
      {"SELECT setting FROM web_config WHERE global_config = 'empty'", Variant(false), ""},
      {"SELECT setting FROM web_config WHERE global_config = 'blank'", Variant(false), ""},
      {"SELECT setting FROM web_config WHERE global_config = 'padded'", Variant("abc"), "abc"},
      {"SELECT web_config_ref FROM web_config WHERE global_config = 'null'", Variant("42"), "42"},
      {"SELECT global_config, web_config_ref FROM web_config ORDER BY web_config_ref",
       Variant("null"), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(general::LookupValue(c.statement, ""), c.value) << c.statement;
    EXPECT_EQ(general::LookupText(c.statement, ""), c.text) << c.statement;
  }
}

TEST_P(Gateway, InsertReturningIdentityGivesTheNewKey) {
  Variant first = general::InsertReturningIdentity(
      "INSERT INTO lookup_type (lookup_type_code) VALUES ('CTRY')", "");
  Variant second = general::InsertReturningIdentity(
      "INSERT INTO lookup_type (lookup_type_code) VALUES ('TELT')", "");
  // Unlike a look-up, which gives text, the new key is a number. The arithmetic below relies on
  // that, so the test stops here otherwise.
  ASSERT_TRUE(first.isNumeric()) << first.typeName();
  EXPECT_EQ(second.toLong(), first.toLong() + 1);
  EXPECT_EQ(scalar("SELECT lookup_type_code FROM lookup_type WHERE lookup_type_ref = " +
                   second.toString()),
            Variant("TELT"));
}

TEST_P(Gateway, InsertReturningIdentityGivesFalseWhenTheStatementFails) {
  const orvane::test::PoolSize pooled("4");
  exec("INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'CTRY')");
  // One statement breaks the unique key, the other names a table that does not exist. Both must
  // give false and not throw.
  for (const char* statement :
       {"INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'TELT')",
        "INSERT INTO no_such_table (x) VALUES (1)"}) {
    EXPECT_EQ(general::InsertReturningIdentity(statement, ""), Variant(false)) << statement;
  }
  // One idle connection shows that the failed inserts gave their connection back to the pool. The
  // insert that follows shows that work can go on after them.
  EXPECT_EQ(orvane::db::idleConnections(connectionString()), 1u);
  general::ExecuteSql("INSERT INTO lookup_type (lookup_type_code) VALUES ('TELT')", "");
  EXPECT_EQ(count("lookup_type"), 2);
}

// Null here means that the row went in but no key was generated, which callers can tell apart from
// the false of a rejected statement.
TEST_P(Gateway, InsertReturningIdentityGivesNullForATableWithoutIdentity) {
  Variant ident = general::InsertReturningIdentity(
      "INSERT INTO report_page_instance_parameter (report_page_instance_ref, "
      "report_parameter_definition_ref) VALUES (1, 2)",
      "");
  EXPECT_TRUE(ident.isNull()) << ident.typeName();
  EXPECT_EQ(count("report_page_instance_parameter"), 1);
}

TEST_P(Gateway, InsertReturningIdentityLetsAConnectionFailureThrough) {
  // With the remembered string gone and "" passed, there is nothing to connect with. That failure
  // is thrown, unlike a rejected statement, which turns into false.
  orvane::frame::state().CurrentConnectionString.clear();
  EXPECT_EQ(failureOf([] {
              general::InsertReturningIdentity("INSERT INTO lookup_type DEFAULT VALUES", "");
            }).number,
            orvane::err::ConnectionFailed);
}

TEST_P(Gateway, ExecuteSqlBatchIsAllOrNothing) {
  std::string separator(dialect().batchSeparator());
  std::string good = "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'A')" +
                     separator +
                     "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (2, 'B')";
  // The first insert is valid by itself; the second repeats key 1. When it is rejected, row 3 must
  // be undone too, leaving just the two rows of the good batch.
  std::string rejected =
      "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (3, 'C')" + separator +
      "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'again')";
  general::ExecuteSql(good, "");
  EXPECT_EQ(failureOf([&] { general::ExecuteSql(rejected, ""); }).number,
            orvane::err::StatementRejected);
  EXPECT_EQ(count("lookup_type"), 2);
  EXPECT_EQ(count("lookup_type", "lookup_type_ref = 3"), 0);
}

TEST_P(Gateway, RejectedStatementsCarryTheDriversMessage) {
  try {
    general::ExecuteSql("UPDATE no_such_table SET x = 1", "");
    FAIL() << "accepted";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, orvane::err::StatementRejected);
    // The description has to name the missing table, so the driver's own message must survive the
    // translation to the common error number.
    EXPECT_NE(e.description.find("no_such_table"), std::string::npos) << e.description;
    EXPECT_NE(e.nativeError, 0);
  }
}

// Each thread remembers the connection string it was given; a thread that was given none has
// nothing to connect with.
TEST_P(Gateway, ConnectionStringIsRememberedPerThread) {
  const std::string cs = connectionString();
  const std::string query = "SELECT count(*) FROM lookup_type";
  Variant given, remembered;
  long other = 0;
  // The first call hands over the string and the look-ups then pass "". Applying an empty string
  // in between must not erase what the thread remembers. The results are compared after the join,
  // on the test's own thread.
  std::thread first([&] {
    general::ExecuteSql("INSERT INTO lookup_type (lookup_type_code) VALUES ('X')", cs);
    given = general::LookupValue(query, "");
    general::applyConnectionString("");
    remembered = general::LookupValue(query, "");
  });
  first.join();
  // This thread starts after the first one remembered a string, yet it has none of its own and
  // fails to connect.
  std::thread second([&] { other = failureOf([&] { general::LookupValue(query, ""); }).number; });
  second.join();
  EXPECT_EQ(given, Variant("1"));
  EXPECT_EQ(remembered, Variant("1"));
  EXPECT_EQ(other, orvane::err::ConnectionFailed);
  EXPECT_EQ(orvane::frame::state().CurrentConnectionString, cs);
}

TEST_P(Gateway, ABlankConnectionStringReplacesTheRememberedOne) {
  // A single space is not empty, so it replaces the working string and the connection fails. The
  // bad value stays behind as the thread's current one.
  EXPECT_EQ(failureOf([] { general::LookupValue("SELECT 1", " "); }).number,
            orvane::err::ConnectionFailed);
  EXPECT_EQ(orvane::frame::state().CurrentConnectionString, " ");
}

INSTANTIATE_TEST_SUITE_P(Backends, Gateway, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
