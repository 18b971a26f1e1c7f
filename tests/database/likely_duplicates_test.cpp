// Likely duplicates on every backend: the program's list over a small planted set, and the check
// of one prospective person that the site's new-person page makes.
#include "orvane/likely_duplicates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/program_run.hpp"
#include "fixtures/scoped_setting.hpp"
#include "likely_duplicates/blocking.hpp"
#include "likely_duplicates/match_weights.hpp"
#include "likely_duplicates/pair_score.hpp"
#include "likely_duplicates/people_reader.hpp"
#include "likely_duplicates/person_profile.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;

// Each test runs once per backend against a database of its own. The class plants people by plain
// SQL, so that no library code tidies the values on the way in, and the tests then read them back
// through the command-line program or through the object's `Find`, `Count` and `Item`.
class LikelyDuplicatesTest : public orvane::test::DatabaseTest {
 protected:
  // A person with an address (when a postcode is given) and e-mail address (when one is given),
  // written straight into the tables as another program would.
  void plant(int ref, const std::string& forenames, const std::string& surname,
             const std::string& born, const std::string& postcode, const std::string& line,
             const std::string& email = "") {
    // An empty argument becomes NULL, so a person without a date of birth has no value at all, not
    // an empty text. Other values go between the quotes unchanged, so planted text must hold no
    // apostrophe.
    const auto text = [](const std::string& value) {
      return value.empty() ? std::string("NULL") : "'" + value + "'";
    };
    // The time is added only when there is a date; otherwise " 00:00:00" alone would reach the
    // column where NULL is meant.
    exec("INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES (" +
         std::to_string(ref) + ", " + text(forenames) + ", " + text(surname) + ", " +
         text(born.empty() ? "" : born + " 00:00:00") + ")");
    // The postcode decides whether there is an address at all: without one, `line` is ignored.
    if (!postcode.empty()) {
      exec("INSERT INTO location (location_ref, address1, postcode) VALUES (" +
           std::to_string(5000 + ref) + ", " + text(line) + ", " + text(postcode) + ")");
      // The keys are derived from the person's number: person 20 gets location 5020, link 7020
      // and, below, e-mail 9020. Small numbers therefore clash neither with each other nor with
      // the locations 6100 and 6101 and the links 8100 and 8101 that a later test adds by hand.
      exec(
          "INSERT INTO individual_loc (ind_loc_ref, individual_ref, location_ref, "
          "main_location) VALUES (" +
          std::to_string(7000 + ref) + ", " + std::to_string(ref) + ", " +
          std::to_string(5000 + ref) + ", 'Y')");
    }
    if (!email.empty()) {
      exec("INSERT INTO email (email_ref, individual_ref, email_address) VALUES (" +
           std::to_string(9000 + ref) + ", " + std::to_string(ref) + ", " + text(email) + ")");
    }
  }

  // Five pairs are meant to be found at the default threshold: 1 and 2 (letters transposed), 3 and
  // 4 (accents and letter case), 7 and 9 (an initial), 11 and 12 (initials with a comma) and 1 and
  // 10 (names swapped). The household 5 and 6, and the namesakes 7 and 8, must stay off the list.
  void plantSet() {
    plant(1, "Thomas", "Ashworth", "1949-12-05", "BD22 8RT", "3 Moor Lane");
    plant(2, "Thomas", "Ashworht", "1949-12-05", "bd228rt", "3 moor lane");
    plant(3, "Jürgen", "Schäfer", "1970-01-02", "", "", "js@example.com");
    plant(4, "JURGEN", "SCHAFER", "", "", "", "JS@Example.com");
    plant(5, "Mary", "Ward", "1960-03-03", "YO62 5AB", "2 Church Lane");  // a household
    plant(6, "Peter", "Ward", "1958-07-07", "YO62 5AB", "2 Church Lane");
    plant(7, "John", "Smith", "", "LS6 3QT", "14 Larkspur Close");
    plant(8, "John", "Smith", "", "BS5 0NQ", "14 Larkspur Close");  // a namesake elsewhere
    plant(9, "J", "Smith", "", "ls6 3qt", "14 Larkspur Close");
    plant(10, "Ashworth", "Thomas", "1949-12-05", "", "");
    plant(11, "A, M", "Hale", "", "NE2 3HN", "");
    plant(12, "Anne Marie", "Hale", "", "NE2 3HN", "");
  }

