// The statements that mail merge and the duplicate search send to SQL Server, seen through the
// recording stand-in: the texts sites' servers have always received, and which ones run at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/recording_backend.hpp"
#include "fixtures/sql_server_fixture.hpp"
#include "fixtures/variant_print.hpp"
#include "frame/thread_state.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/mailmerge.hpp"

namespace {

using orvane::Variant;
using orvane::test::failureOf;
using orvane::test::Table;
using Statements = std::vector<std::string>;

// Tests queue the server's answers first, then run the members, and at the end compare
// server.statements() with the full texts in the order sent.
class MergeSearchStatements : public orvane::test::SqlServerTest {
 protected:
  // The catalogue answers the column's type.
  void columnType(const std::string& table, const std::string& column, const std::string& type) {
    // The whole statement has to match, so table and column are given in lower case here. A key
    // written as LOCATION.Postcode is still expected to find location.postcode.
    server.answerExact("SELECT data_type FROM information_schema.columns WHERE table_name = '" +
                           table + "' AND column_name = '" + column + "'",
                       Table::value(Variant(type), "data_type"));
  }
};

// The beginning shared by the catalogue look-ups, which tells them apart from a search statement.
const std::string kCatalogue = "SELECT data_type FROM information_schema.columns";

// Follows one merge through its look-ups: email 6106 has individual 0 and organisation 504, that
// organisation leads to member 204, and 204 takes the place of [/MEM] in the field's own
// statement.
TEST_F(MergeSearchStatements, AMergeRunsEachFieldFoundOnceForTheRecipientsMember) {
  // The text given to answer is just the beginning of the statement it serves; the full one goes
  // on with the WHERE clause.
  server.answer("SELECT isNull(individual_ref,0), isNull(organisation_ref,0) FROM email",
                Table{{"i", "o"}, {{Variant(std::int32_t{0}), Variant(std::int32_t{504})}}});
  server.answer("SELECT member_ref FROM member", Table::value(Variant(std::int32_t{204})));
  // Two fields are on offer but the body holds only [Org], so the [Town] statement must not be
  // sent.
  server.answer("SELECT m.merge_field , m.merge_sql",
                Table{{"merge_field", "merge_sql"},
                      {{Variant("[Org]"), Variant("SELECT name FROM o WHERE m = [/MEM]")},
                       {Variant("[Town]"), Variant("SELECT town FROM t WHERE m = [/MEM]")}}});
  server.answer("SELECT name FROM o", Table::value(Variant("Brackenridge")));

  orvane::MailMerge merge;
  // [Org] stands here three times and is still looked up once. Field names are matched with their
  // letter case, so [org] stays in the text.
  std::string body = "[Org], [Org] and [Org]; [org] is not a field";
  std::int32_t emailRef = 6106, group = 1;
  orvane::Optional<bool> omitted;
  std::string connection;
  EXPECT_EQ(merge.BuildEmailText(body, emailRef, group, omitted, connection),
            "Brackenridge, Brackenridge and Brackenridge; [org] is not a field");
  EXPECT_EQ(server.statements(),
            (Statements{
                "SELECT isNull(individual_ref,0), isNull(organisation_ref,0) FROM email WHERE "
                "email_ref= 6106",
                "SELECT member_ref FROM member WHERE organisation_ref = 504",
                "SELECT m.merge_field , m.merge_sql FROM web_mailmerge m JOIN "
                "web_mailmerge_permission p ON p.web_mailmerge_ref = m.web_mailmerge_ref AND "
                "web_mailmerge_group_ref = 1 ORDER BY m.merge_description",
                "SELECT name FROM o WHERE m = 204",
            }));
  // LastSql keeps the member look-up although two more statements followed it, so it cannot be
  // read as the last statement sent.
  EXPECT_EQ(merge.LastSql, "SELECT member_ref FROM member WHERE organisation_ref = 504");
}

TEST_F(MergeSearchStatements, RecipientAndRecordLookUps) {
  orvane::MailMerge merge;
  // The blanks around the first reference must be gone from the statement, which lists
  // (6001,6103).
  std::string refs = " 6001 ,6103", connection;
  std::int32_t emailRef = 6001, group = 5;
  bool clear = false;
  merge.GetEmailAddresses(refs, connection);
  merge.GetIndividualRef(emailRef);
  merge.GetEmailAddress(emailRef);
  merge.GetMergeFields(group, clear, connection);
  // No answers are queued in this test, since it compares the statement texts and not what the
  // members return.
  EXPECT_EQ(server.statements(),
            (Statements{
                "SELECT isNull(o.company_name + ' ', '') + isNull(i.forenames + ' ', '') + "
                "isNull(i.surname + ' ', '') + '(' + e.email_address + ')' AS display_name FROM "
                "email e LEFT OUTER JOIN individual i ON i.individual_ref = e.individual_ref LEFT "
                "OUTER JOIN organisation o ON o.organisation_ref = e.organisation_ref WHERE "
                "e.email_ref IN (6001,6103) ORDER BY isNull(i.surname, o.company_name)",
                "SELECT isNull(individual_ref,0) FROM email WHERE email_ref= 6001",
                "SELECT isNull(email_address,'') FROM email WHERE email_ref= 6001",
                "SELECT m.merge_field , m.merge_description FROM web_mailmerge m JOIN "
                "web_mailmerge_permission p ON p.web_mailmerge_ref = m.web_mailmerge_ref AND "
                "web_mailmerge_group_ref = 5 ORDER BY m.merge_description",
            }));
}

TEST_F(MergeSearchStatements, AReferenceThatIsNoWholeNumberFailsBeforeAnyStatement) {
  // Every list starts with a valid reference, so checking the first item alone would not do.
  // "6001," fails for the empty item after its comma, and 6.5 because it is not whole.
  for (const char* refs : {"6001,6002 OR 1=1", "6001,", "6001,6.5", "6001;DROP TABLE email"}) {
    SCOPED_TRACE(refs);
    orvane::MailMerge merge;
    std::string list = refs, connection;
    EXPECT_EQ(failureOf([&] { merge.GetEmailAddresses(list, connection); }).number, 13);

    // With this flag on, the same failure is no longer thrown: the member returns an empty text
    // and leaves number and description in LastError.
    orvane::frame::state().CurrentSysDebug = true;
    // A value set beforehand makes it visible that the failing call clears LastSql.
    merge.LastSql = "before";
    EXPECT_EQ(merge.GetEmailAddresses(list, connection), "");
    EXPECT_EQ(merge.LastError, "13: Type mismatch");
    EXPECT_EQ(merge.LastSql, "");
    // The flag lives outside the merge object, so it has to be switched off again: the next round
    // first expects the error to be thrown.
    orvane::frame::state().CurrentSysDebug = false;
  }
  // Covers all lists in both modes, so no part of a bad list ever reached the server.
  EXPECT_EQ(server.statements(), Statements{});
}

TEST_F(MergeSearchStatements, SearchStatementsJoinEachTableOntoTheMember) {
  columnType("individual", "surname", "varchar");
  columnType("individual", "forenames", "nvarchar");
  columnType("location", "postcode", "varchar");
  columnType("organisation", "company_name", "varchar");
  columnType("member", "account_name", "varchar");
  // The one numeric column here. Its values are written without quotes: " 12 " becomes 12, and an
  // empty value becomes NULL.
  columnType("member", "individual_ref", "int");
  columnType("email", "email_address", "varchar");
  const std::string select = "SELECT member_ref, member.individual_ref FROM member";
  // Joins come in a fixed table order while conditions follow the order of adding: in the second
  // case the postcode is added first, yet organisation a1 is joined before location a3. Location
  // is reached through individual_loc or organisation_loc, depending on which other table is
  // searched. With no columns the statement has no WHERE at all.
  const struct {
    // Pairs in a vector keep the order of adding, which the WHERE clause repeats; a map would sort
    // them.
    std::vector<std::pair<std::string, std::string>> columns;
    std::string statement;
  } cases[] = {
      {{{"individual.surname", "O'Neil"}, {"LOCATION.Postcode", "CF11 9HB"}},
       select + " INNER JOIN individual a0 ON a0.individual_ref = member.individual_ref"
                " INNER JOIN individual_loc a2 ON a2.individual_ref = member.individual_ref"
                " INNER JOIN location a3 ON a3.location_ref = a2.location_ref"
                " WHERE a0.surname = 'O''Neil' AND a3.postcode = 'CF11 9HB'"},
      {{{"location.postcode", "LS6 3QT"}, {"organisation.company_name", "Northgate"}},
       select + " INNER JOIN organisation a1 ON a1.organisation_ref = member.organisation_ref"
                " INNER JOIN organisation_loc a2 ON a2.organisation_ref = member.organisation_ref"
                " INNER JOIN location a3 ON a3.location_ref = a2.location_ref"
                " WHERE a3.postcode = 'LS6 3QT' AND a1.company_name = 'Northgate'"},
      {{{"individual.surname", "Jones"},
        {"individual.forenames", "Gareth"},
        {"member.individual_ref", ""}},
       select +
           " INNER JOIN individual a0 ON a0.individual_ref = member.individual_ref"
           " WHERE a0.surname = 'Jones' AND a0.forenames = 'Gareth' AND member.individual_ref = "
           "NULL"},
      {{{"member.account_name", "Mr G L Jones"}},
       select + " WHERE member.account_name = 'Mr G L Jones'"},
      {{{"email.email_address", "a@b.com"}},
       select + " INNER JOIN email a0 ON a0.individual_ref = member.individual_ref"
                " INNER JOIN lookup e ON e.lookup_ref = a0.type AND e.lookup_code NOT LIKE 'WWW%'"
                " WHERE a0.email_address = 'a@b.com'"},
      {{{"member.individual_ref", " 12 "}}, select + " WHERE member.individual_ref = 12"},
      {{}, select},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    orvane::dedupe search;
    // Building the text also needs the column types from the server, so the connection is set
    // before SearchSQL is called.
    search.DNSConnectionString = server.connectionString();
    // The pair is copied, which gives addColumns strings that are not const although the table is.
    for (auto [key, value] : c.columns) search.addColumns(key, value);
    EXPECT_EQ(search.SearchSQL(), c.statement);
  }
}

TEST_F(MergeSearchStatements, AColumnKeyThatIsNoCatalogueColumnRunsNoSearch) {
  // The column behind several of the bad keys does exist, so a key such as individual.surname'--
  // must be refused for its form and not for an unknown name.
  columnType("individual", "surname", "varchar");
  for (const char* key :
       {"individual.surname'--", "individual.[surname]", "individual.surname;DROP TABLE member",
        "individual.\"surname\"", "individual", "ind ividual.surname", "individual.", ".surname"}) {
    SCOPED_TRACE(key);
    orvane::dedupe search;
    search.DNSConnectionString = server.connectionString();
    std::string column = key, value = "Jones";
    search.addColumns(column, value);
    // addColumns takes the key without complaint; the refusal comes from search, before it sends
    // anything.
    const orvane::Error failure = failureOf([&] { search.search(); });
    EXPECT_EQ(failure.number, 5);
    // Other failures carry the number 5 too, so the description has to show that the key was the
    // cause.
    EXPECT_NE(failure.description.find("column key"), std::string::npos) << failure.description;
  }
  EXPECT_EQ(server.statements(), Statements{});

  // A plain name the catalogue does not know is looked up, and then nothing more runs.
  orvane::dedupe search;
  search.DNSConnectionString = server.connectionString();
  std::string known = "individual.surname", unknown = "individual.surnam", value = "Jones";
  // The known column goes first, so that finding it must not be enough to start the search.
  search.addColumns(known, value);
  search.addColumns(unknown, value);
  const orvane::Error failure = failureOf([&] { search.search(); });
  EXPECT_EQ(failure.number, 5);
  EXPECT_EQ(failure.description, "the column individual.surnam is not in the database catalogue");
  // How many look-ups are sent is left open; each statement that was sent must be a look-up.
  for (const std::string& sent : server.statements()) {
    EXPECT_TRUE(sent.starts_with(kCatalogue)) << sent;
  }
}

}  // namespace
