// Telephone and fax numbers on the sample database, checked on the rows they leave: one main
// number per family and owner after every call, texts stored as given, -1 and "Blank" keeping
// columns on update.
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
using Arguments = std::vector<std::pair<std::string, Variant>>;

// Telephone types of the sample lookups.
constexpr int kHome = 20;
constexpr int kWork = 21;
constexpr int kMobile = 22;
constexpr int kHomeFax = 24;
constexpr int kWorkFax = 25;

class TelephoneNumbers : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
    a = orvane::create("Orvane.address");
  }

  orvane::test::CallOutcome insert(Arguments args) {
    return callNamed(a, "InsertTelephoneNumber", std::move(args));
  }
  // An update that keeps every column except those given.
  void update(long telephoneRef, Arguments changes) {
    Arguments args{{"TelephoneRef", static_cast<int>(telephoneRef)},
                   {"TeleType", -1},
                   {"individualRef", -1},
                   {"organisationRef", -1}};
    for (const char* text :
         {"STD", "Number", "Extension", "Main", "ValidFrom", "ValidTo", "Comments"}) {
      args.emplace_back(text, "Blank");
    }
    for (auto& [name, value] : changes) {
      for (auto& [argument, given] : args) {
        if (argument == name) given = value;
      }
    }
    callNamed(a, "UpdateTelephoneNumber", std::move(args));
  }
  Variant column(const std::string& name, long telephoneRef) {
    return scalar("SELECT " + name +
                  " FROM telephone WHERE telephone_ref = " + std::to_string(telephoneRef));
  }
  // The main flags of the given numbers joined by spaces.
  std::string flags(const std::vector<long>& telephoneRefs) {
    std::string text;
    for (long ref : telephoneRefs) {
      if (!text.empty()) text += " ";
      text += column("main_number", ref).toString();
    }
    return text;
  }
  // How many numbers of the owner's family are flagged main.
  long mainNumbers(const std::string& owner, bool fax) {
    return count("telephone t JOIN lookup l ON l.lookup_ref = t.type",
                 owner + " AND t.main_number = 'Y' AND " + (fax ? "" : "NOT ") +
                     "l.lookup_code LIKE 'FAX%'");
  }

  orvane::ObjectRef a;
};