  // Gives the standard output of a run that should succeed. The status check does not stop the
  // test, so the caller's own comparison still runs after a failure; runs meant to fail call
  // `runOrvane` directly.
  std::string program(const std::string& options) {
    const orvane::test::ProgramRun run =
        orvane::test::runOrvane("duplicates --db '" + connectionString() + "' " + options);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
};

// The whole output is compared, so a pair too many fails the test as surely as a missing one.
// Within a pair the lower number comes first. The reasons of 11 and 12 stand in quotes because "A,
// M" contains the CSV separator.
TEST_P(LikelyDuplicatesTest, TheProgramListsThePlantedPairsHighestFirst) {
  plantSet();
  EXPECT_EQ(program(""),
            "individual_ref_a,individual_ref_b,score,reasons\n"
            "1,2,100,same date of birth; surname differs by one letter (Ashworth / Ashworht); "
            "same forenames; same postcode; same address\n"
            "7,9,87,same surname; forenames agree with initials (John / J); same postcode; same "
            "address\n"
            "3,4,85,date of birth on one record only; same surname; same forenames; same e-mail "
            "address\n"
            "11,12,72,\"same surname; forenames agree with initials (A, M / Anne Marie); same "
            "postcode\"\n"
            "1,10,70,same date of birth; forename and surname swapped (Thomas Ashworth / "
            "Ashworth Thomas)\n");
  // 86 falls between the scores 87 and 85, so the pair 3 and 4 is the first to drop out. In JSON
  // the reasons with commas would need no special treatment, and the scores are numbers.
  EXPECT_EQ(program("--threshold 86 --format json"),
            "[{\"individual_ref_a\":1,\"individual_ref_b\":2,\"score\":100,\"reasons\":\"same "
            "date of birth; surname differs by one letter (Ashworth / Ashworht); same forenames; "
            "same postcode; same address\"},{\"individual_ref_a\":7,\"individual_ref_b\":9,"
            "\"score\":87,\"reasons\":\"same surname; forenames agree with initials (John / J); "
            "same postcode; same address\"}]\n");
}

TEST_P(LikelyDuplicatesTest, TheLibrarySettingsTuneTheWeightsAndTheThreshold) {
  plantSet();
  {
    // The inner block limits this setting to its own runs; the swapped-names case below relies on
    // the default threshold again.
    const orvane::test::ScopedSetting threshold("ORVANE_MATCH_THRESHOLD", "86");
    EXPECT_EQ(program(""),
              "individual_ref_a,individual_ref_b,score,reasons\n"
              "1,2,100,same date of birth; surname differs by one letter (Ashworth / Ashworht); "
              "same forenames; same postcode; same address\n"
              "7,9,87,same surname; forenames agree with initials (John / J); same postcode; same "
              "address\n");
    // The command line wins over the setting.
    EXPECT_NE(program("--threshold 70").find("1,10,70,"), std::string::npos);
  }
  {
    // Swapped names count for less: the pair of the swap falls below the threshold.
    const orvane::test::ScopedSetting swapped("ORVANE_MATCH_NAMES_SWAPPED", "40");
    // With its usual weight this pair scores exactly 70 and is listed, so its absence here comes
    // from the changed weight alone.
    EXPECT_EQ(program("").find("1,10,"), std::string::npos);
  }
  // A weight that is no number must stop the program, not fall back to the default without a word.
  const orvane::test::ScopedSetting wrong("ORVANE_MATCH_SAME_SURNAME", "thirty");
  const orvane::test::ProgramRun run =
      orvane::test::runOrvane("duplicates --db '" + connectionString() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ORVANE_MATCH_SAME_SURNAME"), std::string::npos) << run.err;
  // The message names the setting but must not repeat the value it held.
  EXPECT_EQ(run.err.find("thirty"), std::string::npos) << run.err;
}

// Status 2 stands for a command line that cannot be used: no database, a threshold out of range,
// not a number or left without its value, or an unknown format. Status 1 stands for a well-formed
// command that fails when it runs, here on a database it cannot open.
TEST_P(LikelyDuplicatesTest, ProgramUsageAndFailures) {
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"duplicates", 2},
      {"duplicates --db '" + connectionString() + "' --threshold 101", 2},
      {"duplicates --db '" + connectionString() + "' --threshold x", 2},
      {"duplicates --db '" + connectionString() + "' --format xml", 2},
      {"duplicates --db '" + connectionString() + "' --threshold", 2},
      {"duplicates --db nowhere:at-all", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orvane::test::runOrvane(c.arguments).status, c.status) << c.arguments;
  }
  // An empty database has no pairs, and says so with the header alone.
  EXPECT_EQ(program(""), "individual_ref_a,individual_ref_b,score,reasons\n");
}

