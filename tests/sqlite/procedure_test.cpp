/*
 * Runs procedures that are kept as SQL text in the orvane_procedure table and called by name with
 * typed parameters. The fixture stores two of them before each test; the tests then call them on a
 * borrowed connection, taking a single value through callExecute or rows through callRows. Effects
 * on lookup_type are read back with scalar and count, apart from the call's own answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
using orvane::Variant;

class Procedures : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Doubled quotes in the outer literal store single ones, so the body holds 'official' and
    // 'local'. The insert does the work and the select after it supplies the value.
    exec(
        "INSERT INTO orvane_procedure (name, body) VALUES ('test_addType', '"
        "INSERT INTO lookup_type (lookup_type_code, lookup_type_desc) "
        "VALUES (:Code, CASE WHEN :Official THEN ''official'' ELSE ''local'' END);\n"
        "SELECT last_insert_rowid() AS NewRef')");
    exec(
        "INSERT INTO orvane_procedure (name, body) VALUES ('test_listTypes', '"
        "UPDATE lookup_type SET lookup_type_desc = upper(lookup_type_desc) WHERE :Shout;\n"
        "SELECT lookup_type_ref AS TypeRef, lookup_type_desc AS TypeDesc FROM lookup_type "
        "WHERE lookup_type_ref >= :FromRef ORDER BY lookup_type_ref')");
  }

  // Neither body mentions Unused, so these calls also show that a surplus parameter is accepted.
  // ReturnID differs from the column name NewRef: the value is found by position.
  static db::ProcedureCall addType(const std::string& code, bool official) {
    return {"test_addType",
            {{"Code", db::ParameterType::Text, Variant(code)},
             {"Official", db::ParameterType::Boolean, Variant(official)},
             {"Unused", db::ParameterType::Long, Variant(7)}},
            "ReturnID"};
  }
};

TEST_P(Procedures, ReturnTheFirstValueOfTheLastStatement) {
  auto connection = db::borrow(connectionString());
  Variant first = connection->callExecute(addType("CTRY", true));
  Variant second = connection->callExecute(addType("TELT", false));
  EXPECT_EQ(first, Variant(1));
  EXPECT_EQ(second, Variant(2));
  EXPECT_EQ(scalar("SELECT lookup_type_desc FROM lookup_type WHERE lookup_type_ref = 1"),
            Variant("official"));
  EXPECT_EQ(scalar("SELECT lookup_type_desc FROM lookup_type WHERE lookup_type_ref = 2"),
            Variant("local"));

  // Without a return name the answer is empty, yet the insert still runs, hence three rows.
  db::ProcedureCall withoutReturn = addType("X", false);
  withoutReturn.returnName.reset();
  EXPECT_TRUE(connection->callExecute(withoutReturn).isEmpty());
  EXPECT_EQ(count("lookup_type"), 3);
}

TEST_P(Procedures, GiveTheRowsOfTheLastStatement) {
  auto connection = db::borrow(connectionString());
  for (const char* code : {"A", "B", "C"}) connection->callExecute(addType(code, false));
  // Procedure, parameter and column names differ in case from the stored ones and must still
  // match. All three descriptions are put in capitals first; then the text "2", passed as a Long,
  // keeps references 2 and 3.
  db::ProcedureCall list{"TEST_LISTTYPES",
                         {{"fromref", db::ParameterType::Long, Variant("2")},
                          {"Shout", db::ParameterType::Boolean, Variant(true)}},
                         std::nullopt};
  auto rows = connection->callRows(list);
  std::string seen;
  for (; !rows->eof(); rows->next()) {
    seen += rows->field("TypeRef").toString() + "=" + rows->field("typedesc").toString() + " ";
  }
  EXPECT_EQ(seen, "2=LOCAL 3=LOCAL ");
}

TEST_P(Procedures, FailLikeTheServerForAMissingProcedureOrParameter) {
  auto connection = db::borrow(connectionString());
  struct Case {
    db::ProcedureCall call;
    std::string message;
  };
  // The second call leaves out FromRef, and the message names it with "@" although the body writes
  // ":FromRef".
  const Case cases[] = {
      {{"usp_noSuchThing", {}, std::nullopt}, "Could not find stored procedure 'usp_noSuchThing'."},
      {{"test_listTypes", {{"Shout", db::ParameterType::Boolean, Variant(false)}}, std::nullopt},
       "Procedure or function 'test_listTypes' expects parameter '@FromRef', which was not "
       "supplied."},
  };
  for (const Case& c : cases) {
    try {
      connection->callRows(c.call);
      ADD_FAILURE() << c.call.name;
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, orvane::err::StatementRejected);
      EXPECT_EQ(e.description, c.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Procedures, testing::Values("sqlite"), orvane::test::backendName);

}  // namespace
