/*
 * Holds every backend to the same visible behaviour, so that the classes above the database layer
 * need not know which server they run on. Rows written with exec are read back by three routes:
 * the fixture's scalar, the look-ups in general, and row sets from a borrowed connection.
 * Procedures go through that same connection, described as a ProcedureCall and run with
 * callExecute for a returned value or callRows for rows. Row sets move forward only, tested with
 * eof and advanced with next. Failures are compared by error number, as message wording varies
 * between servers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "db/backend.hpp"
#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "db/sql_text.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
namespace general = orvane::general;
using orvane::Variant;
using orvane::VarType;

class Backend : public orvane::test::DatabaseTest {};

// What a row set and the look-ups make of each kind of column, so that the classes read the same
// values whatever the server. Numbers may arrive as Long or Double; their text is what counts.
TEST_P(Backend, ReadsEveryColumnTypeAsTheLookupsExpect) {
  // The row covers the awkward texts at once: an empty forenames, a surname with outer spaces and
  // non-ASCII letters, and honours left out so that it is Null.
  exec(
      "INSERT INTO individual (individual_ref, individual_status, title, forenames, surname, "
      "date_of_birth) VALUES (7, 3, 'Dr', '', '  Zoë Łukasz 日本 ', '1970-01-31 13:45:00')");
  exec("INSERT INTO ind_programme (ind_prog_ref, value, start_date) VALUES (1, 2.5, NULL)");
  exec("INSERT INTO ind_programme (ind_prog_ref, value) VALUES (2, 40)");
  // The type and text describe the value as a row set gives it; lookup is what LookupValue makes
  // of the same query.
  struct Case {
    const char* select;
    VarType type;
    const char* text;  // of the value read; nullptr for Null
    Variant lookup;
  };
  // The two routes differ on purpose. A look-up turns numbers into text (7 becomes "7"), trims the
  // surname's outer spaces, and gives false for an empty text as well as for Null, so its callers
  // can't tell those two apart.
  const Case cases[] = {
      {"individual_ref FROM individual", VarType::Long, "7", Variant("7")},
      {"individual_status FROM individual", VarType::Long, "3", Variant("3")},
      {"title FROM individual", VarType::String, "Dr", Variant("Dr")},
      {"forenames FROM individual", VarType::String, "", Variant(false)},
      {"surname FROM individual", VarType::String, "  Zoë Łukasz 日本 ",
       Variant("Zoë Łukasz 日本")},
      {"date_of_birth FROM individual", VarType::String, "1970-01-31 13:45:00",
       Variant("1970-01-31 13:45:00")},
      {"honours FROM individual", VarType::Null, nullptr, Variant(false)},
      {"count(*) FROM individual", VarType::Long, "1", Variant("1")},
      {"value FROM ind_programme WHERE ind_prog_ref = 1", VarType::Double, "2.5", Variant("2.5")},
      {"start_date FROM ind_programme WHERE ind_prog_ref = 1", VarType::Null, nullptr,
       Variant(false)},
  };
  for (const Case& c : cases) {
    std::string sql = std::string("SELECT ") + c.select;
    Variant value = scalar(sql);
    EXPECT_EQ(value.type(), c.type) << sql << ": " << value.typeName();
    if (c.text != nullptr) {
      EXPECT_EQ(value.toString(), c.text) << sql;
    }
    EXPECT_EQ(general::LookupValue(sql, ""), c.lookup) << sql;
  }
  // A whole number in this column may arrive as Long or Double, so the type is left open, but its
  // text must be "40" with no decimal part.
  Variant whole = scalar("SELECT value FROM ind_programme WHERE ind_prog_ref = 2");
  EXPECT_TRUE(whole.isNumeric()) << whole.typeName();
  EXPECT_EQ(general::LookupText("SELECT value FROM ind_programme WHERE ind_prog_ref = 2", ""),
            "40");
}

TEST_P(Backend, RowsAreReadForwardByPositionOrByName) {
  for (const char* town : {"Ely", "Bath", "Wells"}) {
    exec(std::string("INSERT INTO location (town) VALUES ('") + town + "')");
  }
  auto connection = db::borrow(connectionString());
  // The dialect writes the alias so that its capitals survive, as fieldName shows. Reading by name
  // ignores case, so "townname" finds the same column.
  auto rows = connection->query("SELECT location_ref, town AS " + dialect().alias("TownName") +
                                " FROM location ORDER BY town");
  ASSERT_EQ(rows->fieldCount(), 2);
  EXPECT_EQ(rows->fieldName(1), "TownName");
  std::string seen;
  for (; !rows->eof(); rows->next()) seen += rows->field("townname").toString() + ";";
  EXPECT_EQ(seen, "Bath;Ely;Wells;");
  // The loop has run past the last row, so a read by position fails for want of a current record.
  // An unknown name reports ItemNotFound even here, which means that the name is checked before
  // the row.
  EXPECT_EQ(orvane::test::failureOf([&] { rows->field(0); }).number, orvane::err::NoCurrentRecord);
  EXPECT_EQ(orvane::test::failureOf([&] { rows->field("missing"); }).number,
            orvane::err::ItemNotFound);

  // A query without matches still gives a row set, already at its end, not a failure.
  auto none = connection->query("SELECT town FROM location WHERE town = 'Nowhere'");
  EXPECT_TRUE(none->eof());
}

// Text comparisons ignore letter case, as under the sites' server collation.
TEST_P(Backend, TextComparisonsIgnoreLetterCase) {
  exec("INSERT INTO location (town, postcode) VALUES ('Ely', 'CB7 4AB')");
  EXPECT_EQ(count("location", "town = 'ELY'"), 1);
  EXPECT_EQ(count("location", "postcode LIKE 'cb7%'"), 1);
}

// A key written explicitly moves the identity on, as on the sites' server, so the next generated
// key does not collide with it.
TEST_P(Backend, IdentityFollowsExplicitlyInsertedKeys) {
  Variant first = general::InsertReturningIdentity("INSERT INTO location (town) VALUES ('A')", "");
  ASSERT_TRUE(first.isNumeric()) << first.typeName();
  // If the first key is 1, B is written at 101 and C must get 102, which is first + 101. An
  // identity that ignored the explicit key would give C the key 2.
  exec("INSERT INTO location (location_ref, town) VALUES (" + std::to_string(first.toLong() + 100) +
       ", 'B')");
  Variant next = general::InsertReturningIdentity("INSERT INTO location (town) VALUES ('C')", "");
  EXPECT_EQ(next.toLong(), first.toLong() + 101);
  EXPECT_EQ(
      general::LookupText("SELECT town FROM location WHERE location_ref = " + next.toString(), ""),
      "C");
}

// Builds a call from the procedure's name, its typed parameters and the name of the value it
// returns. callExecute hands back that value, here the key of the new page instance.
db::ProcedureCall newPageInstance(int reportRef, const std::string& pageName) {
  return {"usp_insertNewPageInstance",
          {{"ReportRef", db::ParameterType::Long, Variant(reportRef)},
           {"PageName", db::ParameterType::Text, Variant(pageName)},
           {"PageReportRef", db::ParameterType::Long, Variant(1)},
           {"ContextUser", db::ParameterType::Text, Variant("jo")}},
          "ReturnID"};
}

// This call names no return value, as its answer is the row itself, read through callRows. The key
// is passed on as the Variant it arrived in, from callExecute or from a field.
db::ProcedureCall pageInstance(const Variant& ref) {
  return {"usp_getReportPageInstanceFromRptPgInstanceRef",
          {{"PageInstanceRef", db::ParameterType::Long, ref}},
          std::nullopt};
}

TEST_P(Backend, ProceduresTakeTypedParametersAndGiveRowsAndReturnValues) {
  auto connection = db::borrow(connectionString());
  // The name is passed with its quote doubled and is read back below with a single one, so callers
  // of this procedure hand over text already doubled for SQL. The dash and the umlaut show that
  // non-ASCII text survives both ways.
  Variant first = connection->callExecute(newPageInstance(4, "O''Neil – Übersicht"));
  Variant second = connection->callExecute(newPageInstance(4, "Second"));
  ASSERT_EQ(first.type(), VarType::Long) << first.typeName();
  EXPECT_EQ(second.toLong(), first.toLong() + 1);

  auto rows = connection->callRows(pageInstance(first));
  ASSERT_FALSE(rows->eof());
  EXPECT_EQ(rows->field("PageName"), Variant("O'Neil – Übersicht"));
  EXPECT_EQ(rows->field("Report_REF"), Variant(4));
  rows->next();
  EXPECT_TRUE(rows->eof());

  // An empty text and a Null are sent side by side because they must stay distinct: the counts
  // below look for '' in one column and NULL in the other.
  Variant parameter =
      connection->callExecute({"usp_insertNewReportParameter",
                               {{"ParameterName", db::ParameterType::Text, Variant("From")},
                                {"ParameterValue", db::ParameterType::Text, Variant("")},
                                {"ParameterPrompt", db::ParameterType::Text, Variant::null()},
                                {"ParameterUserDefined", db::ParameterType::Boolean, Variant(true)},
                                {"ParameterValueType", db::ParameterType::Long, Variant(2)},
                                {"ParameterContextRef", db::ParameterType::Text, Variant("ctx")}},
                               "ReturnParamID"});
  // Only a numeric key is asked for here, whereas usp_insertNewPageInstance must give a Long.
  ASSERT_TRUE(parameter.isNumeric()) << parameter.typeName();
  std::string where = "report_parameter_ref = " + parameter.toString();
  EXPECT_EQ(count("report_parameter", where + " AND parameter_value = ''"), 1);
  EXPECT_EQ(count("report_parameter", where + " AND parameter_prompt IS NULL"), 1);
  // The flag is compared through toBoolean, so the column type a server uses for it does not
  // matter.
  EXPECT_TRUE(
      scalar("SELECT parameter_user_defined FROM report_parameter WHERE " + where).toBoolean());
}

// The report classes call a procedure for each row of another on the same connection.
TEST_P(Backend, AProcedureRunsWhileTheRowsOfAnotherAreOpen) {
  auto connection = db::borrow(connectionString());
  Variant a = connection->callExecute(newPageInstance(9, "A"));
  Variant b = connection->callExecute(newPageInstance(9, "B"));
  auto outer = connection->query(
      "SELECT report_page_instance_ref FROM report_page_instance ORDER BY "
      "report_page_instance_ref");
  std::string names;
  for (; !outer->eof(); outer->next()) {
    // The outer row set is still open and must keep its place while this call runs on its
    // connection. The key comes from an existing row, so a row is there to read without testing
    // eof.
    auto inner = connection->callRows(pageInstance(outer->field(0)));
    names += inner->field("PageName").toString();
  }
  EXPECT_EQ(names, "AB");
  EXPECT_EQ(b.toLong(), a.toLong() + 1);
}

TEST_P(Backend, ProcedureFailuresAreRejectedStatements) {
  auto connection = db::borrow(connectionString());
  orvane::Error e = orvane::test::failureOf([&] {
    // The name matches no procedure, so the failure comes from the server and must arrive as
    // StatementRejected, with the name in its description.
    connection->callRows({"usp_noSuchProcedure", {}, {}});
  });
  EXPECT_EQ(e.number, orvane::err::StatementRejected);
  // PostgreSQL reports the name folded to lower case.
  std::string lowered = e.description;
  for (char& c : lowered) c = orvane::db::asciiLower(c);
  EXPECT_NE(lowered.find("usp_nosuchprocedure"), std::string::npos) << e.description;
  // The same connection is used again, not a fresh one: a rejected call must not leave it unable
  // to run the next.
  EXPECT_EQ(connection->callExecute(newPageInstance(1, "after")).type(), VarType::Long);
}

// Each thread has its own remembered connection string and its own pool.
TEST_P(Backend, TwoThreadsUseTheirOwnConnectionStrings) {
  // Both databases hold the same setting name with different values, so a read that went to the
  // wrong one would show up as the other's word.
  std::string other = otherDatabase();
  general::ExecuteSql("INSERT INTO web_config (global_config, setting) VALUES ('db', 'first')",
                      connectionString());
  general::ExecuteSql("INSERT INTO web_config (global_config, setting) VALUES ('db', 'second')",
                      other);
  const std::string query = "SELECT setting FROM web_config WHERE global_config = 'db'";
  std::string seen[2];
  std::thread threads[2];
  const std::string strings[2] = {connectionString(), other};
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value, as the loop moves on while the thread runs. Each thread
    // appends only to its own element of seen, which is read after both joins, so no lock is
    // needed.
    threads[i] = std::thread([&, i] {
      // The string is remembered per thread, so it has to be applied inside the thread; applied
      // outside, it would set the starting thread's string instead.
      general::applyConnectionString(strings[i]);
      for (int round = 0; round < 20; ++round) seen[i] += general::LookupText(query, "") + " ";
    });
  }
  for (std::thread& t : threads) t.join();
  std::string first, second;
  for (int round = 0; round < 20; ++round) {
    first += "first ";
    second += "second ";
  }
  EXPECT_EQ(seen[0], first);
  EXPECT_EQ(seen[1], second);
}

// The tests above are only patterns until this line creates one copy of each for every backend
// that backends() lists.
INSTANTIATE_TEST_SUITE_P(Backends, Backend, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