// Person 7 and organisation 501 each hold a main telephone and a main fax number; person 20 too.
// The sample stores a contact's direct line with its organisation's key beside the contact's, so
// the organisation's own numbers are those without a contact.
TEST_P(TelephoneNumbers, AMainNumberTakesTheFlagOnlyFromItsOwnFamily) {
  struct Case {
    const char* what;
    Arguments args;
    const char* owner;
    std::vector<long> existing;
    const char* flagsAfter;
  };
  const Case cases[] = {
      {"a person's mobile",
       {{"TeleType", kMobile}, {"individualRef", 7}, {"Main", "Y"}},
       "t.individual_ref = 7",
       {5009, 5010},
       "N Y"},
      {"a person's fax, main in lower case",
       {{"TeleType", kHomeFax}, {"individualRef", 7}, {"Main", "y"}},
       "t.individual_ref = 7",
       {5009, 5010},
       "N N"},
      {"an organisation's fax",
       {{"TeleType", kWorkFax}, {"organisationRef", 501}, {"Main", "Y"}},
       "t.organisation_ref = 501 AND t.Contact_Ref IS NULL",
       {5101, 5102},
       "Y N"},
      {"a number given both keys belongs to the person",
       {{"TeleType", kWork}, {"individualRef", 20}, {"organisationRef", 501}, {"Main", "Y"}},
       "t.individual_ref = 20",
       {5019, 5020, 5101},
       "N Y Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arguments args = c.args;
    args.emplace_back("Number", "496 0000");
    const long key = std::stol(insert(args).result.toString());
    EXPECT_EQ(column("main_number", key), Variant("Y"));
    EXPECT_EQ(flags(c.existing), c.flagsAfter);
    EXPECT_EQ(mainNumbers(c.owner, false), 1);
    EXPECT_EQ(mainNumbers(c.owner, true), 1);
  }

  // A contact's own numbers: the second main one takes the flag from the first.
  const Arguments contactNumber{
      {"TeleType", kWork}, {"Number", "496 0701"}, {"Main", "Y"}, {"contactRef", 701}};
  const long first = std::stol(insert(contactNumber).result.toString());
  const long second = std::stol(insert(contactNumber).result.toString());
  EXPECT_EQ(flags({first, second}), "N Y");
}

TEST_P(TelephoneNumbers, InsertStoresTrimmedTextsNullsAndDates) {
  const long key = std::stol(insert({{"TeleType", kHome},
                                     {"individualRef", 3},
                                     {"STD", " 0113 "},
                                     {"Number", ""},
                                     {"Extension", "  "},
                                     {"Main", ""},
                                     {"ValidFrom", "GetDate()"},
                                     {"ValidTo", "31/12/2026"},
                                     {"Comments", "Bob's desk"}})
                                 .result.toString());
  EXPECT_EQ(column("std_code", key), Variant("0113"));
  EXPECT_TRUE(column("number", key).isNull());
  EXPECT_EQ(column("extension", key), Variant(""));
  // An empty Main asks for no main number.
  EXPECT_EQ(column("main_number", key), Variant("N"));
  EXPECT_EQ(column("comments", key), Variant("Bob's desk"));
  EXPECT_TRUE(column("organisation_ref", key).isNull());
  EXPECT_TRUE(column("Contact_Ref", key).isNull());
  EXPECT_EQ(column("valid_to", key).toString(), "2026-12-31 00:00:00");
  EXPECT_EQ(count("telephone", "telephone_ref = " + std::to_string(key) +
                                   " AND valid_from <= " + dialect().now()),
            1);
  // Not made main: the person's main number keeps its flag.
  EXPECT_EQ(flags({5005}), "Y");

  const long before = count("telephone");
  auto omitted = insert({{"TeleType", kHome}, {"individualRef", 3}, {"Main", "Y"}});
  EXPECT_EQ(omitted.result, Variant("-1"));
  EXPECT_EQ(count("telephone"), before);
  EXPECT_EQ(flags({5005}), "Y");
}

// The reset and the insert are one piece of work: when the insert fails, the owner keeps its
// main number.
TEST_P(TelephoneNumbers, ARefusedMainNumberLeavesTheOwnersMainNumber) {
  exec("CREATE UNIQUE INDEX one_number ON telephone (number) WHERE individual_ref = 1");
  const long before = count("telephone");
  auto call =
      insert({{"TeleType", kHome}, {"individualRef", 1}, {"Number", "496 0142"}, {"Main", "Y"}});
  EXPECT_EQ(call.result, Variant("False"));
  EXPECT_EQ(count("telephone"), before);
  EXPECT_EQ(flags({5001, 5002}), "Y N");
}

// Text that is no date is refused before anything is written, the reset included.
TEST_P(TelephoneNumbers, ADateThatIsNoDateWritesNothing) {
  const long before = count("telephone");
  for (const char* date : {"ValidFrom", "ValidTo"}) {
    SCOPED_TRACE(date);
    const orvane::Error e = orvane::test::failureOf([&] {
      insert({{"TeleType", kHome},
              {"individualRef", 1},
              {"Number", "496 0999"},
              {"Main", "Y"},
              {date, "next week"}});
    });
    EXPECT_EQ(e.number, orvane::err::TypeMismatch);
    EXPECT_EQ(orvane::test::failureOf([&] {
                update(5002, {{"Main", "Y"}, {date, "soon"}});
              }).number,
              orvane::err::TypeMismatch);
  }
  EXPECT_EQ(count("telephone"), before);
  EXPECT_EQ(flags({5001, 5002}), "Y N");
}

TEST_P(TelephoneNumbers, UpdateKeepsWhatItIsToldToKeep) {
  struct Case {
    const char* what;
    Arguments changes;
    const char* column;
    Variant after;
  };
  const Case cases[] = {
      {"-1 keeps the person", {{"Comments", "moved"}}, "individual_ref", Variant(1)},
      {"\"Blank\" keeps the number", {{"Comments", "moved"}}, "number", Variant("496 0142")},
      {"an empty end date keeps it",
       {{"ValidTo", ""}, {"Comments", "x"}},
       "valid_to",
       Variant::null()},
      {"an empty Main keeps the flag",
       {{"Main", ""}, {"Comments", "x"}},
       "main_number",
       Variant("Y")},
      {"an empty number clears it", {{"Number", ""}}, "number", Variant::null()},
      {"a new code is trimmed", {{"STD", " 0114 "}}, "std_code", Variant("0114")},
      {"a left-out person key clears it",
       {{"individualRef", 0}},
       "individual_ref",
       Variant::null()},
      {"a type is replaced", {{"TeleType", kWork}}, "type", Variant(kWork)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    update(5001, c.changes);
    const Variant stored = column(c.column, 5001);
    if (c.after.isNull()) {
      EXPECT_TRUE(stored.isNull()) << stored.toString();
    } else {
      EXPECT_EQ(stored.toString(), c.after.toString());
    }
  }

  // "GetDate()" ends the number now.
  update(5002, {{"ValidTo", "GetDate()"}});
  EXPECT_EQ(count("telephone", "telephone_ref = 5002 AND valid_to <= " + dialect().now()), 1);

  const orvane::Error nothing = orvane::test::failureOf([&] { update(5002, {}); });
  EXPECT_EQ(nothing.number, orvane::err::InvalidProcedureCall);
}

// Made main by an update, a number takes the flag from the numbers of the owner and family it
// has once written, also when its keys and type are kept as stored.
TEST_P(TelephoneNumbers, AnUpdatedMainNumberIsTheOnlyOneOfItsFamily) {
  update(5002, {{"Main", "y"}});
  EXPECT_EQ(flags({5001, 5002}), "N Y");

  const long fax = std::stol(
      insert({{"TeleType", kHomeFax}, {"individualRef", 7}, {"Number", "960 709"}, {"Main", "N"}})
          .result.toString());
  update(fax, {{"Main", "Y"}});
  EXPECT_EQ(flags({5009, 5010, fax}), "Y N Y");

  // Given its owner anew, a number takes the flag from that owner's numbers.
  update(5002,
         {{"individualRef", 0}, {"organisationRef", 502}, {"TeleType", kWork}, {"Main", "Y"}});
  EXPECT_EQ(flags({5103, 5104, 5105, 5002}), "N Y N Y");
  EXPECT_EQ(mainNumbers("t.organisation_ref = 502", false), 1);
  EXPECT_EQ(mainNumbers("t.individual_ref = 1", false), 0);

  // A number that does not exist takes the flag from no one.
  update(9999, {{"Main", "Y"}, {"individualRef", 7}});
  EXPECT_EQ(flags({5009, 5010}), "Y N");
}

TEST_P(TelephoneNumbers, HostileTextIsStoredAsGivenAndRunsNothing) {
  const std::string hostile = "x'); DELETE FROM telephone; --";
  exec("CREATE TABLE canary (n integer)");
  const long before = count("telephone");
  Arguments args{{"TeleType", kHome}, {"individualRef", 1}};
  for (const char* text : {"STD", "Number", "Extension", "Main", "Comments"}) {
    args.emplace_back(text, hostile);
  }
  const long key = std::stol(insert(args).result.toString());
  for (const char* name : {"std_code", "number", "extension", "comments"}) {
    EXPECT_EQ(column(name, key), Variant(hostile)) << name;
  }
  EXPECT_EQ(column("main_number", key), Variant("N"));

  const std::string comment = "'; DROP TABLE canary; /*";
  update(key, {{"Number", comment}, {"Comments", comment}});
  EXPECT_EQ(column("number", key), Variant(comment));
  EXPECT_EQ(column("comments", key), Variant(comment));
  EXPECT_EQ(count("telephone"), before + 1);
  EXPECT_EQ(count("canary"), 0);
}

// A form submitted twice at once: both requests make a new number main for the same person, and
// the person ends every round with exactly one main telephone number.
TEST_P(TelephoneNumbers, TwoRequestsAtOnceLeaveOneMainNumber) {
  constexpr int kRounds = 15;
  orvane::test::runTogether(connectionString(), kRounds, [](int) {
    callNamed(orvane::create("Orvane.address"), "InsertTelephoneNumber",
              {{"TeleType", kHome}, {"individualRef", 1}, {"Number", "496"}, {"Main", "Y"}});
  });
  EXPECT_EQ(mainNumbers("t.individual_ref = 1", false), 1);
  EXPECT_EQ(count("telephone", "individual_ref = 1"), 3 + 2 * kRounds);
}

INSTANTIATE_TEST_SUITE_P(Backends, TelephoneNumbers, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