TEST_P(LikelyDuplicatesTest, FindChecksOneProspectivePerson) {
  loadSample();
  // One object serves the whole test. `Item` and `Count` read what the latest `Find` left in it,
  // so the order of the calls below matters.
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
  // `born` is a Variant so that one helper can pass an empty value, a real date or a text.
  const auto find = [&](const char* surname, const char* forenames, const char* postcode,
                        const char* email, Variant born) {
    return orvane::test::callNamed(check, "Find",
                                   {{"Surname", surname},
                                    {"Forenames", forenames},
                                    {"Postcode", postcode},
                                    {"Email", email},
                                    {"DateOfBirth", born},
                                    {"connectionString", connectionString()}})
        .result.toLong();
  };
  // Fetches the match at position `i`, then asks it for one member by name. A bad position already
  // fails in the first call, whichever member was wanted.
  const auto item = [&](std::int32_t i, const char* member) {
    const Variant match = orvane::test::callNamed(check, "Item", {{"i", i}}).result;
    return orvane::test::callNamed(match.toObject(), member, {}).result;
  };

  // The typo that the exact search misses.
  ASSERT_EQ(find("Whitfeld", "Margaret", "ls63qt", "", Variant()), 1);
  EXPECT_EQ(item(1, "IndividualRef").toLong(), 1);
  // The score is reached without a date of birth or an e-mail address on the prospect's side: one
  // missing letter in the surname, the first of two forenames and the postcode typed without its
  // space.
  EXPECT_EQ(item(1, "Score").toLong(), 73);
  EXPECT_EQ(item(1, "Reasons").toString(),
            "date of birth on one record only; surname differs by one letter (Whitfeld / "
            "Whitfield); same first forename (Margaret / Margaret Ann); same postcode");
  // Positions run from 1 to the count. With one match, both 2 and 0 must raise an error instead of
  // giving an empty match.
  EXPECT_EQ(orvane::test::failureOf([&] { item(2, "Score"); }).number, 9);
  EXPECT_EQ(orvane::test::failureOf([&] { item(0, "Score"); }).number, 9);

  // The date of birth as a date or as text; a different one rules the member out.
  EXPECT_EQ(find("Whitfield", "Margaret", "", "", Variant(orvane::makeDate(1958, 4, 17))), 1);
  EXPECT_EQ(find("whitfield", "M", "LS6 3QT", "", Variant("1958-04-17")), 1);
  // One day's difference is enough to exclude her, although surname, forename and postcode all
  // agree.
  EXPECT_EQ(find("Whitfield", "Margaret", "LS6 3QT", "", Variant("1958-04-18")), 0);
  // A text that is no date is an error; treating it as absent would hide a mistyped date from the
  // person entering it.
  EXPECT_EQ(orvane::test::failureOf([&] { find("Whitfield", "", "", "", Variant("soon")); }).number,
            13);
  // The e-mail address in another letter case.
  EXPECT_EQ(find("Whitfield", "Margaret", "", "MARGARET.WHITFIELD@example.com", Variant()), 1);
  // A surname alone finds nobody.
  EXPECT_EQ(find("Whitfield", "", "", "", Variant()), 0);
  // A search that finds nobody must also clear the match left by the search before it.
  EXPECT_EQ(orvane::test::callNamed(check, "Count", {}).result.toLong(), 0);
}

