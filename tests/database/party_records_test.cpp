// People, organisations and contacts created on the sample database, checked on the rows they
// leave: derived names and genders, membership accounts, and an organisation's one current main
// contact and a person's one current main organisation after every call.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/simultaneous.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;
using Arguments = std::vector<std::pair<std::string, Variant>>;

// Drives person, organisation and contact creation by argument name through one shared object,
// then reads the written rows back as text. Each call gives two things to check: its result, which
// is the new row's reference, and the arguments as they stand afterwards, because a call may fill
// in one left empty. The helpers turn a reference into a short joined string, so a single
// comparison covers several columns. A fresh fixture is built for each test on each backend, but
// calls within one test build on the rows left by earlier ones, so their order matters.
class PartyRecords : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The tests name sample rows by their literal references, such as organisation 501 and contact
    // 701, so the sample has to be loaded before any of them runs.
    loadSample();
    a = orvane::create("Orvane.address");
  }

  orvane::test::CallOutcome person(Arguments args) {
    return callNamed(a, "AddIndividual", std::move(args));
  }
  // The two references go in first and the test's own arguments follow. `more` is taken by value,
  // so its entries can be moved out without touching the caller's list.
  orvane::test::CallOutcome contact(int organisationRef, int individualRef, Arguments more) {
    Arguments args{{"organisationRef", organisationRef}, {"individualRef", individualRef}};
    for (auto& argument : more) args.push_back(std::move(argument));
    return callNamed(a, "AddContact", std::move(args));
  }
  // The columns of one row of `table` joined by "|", "-" for Null.
  std::string row(const std::string& table, const std::string& columns, const std::string& key,
                  long ref) {
    // The qualified name is needed: this four-argument row hides the base class's version, which
    // takes a whole statement. Table, columns and key are pasted in as they are, so they must be
    // plain SQL names.
    return DatabaseTest::row("SELECT " + columns + " FROM " + table + " WHERE " + key + " = " +
                             std::to_string(ref));
  }
  std::string individual(long ref, const std::string& columns) {
    return row("individual", columns, "individual_ref", ref);
  }
  // `owner` is the member column to search by, individual_ref or organisation_ref, so one helper
  // serves both kinds of account.
  std::string accountOf(const char* owner, long ref) {
    return row("member", "account_name", owner, ref);
  }
  // The first place is the main contact of the organisation, the second the main organisation of
  // the person: "Y|-" holds the first flag but not the second.
  std::string flagsOf(long contactRef) {
    return row("contact", "main_contact,main_organisation", "contact_ref", contactRef);
  }
  // How many current contacts of the owner hold the flag.
  long currentFlags(const std::string& flag, const std::string& owner) {
    // The dialect gives the current time as SQL text, so the database evaluates it inside the
    // condition. A Null bound is open; a start must lie strictly before now, while an end equal to
    // now still counts as current.
    const std::string now = dialect().now();
    return count("contact", "(valid_from IS NULL OR valid_from < " + now +
                                ") AND (valid_to IS NULL OR valid_to >= " + now + ") AND " + flag +
                                " = 'Y' AND " + owner);
  }
  long currentMainContacts(int organisationRef) {
    return currentFlags("main_contact", "organisation_ref = " + std::to_string(organisationRef));
  }
  long currentMainOrganisations(int individualRef) {
    return currentFlags("main_organisation", "individual_ref = " + std::to_string(individualRef));
  }

  orvane::ObjectRef a;
};

