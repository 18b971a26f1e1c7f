// Likely duplicates on every backend: the program's list over a small planted set, and the check
// of one prospective person that the site's new-person page makes.
#include "orvane/likely_duplicates.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/program_run.hpp"
#include "fixtures/scoped_setting.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;

class LikelyDuplicatesTest : public orvane::test::DatabaseTest {
 protected:
  // A person with an address (when a postcode is given) and e-mail address (when one is given),
  // written straight into the tables as another program would.
  void plant(int ref, const std::string& forenames, const std::string& surname,
             const std::string& born, const std::string& postcode, const std::string& line,
             const std::string& email = "") {
    const auto text = [](const std::string& value) {
      return value.empty() ? std::string("NULL") : "'" + value + "'";
    };
    exec("INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES (" +
         std::to_string(ref) + ", " + text(forenames) + ", " + text(surname) + ", " +
         text(born.empty() ? "" : born + " 00:00:00") + ")");
    if (!postcode.empty()) {
      exec("INSERT INTO location (location_ref, address1, postcode) VALUES (" +
           std::to_string(5000 + ref) + ", " + text(line) + ", " + text(postcode) + ")");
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

  std::string program(const std::string& options) {
    const orvane::test::ProgramRun run =
        orvane::test::runOrvane("duplicates --db '" + connectionString() + "' " + options);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
};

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
    EXPECT_EQ(program("").find("1,10,"), std::string::npos);
  }
  const orvane::test::ScopedSetting wrong("ORVANE_MATCH_SAME_SURNAME", "thirty");
  const orvane::test::ProgramRun run =
      orvane::test::runOrvane("duplicates --db '" + connectionString() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ORVANE_MATCH_SAME_SURNAME"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("thirty"), std::string::npos) << run.err;
}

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
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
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
  const auto item = [&](std::int32_t i, const char* member) {
    const Variant match = orvane::test::callNamed(check, "Item", {{"i", i}}).result;
    return orvane::test::callNamed(match.toObject(), member, {}).result;
  };

  // The typo that the exact search misses.
  ASSERT_EQ(find("Whitfeld", "Margaret", "ls63qt", "", Variant()), 1);
  EXPECT_EQ(item(1, "IndividualRef").toLong(), 1);
  EXPECT_EQ(item(1, "Score").toLong(), 73);
  EXPECT_EQ(item(1, "Reasons").toString(),
            "date of birth on one record only; surname differs by one letter (Whitfeld / "
            "Whitfield); same first forename (Margaret / Margaret Ann); same postcode");
  EXPECT_EQ(orvane::test::failureOf([&] { item(2, "Score"); }).number, 9);
  EXPECT_EQ(orvane::test::failureOf([&] { item(0, "Score"); }).number, 9);

  // The date of birth as a date or as text; a different one rules the member out.
  EXPECT_EQ(find("Whitfield", "Margaret", "", "", Variant(orvane::makeDate(1958, 4, 17))), 1);
  EXPECT_EQ(find("whitfield", "M", "LS6 3QT", "", Variant("1958-04-17")), 1);
  EXPECT_EQ(find("Whitfield", "Margaret", "LS6 3QT", "", Variant("1958-04-18")), 0);
  EXPECT_EQ(orvane::test::failureOf([&] { find("Whitfield", "", "", "", Variant("soon")); }).number,
            13);
  // The e-mail address in another letter case.
  EXPECT_EQ(find("Whitfield", "Margaret", "", "MARGARET.WHITFIELD@example.com", Variant()), 1);
  // A surname alone finds nobody.
  EXPECT_EQ(find("Whitfield", "", "", "", Variant()), 0);
  EXPECT_EQ(orvane::test::callNamed(check, "Count", {}).result.toLong(), 0);
}

TEST_P(LikelyDuplicatesTest, FindGivesTheMatchesHighestFirstUpToTheLimit) {
  plantSet();
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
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
  EXPECT_EQ(matches(), "1:100 2:100 10:70 ");
  EXPECT_EQ(find(2), 2);
  EXPECT_EQ(matches(), "1:100 2:100 ");
}

INSTANTIATE_TEST_SUITE_P(Backends, LikelyDuplicatesTest,
                         testing::ValuesIn(orvane::test::backends()), orvane::test::backendName);

}  // namespace