TEST_P(LikelyDuplicatesTest, FindGivesTheMatchesHighestFirstUpToTheLimit) {
  plantSet();
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
  // An empty `limit` stands for no limit given, which here yields all three matches.
  const auto find = [&](Variant limit) {
    return orvane::test::callNamed(check, "Find",
                                   {{"Surname", "Ashworth"},
                                    {"Forenames", "Thomas"},
                                    {"Postcode", "BD22 8RT"},
                                    {"Email", ""},
                                    {"DateOfBirth", "1949-12-05"},
                                    {"Limit", limit},
                                    {"connectionString", connectionString()}})
        .result.toLong();
  };
  // Writes the current matches as "number:score " in the order `Item` gives them, so one
  // comparison covers choice, score and order.
  const auto matches = [&] {
    std::string list;
    const long count = orvane::test::callNamed(check, "Count", {}).result.toLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const orvane::ObjectRef match =
          orvane::test::callNamed(check, "Item", {{"i", i}}).result.toObject();
      list += orvane::test::callNamed(match, "IndividualRef", {}).result.toString() + ":" +
              orvane::test::callNamed(match, "Score", {}).result.toString() + " ";
    }
    return list;
  };
  // The member as stored, the typo, and the record with the names swapped (no address).
  EXPECT_EQ(find(Variant()), 3);
  // Persons 1 and 2 tie at 100 and come in order of their numbers. A limit of 2 then cuts off the
  // weakest match, 10:70.
  EXPECT_EQ(matches(), "1:100 2:100 10:70 ");
  EXPECT_EQ(find(2), 2);
  EXPECT_EQ(matches(), "1:100 2:100 ");
}