TEST_P(PartyRecords, GenderFollowsTheTitleUnlessGiven) {
  struct Case {
    const char* title;
    const char* given;
    const char* derived;
  };
  // A title matches whatever its case and with a trailing full stop, so "mrs." gives F. "Dr"
  // settles nothing and leaves the gender empty. A given gender beats the title: "Mr" with "F"
  // stays F.
  const Case cases[] = {
      {"Mrs", "", "F"}, {"Sir", "", "M"}, {"Dr", "", ""}, {"mrs.", "", "F"},
      {"Ms", "", "F"},  {"Mr", "F", "F"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto call = person({{"Title", c.title}, {"Surname", "Hollis"}, {"Gender", c.given}});
    EXPECT_EQ(call["Gender"], Variant(c.derived));
    const std::string stored = individual(call.result.toLong(), "gender");
    // An unknown gender has two forms: the argument comes back as an empty string, but the column
    // holds Null, which the helper shows as "-".
    EXPECT_EQ(stored, *c.derived == '\0' ? "-" : c.derived);
  }
}

// Known-as names cut the forenames to their first word; the person keeps them all.
TEST_P(PartyRecords, ForenamesAreStoredWholeAndLeftAsGiven) {
  auto call = person({{"Title", "Mrs"},
                      {"Forenames", "Mary Ann"},
                      {"Surname", "Smith"},
                      {"Honours", "OBE"},
                      {"Salutation", "Dear Mary"}});
  const long ref = call.result.toLong();
  // The argument must come back whole even though the known-as name uses only its first word.
  EXPECT_EQ(call["Forenames"], Variant("Mary Ann"));
  // The label is put together from title, initials, surname and honours: "Mary Ann" shortens to "M
  // A", giving "Mrs M A Smith OBE". The given salutation is stored unchanged.
  EXPECT_EQ(individual(ref, "forenames,initials,known_as,label_name,salutation"),
            "Mary Ann|M A|Mary|Mrs M A Smith OBE|Dear Mary");
  EXPECT_EQ(accountOf("individual_ref", ref), "Mrs M A Smith OBE");
  // The last statement of the call is the account insert, which comes after the person's own
  // because it needs the new reference.
  EXPECT_EQ(a->get("LastSql").toString(),
            "INSERT INTO member (individual_ref, account_name) VALUES (" + std::to_string(ref) +
                ",'Mrs M A Smith OBE')");
}

TEST_P(PartyRecords, NamesKeepTheirApostrophesAndNoNameLeavesNulls) {
  // With this pattern and no title, the known-as name must be just the surname, without the blank
  // that stands between the two placeholders.
  exec("UPDATE app_profile SET value = '<Title> <Surname>' WHERE entry = 'KnownAs'");
  const long brien = person({{"Surname", "O'Brien"}}).result.toLong();
  EXPECT_EQ(individual(brien, "surname,initials,known_as,label_name"), "O'Brien|-|O'Brien|O'Brien");
  EXPECT_EQ(accountOf("individual_ref", brien), "O'Brien");

  // With no part of a name given, the derived names are Null rather than empty strings, and so is
  // the account name, yet the person is still stored.
  const long nobody = person({{"Comments", "met at the fair"}}).result.toLong();
  EXPECT_EQ(individual(nobody, "title,forenames,initials,known_as,label_name,comments"),
            "-|-|-|-|-|met at the fair");
  EXPECT_EQ(accountOf("individual_ref", nobody), "-");
}

TEST_P(PartyRecords, TheTypeDecidesTheNationalInsuranceNumber) {
  struct Case {
    const char* number;
    int type;
    const char* stored;
  };
  // Type 0 drops the number and stores Null. Type 2 stores what was passed, so an empty number
  // stays an empty string and is told apart from Null.
  const Case cases[] = {{"AB123456C", 0, "-"}, {"", 2, ""}, {"AB123456C", 2, "AB123456C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " type " + std::to_string(c.type));
    auto call = person({{"Surname", "Hollis"}, {"NINumber", c.number}, {"IndividualType", c.type}});
    EXPECT_EQ(individual(call.result.toLong(), "ni_number"), c.stored);
  }
}

TEST_P(PartyRecords, ABirthDateIsStoredAsADateOrRefusedWithNothingWritten) {
  // The day comes first: 01/02/1980 is 1 February, not 2 January.
  const long ref = person({{"Surname", "Hollis"}, {"DateOfBirth", "01/02/1980"}}).result.toLong();
  EXPECT_EQ(individual(ref, "date_of_birth"), "1980-02-01 00:00:00");

  // Counted after the accepted person, so the comparison at the end sees only what the refused
  // calls might have added.
  const long people = count("individual");
  const long members = count("member");
  // Plain words, a day that February does not have, and a function call: a birth date does not
  // accept the current-time text that a contact's ValidFrom takes.
  for (const char* notADate : {"next spring", "31/02/1980", "getdate()"}) {
    EXPECT_EQ(failureOf([&] {
                person({{"Surname", "Hollis"}, {"DateOfBirth", notADate}});
              }).number,
              orvane::err::TypeMismatch)
        << notADate;
  }
  EXPECT_EQ(count("individual"), people);
  EXPECT_EQ(count("member"), members);
}

// The person and its membership account are one piece of work.
TEST_P(PartyRecords, APersonWhoseAccountIsRefusedIsNotKept) {
  const long people = count("individual");
  // Without this table the account insert fails after the person or organisation has already been
  // inserted, so the unchanged counts show that the first insert was rolled back.
  exec("DROP TABLE member");
  EXPECT_NE(failureOf([&] { person({{"Surname", "Hollis"}}); }).number, 0);
  EXPECT_NE(failureOf([&] {
              callNamed(a, "AddOrganisation", {{"CompanyName", "Acme Ltd"}});
            }).number,
            0);
  EXPECT_EQ(count("individual"), people);
  EXPECT_EQ(count("organisation", "company_name = 'Acme Ltd'"), 0);

  // Now the first insert itself fails. That is reported as a result of 0 and not as an error,
  // unlike a failed account insert.
  exec("DROP TABLE individual");
  auto refused = person({{"Surname", "Hollis"}});
  EXPECT_EQ(refused.result, Variant(0));
}

TEST_P(PartyRecords, AnOrganisationNamedOnlyByItsCompanyUsesItForEveryName) {
  struct Case {
    Arguments args;
    const char* stored;
    const char* account;
  };
  // Trading and label names fall back to the company name when left out, and the account follows
  // the label name, as "Acme (Leeds)" shows. Only a capital "Y" sets head office: "y" is stored as
  // Null.
  const Case cases[] = {
      {{{"CompanyName", "Acme Ltd"}, {"Overseas", "Y"}, {"HeadOffice", "y"}},
       "Acme Ltd|Acme Ltd|Acme Ltd|Y|-|-",
       "Acme Ltd"},
      {{{"CompanyName", "Acme Ltd"},
        {"TradingName", "Acme"},
        {"labelname", "Acme (Leeds)"},
        {"HeadOffice", "Y"},
        {"ExcludeDirectM", "Y"}},
       "Acme Ltd|Acme|Acme (Leeds)|-|Y|Y",
       "Acme (Leeds)"},
  };
  for (const Case& c : cases) {
    auto call = callNamed(a, "AddOrganisation", c.args);
    const long ref = call.result.toLong();
    EXPECT_EQ(row("organisation",
                  "company_name,trading_as,label_name,overseas,head_office,exclude_direct_m",
                  "organisation_ref", ref),
              c.stored);
    EXPECT_EQ(accountOf("organisation_ref", ref), c.account);
  }
}

TEST_P(PartyRecords, HostileTextIsStoredAsGivenAndRunsNothing) {
  // Each text would close its quoted value and start a statement of its own if it were pasted into
  // the SQL without quoting.
  const std::string hostile = "x'); DELETE FROM member; --";
  const std::string comment = "'; DROP TABLE contact; /*";
  const long members = count("member");
  Arguments args;
  for (const char* name : {"Title", "Forenames", "Surname", "Honours", "Comments",
                           "PreviousSurname", "Overseas", "ExlcudeDirectMailing", "Salutation"}) {
    args.emplace_back(name, hostile);
  }
  const long ref = person(args).result.toLong();
  EXPECT_EQ(individual(ref, "title,surname,comments,salutation"),
            hostile + "|" + hostile + "|" + hostile + "|" + hostile);
  const long organisation =
      callNamed(a, "AddOrganisation", {{"CompanyName", comment}, {"Comments", hostile}})
          .result.toLong();
  // The company name is also the fallback for the label and so for the account, which takes the
  // same text through a second insert.
  EXPECT_EQ(accountOf("organisation_ref", organisation), comment);
  auto added = contact(organisation, ref, {{"JobTitle", comment}, {"DisplayName", hostile}});
  EXPECT_EQ(row("contact", "job_title,display_name", "contact_ref", added.result.toLong()),
            comment + "|" + hostile);
  // The person and the organisation add one account each. A DELETE that ran would have brought the
  // count below this.
  EXPECT_EQ(count("member"), members + 2);
}

// Organisation 501's current main contact is 701 (person 9, whose main organisation it is);
// organisation 502's is 704, and its ended contact 706 holds no flag.
TEST_P(PartyRecords, AnOrganisationKeepsOneCurrentMainContact) {
  struct Case {
    const char* what;
    int organisation;
    int person;
    const char* mainContact;
    const char* writtenBack;
    const char* newFlags;
    long formerMain;
    const char* formerFlags;
  };
  // The cases run in order on the same organisation, each starting from the flags the last one
  // left. The first leaves 701 in place, the second takes the flag from it, and in the third the
  // "N" leaves it with the contact made by the second. A lower-case "y" counts as yes here, is
  // written back as passed and is stored as "Y".
  const Case cases[] = {
      {"a main contact already held", 501, 3, "", "", "-|Y", 701, "Y|Y"},
      {"a new main contact in lower case", 501, 4, "y", "y", "Y|Y", 701, "-|Y"},
      {"an explicit no with a main contact held", 501, 5, "N", "N", "-|-", 701, "-|Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto call = contact(c.organisation, c.person, {{"MainContact", c.mainContact}});
    EXPECT_EQ(call["MainContact"], Variant(c.writtenBack));
    EXPECT_EQ(flagsOf(call.result.toLong()), c.newFlags);
    EXPECT_EQ(flagsOf(c.formerMain), c.formerFlags);
    EXPECT_EQ(currentMainContacts(c.organisation), 1);
  }

  // Without a current main contact the new contact becomes it, and an ended contact's old flag
  // is cleared as well.
  exec("UPDATE contact SET main_contact = NULL WHERE contact_ref = 704");
  exec("UPDATE contact SET main_contact = 'Y' WHERE contact_ref = 706");
  auto call = contact(502, 3, {{"MainContact", ""}});
  EXPECT_EQ(call["MainContact"], Variant("Y"));
  // The second flag stays Null because person 3 already got a main organisation from the contact
  // with 501 added in the first case.
  EXPECT_EQ(flagsOf(call.result.toLong()), "Y|-");
  EXPECT_EQ(flagsOf(706), "-|-");
  EXPECT_EQ(currentMainContacts(502), 1);
}

TEST_P(PartyRecords, APersonKeepsOneCurrentMainOrganisation) {
  // Person 9 already has 501 as main organisation through contact 701, so an empty argument stays
  // empty and nothing moves.
  auto kept = contact(504, 9, {{"MainOrganisation", ""}});
  EXPECT_EQ(kept["MainOrganisation"], Variant(""));
  EXPECT_EQ(flagsOf(701), "Y|Y");

  auto moved = contact(505, 9, {{"MainOrganisation", "Y"}});
  EXPECT_EQ(flagsOf(moved.result.toLong()), "-|Y");
  // Only the person's flag moves away: 701 remains main contact of 501, as the two flags are
  // independent.
  EXPECT_EQ(flagsOf(701), "Y|-");
  EXPECT_EQ(currentMainOrganisations(9), 1);

  // Person 11 has no current main organisation, so the empty argument is filled in with "Y".
  auto first = contact(505, 11, {{"MainOrganisation", ""}});
  EXPECT_EQ(first["MainOrganisation"], Variant("Y"));
  EXPECT_EQ(currentMainOrganisations(11), 1);
}

TEST_P(PartyRecords, AContactTakesItsNameAndDatesAsGiven) {
  auto call = contact(505, 9,
                      {{"DisplayName", ""},
                       {"ValidFrom", "GETDATE()"},
                       {"ValidTo", "31/12/2026"},
                       {"ExcludeDirectM", "y"},
                       {"JobTitle", "Adviser"}});
  const long ref = call.result.toLong();
  // An empty display name is filled from the person and handed back to the caller.
  EXPECT_EQ(call["DisplayName"], Variant("Mr G L Jones"));
  // A lower-case "y" for ExcludeDirectM is stored as "N", and a rank left out becomes 0.
  EXPECT_EQ(
      row("contact", "display_name,valid_to,exclude_direct_m,rank,job_title", "contact_ref", ref),
      "Mr G L Jones|2026-12-31 00:00:00|N|0|Adviser");
  // The start is the database's time at the moment of the call, so it can only be compared with
  // now, not with a fixed value.
  EXPECT_EQ(count("contact",
                  "contact_ref = " + std::to_string(ref) + " AND valid_from <= " + dialect().now()),
            1);

  auto named = contact(
      505, 3,
      {{"DisplayName", "Siobhán"}, {"ExcludeDirectM", "Y"}, {"Rank", Variant(std::int16_t{4})}});
  EXPECT_EQ(
      row("contact", "display_name,exclude_direct_m,rank", "contact_ref", named.result.toLong()),
      "Siobhán|Y|4");
}

// Flags change only with the contact that takes them: a refused insert or a date that is no
// date leaves the old ones.
TEST_P(PartyRecords, AContactThatIsNotStoredChangesNoFlag) {
  // Person 9 is already a contact of 501, so adding them again repeats the display name and this
  // index refuses the insert. It covers 501 alone.
  exec("CREATE UNIQUE INDEX one_name ON contact (display_name) WHERE organisation_ref = 501");
  const long contacts = count("contact");
  auto refused = contact(501, 9, {{"MainContact", "Y"}, {"MainOrganisation", "Y"}});
  // A refused insert gives a result of 0, while the unreadable dates below raise an error.
  EXPECT_EQ(refused.result, Variant(0));
  for (const char* date : {"ValidFrom", "ValidTo"}) {
    EXPECT_EQ(failureOf([&] {
                contact(501, 3, {{"MainContact", "Y"}, {"MainOrganisation", "Y"}, {date, "soon"}});
              }).number,
              orvane::err::TypeMismatch)
        << date;
  }
  EXPECT_EQ(count("contact"), contacts);
  EXPECT_EQ(flagsOf(701), "Y|Y");
}

// A form submitted twice at once makes two contacts for a new organisation, each asking to be
// its main contact: the organisation ends every round with one.
TEST_P(PartyRecords, TwoContactsAtOnceLeaveOneMainContact) {
  const long organisation =
      callNamed(a, "AddOrganisation", {{"CompanyName", "Acme Ltd"}}).result.toLong();
  orvane::test::runTogether(connectionString(), 10, [&](int round) {
    // Each call makes its own object instead of sharing the fixture's, so the two calls of a round
    // meet only in the database.
    callNamed(orvane::create("Orvane.address"), "AddContact",
              {{"organisationRef", static_cast<int>(organisation)},
               {"individualRef", 1 + round},
               {"MainContact", "Y"}});
  });
  EXPECT_EQ(currentMainContacts(static_cast<int>(organisation)), 1);
  // Ten rounds of two calls: both contacts of each round must be stored, so the single flag is not
  // won by losing one of them.
  EXPECT_EQ(count("contact", "organisation_ref = " + std::to_string(organisation)), 20);
}

INSTANTIATE_TEST_SUITE_P(Backends, PartyRecords, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
