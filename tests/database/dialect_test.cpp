/*
 * Runs the SQL fragments that each backend's dialect supplies and checks that the results agree
 * across servers. The tests splice a fragment into a statement, run it through the general look-up
 * functions or a borrowed connection, and compare the answer with one fixed expectation. The
 * look-ups pass an empty connection string, so they depend on the one the thread already holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/gateway.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
namespace general = orvane::general;

// What each server makes of its dialect's pieces, so that a statement written once means the same
// on every backend.
class Dialect : public orvane::test::DatabaseTest {
 protected:
  std::string text(const std::string& expression) {
    return general::LookupText("SELECT " + expression, "");
  }
};

TEST_P(Dialect, NowIsLocalTimeInWholeSecondsThatCompareWithStoredDates) {
  std::string now = text(dialect().now());
  // Nineteen characters are the length of a form like 2024-03-05 14:30:00, with no fraction or
  // zone. The assertion stops the test here because the next line reads index 10.
  ASSERT_EQ(now.size(), 19u) << now;
  EXPECT_EQ(now[10], ' ') << now;
  exec("INSERT INTO contact (contact_ref, valid_from) VALUES (1, " + dialect().now() + ")");
  // now() is worked out again in this statement, later than the stored value, so "not after" must
  // hold.
  EXPECT_EQ(count("contact", "valid_from <= " + dialect().now()), 1);
  EXPECT_EQ(general::LookupText("SELECT valid_from FROM contact", "").substr(0, 10),
            now.substr(0, 10));
}

TEST_P(Dialect, FormatsDatesAsDayMonthYear) {
  // Slashed dates are read day first: 05/03/2024 must come out as 05 Mar, not 03 May.
  exec("INSERT INTO contact (contact_ref, valid_from) VALUES (1, " +
       dialect().dateLiteral("05/03/2024 14:30") + ")");
  exec("INSERT INTO contact (contact_ref, valid_from) VALUES (2, " +
       dialect().dateLiteral("2025-12-31") + ")");
  exec("INSERT INTO contact (contact_ref) VALUES (3)");
  std::string shown;
  for (int ref : {1, 2, 3}) {
    shown += general::LookupText("SELECT " + dialect().date106("valid_from") +
                                     " FROM contact WHERE contact_ref = " + std::to_string(ref),
                                 "") +
             ";";
  }
  // Contact 3 has no date. Its NULL passes through date106 and LookupText gives "", hence the last
  // bare semicolon.
  EXPECT_EQ(shown, "05 Mar 2024;31 Dec 2025;;");
  // Another spelling of the same moment must give an equal value, time of day included.
  EXPECT_EQ(count("contact", "valid_from = " + dialect().dateLiteral("5 Mar 2024 14:30:00")), 1);
}

TEST_P(Dialect, RefusesDateTextThatIsNoDate) {
  for (const char* caller : {"tomorrow", "2024-13-45", "1'; DROP TABLE location; --"}) {
    // The failure comes while the literal is being built, so the text never reaches a statement.
    EXPECT_EQ(orvane::test::failureOf([&] { dialect().dateLiteral(caller); }).number,
              orvane::err::TypeMismatch)
        << caller;
  }
}

TEST_P(Dialect, ReplacesNullJoinsTextsAndKeepsTheCaseOfAliases) {
  exec("INSERT INTO location (location_ref, town, county) VALUES (1, 'Ely', NULL)");
  // isNull takes both of its SQL arguments as one piece of text. The NULL county becomes 'none',
  // and joining it with '/' and the town gives none/Ely.
  std::string joined = dialect().isNull("county, 'none'") + " " + std::string(dialect().concat()) +
                       " '/' " + std::string(dialect().concat()) + " town";
  // The rows belong to the loan's connection, so the loan is kept while they are read.
  auto connection = orvane::db::borrow(connectionString());
  auto rows = connection->query("SELECT " + joined + " AS " + dialect().alias("PlaceName") +
                                " FROM location");
  EXPECT_EQ(rows->fieldName(0), "PlaceName");
  EXPECT_EQ(rows->field(0), Variant("none/Ely"));
}

TEST_P(Dialect, AnswersColumnTypesInSqlServerNames) {
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  };
  for (const Case& c :
       {Case{"individual", "individual_ref", "int"}, Case{"individual", "surname", "varchar"},
        Case{"INDIVIDUAL", "Surname", "varchar"}, Case{"individual", "date_of_birth", "datetime"},
        Case{"location", "postcode", "varchar"}}) {
    // columnTypeQuery returns a statement, which the look-up then runs. Table and column names
    // match in either case, as INDIVIDUAL.Surname shows.
    EXPECT_EQ(general::LookupValue(dialect().columnTypeQuery(c.table, c.column), ""),
              Variant(c.type))
        << c.table << "." << c.column;
  }
  // An unknown column or table is not an error: the look-up just finds nothing and gives false.
  EXPECT_EQ(general::LookupValue(dialect().columnTypeQuery("individual", "missing"), ""),
            Variant(false));
  EXPECT_EQ(general::LookupValue(dialect().columnTypeQuery("nowhere", "surname"), ""),
            Variant(false));
}

INSTANTIATE_TEST_SUITE_P(Backends, Dialect, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