// Find reads only the people who may share a blocking key with the prospective person; what it
// gives must be what comparing the prospect with every person of the database gives, in whatever
// form other programs left the rows. With the threshold at 0 every person who shares a key and is
// not ruled out is listed, so a person the reading misses shows.
TEST_P(LikelyDuplicatesTest, FindGivesWhatComparingWithEveryPersonGives) {
  plantSet();
  plant(20, "Margaret", "Whitfield", "1958-04-17", "LS6 3QT", "9 Kirkgate",
        " Mary_Ward%1@Example.COM ");
  plant(21, "Margret", "Whitfeld", "", "LS63QT", "");
  plant(30, "Margaret", "Whitfield", "", "  ls-6 3qt", "");
  plant(22, "M", "Whitfield", "", "LS16 3AB", "", "mary_ward%1@example.com");
  plant(23, "Mary", "Ward", "", "YO62 5AB", "", "maryxward1@example.com");
  // The same characters as YO62 5AB, with the space in another place.
  plant(24, "Peter", "Wade", "", "yo6 25ab", "");
  // Written directly because `plant` puts midnight after each date. These rows hold a time in the
  // afternoon, the following day, and a date with no time.
  exec(
      "INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES "
      "(25, 'Margaret', 'Whitfield', '1958-04-17 15:30:00'), (26, 'Margaret', 'Whitfield', "
      "'1958-04-18 00:00:00'), (27, 'Mark', 'Whitley', '1958-04-17')");
  if (GetParam() == "sqlite") {
    // The embedded database keeps whatever text another program wrote.
    exec(
        "INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES "
        "(28, 'Margaret', 'Whitfield', '17/04/1958'), (29, 'Margaret', 'Whitfield', "
        "'1958-04-17T00:00:00')");
  }
  // A second address that ended, and one that is no main address, on people without an address.
  exec(
      "INSERT INTO location (location_ref, address1, postcode) VALUES (6100, '1 Old Road', "
      "'LS6 3QT'), (6101, '2 Other Road', 'BD228RT')");
  // Whether an ended or a secondary address counts is not decided here: the expected lists are
  // built from what `readPeople` returns, and `Find` has to agree with it.
  exec(
      "INSERT INTO individual_loc (ind_loc_ref, individual_ref, location_ref, main_location, "
      "valid_to) VALUES (8100, 3, 6100, 'Y', '2001-01-01 00:00:00'), (8101, 10, 6101, 'N', NULL)");

  // Must be set before `weightsFromSettings` reads it, and must last until the end of the test,
  // because each `Find` below has to work with the same threshold.
  const orvane::test::ScopedSetting everyone("ORVANE_MATCH_THRESHOLD", "0");
  const orvane::likely::MatchWeights weights = orvane::likely::weightsFromSettings();
  // Every person is read and profiled once, then compared with each prospect in turn. This is the
  // slow, complete answer against which the selective reading is measured.
  std::vector<orvane::likely::Profile> everybody;
  for (orvane::likely::PersonRecord& record : orvane::likely::readPeople(connectionString())) {
    everybody.push_back(orvane::likely::profileOf(std::move(record)));
  }
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
  const struct {
    const char* surname;
    const char* forenames;
    const char* postcode;
    const char* email;
    const char* born;
  } prospects[] = {
      {"Whitfield", "Margaret", "LS6 3QT", "", "1958-04-17"},
      {"Whitfeld", "Margaret", "ls63qt", "MARY_WARD%1@example.com", ""},
      {"Whitfield", "", "", "", "1958-04-17"},
      {"Margaret", "Whitfield", "", "", "1958-04-17"},
      {"Ward", "Mary", "YO62 5AB", "", "1960-03-03"},
      {"Ward", "M", "", "maryxward1@example.com", ""},
      {"Ashworth", "Thomas", "bd22 8rt", "", "1949-12-05"},
      {"Schafer", "Jurgen", "", " JS@EXAMPLE.COM", "1970-01-02"},
      {"Hale", "Anne", "NE2-3HN", "", ""},
      {"Nobody", "", "ZZ9 9ZZ", "nobody@example.com", "2001-01-01"},
  };
  std::set<int> listed;
  for (const auto& p : prospects) {
    orvane::likely::PersonRecord wanted{0, p.surname, p.forenames, "", {}, p.postcode, "", {}};
    // No address given must leave the list empty, not holding one empty address.
    if (*p.email != '\0') wanted.emails.push_back(p.email);
    wanted.dateOfBirth = orvane::likely::dayOf(Variant(p.born));
    const orvane::likely::Profile prospect = orvane::likely::profileOf(wanted);
    const std::vector<std::string> keys = orvane::likely::blockingKeys(prospect);
    const std::unordered_set<std::string> wantedKeys(keys.begin(), keys.end());
    std::vector<std::pair<int, std::string>> expected;
    for (const orvane::likely::Profile& person : everybody) {
      const std::vector<std::string> theirs = orvane::likely::blockingKeys(person);
      // People who share no key are left out on purpose: `Find` is not meant to offer them, and at
      // threshold 0 they could otherwise enter the expected list.
      if (std::none_of(theirs.begin(), theirs.end(),
                       [&](const std::string& key) { return wantedKeys.contains(key); })) {
        continue;
      }
      const orvane::likely::Verdict verdict =
          orvane::likely::comparePeople(prospect, person, weights);
      // The exclusion needs its own test, since with the threshold at 0 the score alone would not
      // keep a person out.
      if (verdict.ruledOut || verdict.score < weights.threshold) continue;
      // The score is negated so that an ascending sort puts the highest first: -100 comes before
      // -70.
      expected.emplace_back(-verdict.score, std::to_string(person.record.individualRef) + ":" +
                                                std::to_string(verdict.score) + " " +
                                                verdict.reasons + "\n");
    }
    // The sort is stable, so people with equal scores keep the order in which `readPeople` gave
    // them; `Find` must order its ties the same way.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string want;
    for (const auto& line : expected) want += line.second;

    const long count = orvane::test::callNamed(check, "Find",
                                               {{"Surname", p.surname},
                                                {"Forenames", p.forenames},
                                                {"Postcode", p.postcode},
                                                {"Email", p.email},
                                                {"DateOfBirth", p.born},
                                                {"connectionString", connectionString()}})
                           .result.toLong();
    // Built in exactly the layout of the expected lines, "number:score reasons", so that the two
    // texts can be compared whole.
    std::string got;
    for (std::int32_t i = 1; i <= count; ++i) {
      const orvane::ObjectRef match =
          orvane::test::callNamed(check, "Item", {{"i", i}}).result.toObject();
      got += orvane::test::callNamed(match, "IndividualRef", {}).result.toString() + ":" +
             orvane::test::callNamed(match, "Score", {}).result.toString() + " " +
             orvane::test::callNamed(match, "Reasons", {}).result.toString() + "\n";
    }
    EXPECT_EQ(got, want) << p.surname << " " << p.forenames << " " << p.postcode << " " << p.email
                         << " " << p.born;
    // `stoi` stops at the colon, so a line that begins "10:70" gives person 10.
    for (const auto& line : expected) listed.insert(std::stoi(line.second));
  }
  // The comparison means something only when the odd rows are among those listed.
  std::set<int> odd = {10, 20, 21, 22, 24, 25, 27, 30};
  // Persons 28 and 29, with dates in other forms, were planted on this backend only.
  if (GetParam() == "sqlite") odd.insert({28, 29});
  std::vector<int> missing;
  // Both ranges must be sorted, which `std::set` ensures. What remains are the odd rows that no
  // prospect brought up; without this check, two lists that both lacked them would still agree.
  std::set_difference(odd.begin(), odd.end(), listed.begin(), listed.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

// Runs every test above once for each configured backend, with the backend's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, LikelyDuplicatesTest,
                         testing::ValuesIn(orvane::test::backends()), orvane::test::backendName);

}  // namespace
