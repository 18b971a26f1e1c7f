// The matcher of likely duplicates: comparable forms of names and postcodes, the evidence of a
// pair with its reasons, and the blocking keys that choose the pairs compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "likely_duplicates/blocking.hpp"
#include "likely_duplicates/folding.hpp"
#include "likely_duplicates/match_weights.hpp"
#include "likely_duplicates/pair_score.hpp"
#include "likely_duplicates/person_profile.hpp"
#include "orvane/variant.hpp"

namespace {

using namespace orvane::likely;

// Each stored text must fold to one run of lower-case ASCII letters: accents go, ß becomes ss, and
// spaces, apostrophes and hyphens vanish, so "Hartley-Brown" gives "hartleybrown". Empty input
// stays empty.
TEST(LikelyFolding, NamesFoldAlikeWhateverTheirCaseAccentsAndPunctuation) {
  const struct {
    const char* stored;
    const char* folded;
  } cases[] = {
      {"Schäfer", "schafer"},
      {"SCHAFER", "schafer"},
      {"O'Neil", "oneil"},
      {"Hartley-Brown", "hartleybrown"},
      {"  Ní  Bhriain ", "nibhriain"},
      {"Straße", "strasse"},
      {"ZOË", "zoe"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(foldName(c.stored), c.folded) << c.stored;
  // Unlike foldName, nameWords keeps the boundaries between words. A full stop ends a word even
  // with no space after it, so "J.P." gives two initials rather than the one word "jp".
  EXPECT_EQ(nameWords("J.P. de la Cruz"), (std::vector<std::string>{"j", "p", "de", "la", "cruz"}));
}

// The district is what is left once a digit and two letters are taken from the end: LS63QT gives
// LS6 and EC1A1BB gives EC1A. 69003 and H91X2Y4 do not end that way, so the whole code stands as
// its own district.
TEST(LikelyFolding, PostcodesAndDistricts) {
  const struct {
    const char* stored;
    const char* normal;
    const char* district;
  } cases[] = {
      {"ls63qt", "LS63QT", "LS6"},
      {"LS6 3QT", "LS63QT", "LS6"},
      {" yo62  5ab", "YO625AB", "YO62"},
      {"EC1A 1BB", "EC1A1BB", "EC1A"},
      {"69003", "69003", "69003"},
      {"H91 X2Y4", "H91X2Y4", "H91X2Y4"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalPostcode(c.stored), c.normal) << c.stored;
    // postcodeDistrict is given the expected normal form, not the result of normalPostcode, so a
    // fault in one function does not show up as a failure of the other.
    EXPECT_EQ(postcodeDistrict(c.normal), c.district) << c.stored;
  }
}

// One edit is one character replaced, one inserted or left out, or two neighbours swapped. Equal
// words give false, so callers must test for equality separately. "abcd" and "badc" need two swaps
// and so fail.
TEST(LikelyFolding, OneEditIncludesNeighboursSwapped) {
  const struct {
    const char* a;
    const char* b;
    bool oneEdit;
  } cases[] = {
      {"ashworth", "ashworht", true},   // neighbours swapped
      {"whitfield", "whitfeld", true},  // one left out
      {"smith", "smyth", true},         // one replaced
      {"jon", "john", true},
      {"muller", "müller", true},  // counted in characters, not
                                   // bytes
      {"smith", "smith", false},
      {"smith", "simth", true},
      {"smith", "smiht", true},
      {"smith", "mitsh", false},
      {"abcd", "badc", false},         // two swaps
      {"thompson", "thomsen", false},  // two edits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(oneEditApart(c.a, c.b), c.oneEdit) << c.a << " / " << c.b;
    // The answer must not depend on which word comes first: "jon" against "john" is an insertion
    // one way and a deletion the other.
    EXPECT_EQ(oneEditApart(c.b, c.a), c.oneEdit) << c.b << " / " << c.a;
  }
}

// A key is the first letter and up to three digits, without padding: "lee" has no coded consonant
// after its L and gives just "L". Text with no letters gives an empty key. The inputs are in lower
// case, as foldName leaves them.
TEST(LikelyFolding, SoundAlikeKeys) {
  EXPECT_EQ(soundKey("robert"), "R163");
  EXPECT_EQ(soundKey("rupert"), "R163");
  EXPECT_EQ(soundKey("ashcraft"), "A261");  // h does not part the s and the c
  EXPECT_EQ(soundKey("pfister"), "P236");   // the first letter's group is not repeated
  EXPECT_EQ(soundKey("phillips"), soundKey("philips"));
  EXPECT_EQ(soundKey("lee"), "L");
  EXPECT_EQ(soundKey("123"), "");
}

// A person of the tables below: "Forenames|Surname|yyyy-mm-dd|postcode|address line|e-mail".
PersonRecord person(std::int32_t ref, const std::string& forenames, const std::string& surname,
                    const std::string& born, const std::string& postcode, const std::string& line,
                    const std::string& email = "") {
  PersonRecord p;
  p.individualRef = ref;
  p.forenames = forenames;
  p.surname = surname;
  // An empty text leaves the date of birth unset, which the comparison treats as missing rather
  // than different. The cast keeps the whole days of the serial number.
  if (!born.empty()) p.dateOfBirth = static_cast<long>(orvane::parseDate(born).serial);
  p.postcode = postcode;
  p.address1 = line;
  // Without this test a person with no e-mail address would carry an empty one in the list.
  if (!email.empty()) p.emails.push_back(email);
  return p;
}

struct PairCase {
  const char* what;
  PersonRecord a;
  PersonRecord b;
  // True when the pair is not ruled out and its score reaches the threshold.
  bool likely;
  const char* reasons;  // nullptr: not checked (ruled-out pairs give their own)
};

// The reasons are compared as one exact string, so their order and wording count: date of birth,
// surname, forenames, postcode, address, joined by semicolons. Spellings in brackets are quoted as
// stored, the first person's before the second's.
TEST(LikelyPairs, PairsThatMustAndMustNotMatch) {
  // The cases are judged with the default weights and threshold, so changing a default can turn a
  // verdict here.
  const MatchWeights weights;
  const PairCase cases[] = {
      {"surname typo, same date of birth and postcode",
       person(1, "Thomas", "Ashworth", "1949-12-05", "BD22 8RT", ""),
       person(2, "Thomas", "Ashworht", "1949-12-05", "bd228rt", ""), true,
       "same date of birth; surname differs by one letter (Ashworth / Ashworht); same "
       "forenames; same postcode"},
      {"accents and case", person(1, "Jürgen", "Schäfer", "1970-01-02", "", ""),
       person(2, "JURGEN", "SCHAFER", "1970-01-02", "", ""), true,
       "same date of birth; same surname; same forenames"},
      {"initials against forenames, no date of birth on one",
       person(1, "J", "Smith", "", "LS6 3QT", "14 Larkspur Close"),
       person(2, "John", "Smith", "1980-05-05", "LS6 3QT", "14 Larkspur Close"), true,
       "date of birth on one record only; same surname; forenames agree with initials (J / "
       "John); same postcode; same address"},
      {"forename and surname swapped", person(1, "Thomas", "Ashworth", "1949-12-05", "", ""),
       person(2, "Ashworth", "Thomas", "1949-12-05", "", ""), true,
       "same date of birth; forename and surname swapped (Thomas Ashworth / Ashworth Thomas)"},
      {"e-mail in another letter case",
       person(1, "Priya", "Sharma", "", "", "", "Priya.Sharma@example.com"),
       person(2, "Priya", "Sharma", "", "", "", " priya.sharma@EXAMPLE.com"), true,
       "same surname; same forenames; same e-mail address"},
      {"first forename only, typo in the surname",
       person(1, "Margaret", "Whitfeld", "", "ls63qt", ""),
       person(2, "Margaret Ann", "Whitfield", "1958-04-17", "LS6 3QT", "14 Larkspur Close"), true,
       "date of birth on one record only; surname differs by one letter (Whitfeld / Whitfield); "
       "same first forename (Margaret / Margaret Ann); same postcode"},
      {"household: another forename and date of birth",
       person(1, "Margaret", "Whitfield", "1958-04-17", "LS6 3QT", "14 Larkspur Close"),
       person(2, "David", "Whitfield", "1956-01-09", "LS6 3QT", "14 Larkspur Close"), false,
       nullptr},
      {"household sharing an e-mail address, one date of birth missing",
       person(1, "Margaret", "Whitfield", "1958-04-17", "LS6 3QT", "14 Larkspur Close",
              "whitfields@example.com"),
       person(2, "David", "Whitfield", "", "LS6 3QT", "14 larkspur close",
              "Whitfields@example.com"),
       false, nullptr},
      {"namesakes in other towns", person(1, "John", "Smith", "", "LS6 3QT", "14 Larkspur Close"),
       person(2, "John", "Smith", "", "BS5 0NQ", "14 Larkspur Close"), false,
       "same surname; same forenames; different postcodes (LS6 3QT / BS5 0NQ)"},
      {"namesakes in other towns born the same day",
       person(1, "John", "Smith", "1980-05-05", "LS6 3QT", ""),
       person(2, "John", "Smith", "1980-05-05", "BS5 0NQ", ""), false, nullptr},
      {"a different date of birth rules out everything else agreeing",
       person(1, "John", "Smith", "1980-05-05", "LS6 3QT", "14 Larkspur Close", "js@example.com"),
       person(2, "John", "Smith", "1980-05-06", "LS6 3QT", "14 Larkspur Close", "js@example.com"),
       false, nullptr},
      {"same street line in another town",
       person(1, "Ann", "Jones", "", "SA19 6BB", "1 High Street"),
       person(2, "Ann", "Jones", "", "CF11 9HB", "1 High Street"), false,
       "same surname; same forenames; different postcodes (SA19 6BB / CF11 9HB)"},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Verdict verdict = comparePeople(profileOf(c.a), profileOf(c.b), weights);
    // Both conditions are needed: a ruled-out pair scores 0, which a threshold of 0 would let
    // through.
    EXPECT_EQ(!verdict.ruledOut && verdict.score >= weights.threshold, c.likely) << verdict.score;
    // The null test has to come first, because comparing a string with a null pointer is
    // undefined.
    if (c.reasons != nullptr) {
      EXPECT_EQ(verdict.reasons, c.reasons);
    }
    EXPECT_GE(verdict.score, 0);
    EXPECT_LE(verdict.score, 100);
  }
}

// When a pair is ruled out, the ground for it replaces the other reasons: the first pair also
// agrees in both names, yet just the dates of birth are reported.
TEST(LikelyPairs, RuledOutPairsScoreNothingAndSayWhy) {
  const MatchWeights weights;
  const Verdict born = comparePeople(profileOf(person(1, "A", "B", "1980-01-01", "", "")),
                                     profileOf(person(2, "A", "B", "1981-01-01", "", "")), weights);
  EXPECT_TRUE(born.ruledOut);
  EXPECT_EQ(born.score, 0);
  EXPECT_EQ(born.reasons, "different dates of birth");
  // Neither person has a date of birth, so that rule cannot apply. Surname, postcode and address
  // agree once case and spacing are ignored, and the differing forenames make it a household.
  const Verdict household =
      comparePeople(profileOf(person(1, "Mary", "Ward", "", "YO62 5AB", "2 Church Lane")),
                    profileOf(person(2, "Peter", "Ward", "", "YO625AB", "2 CHURCH LANE")), weights);
  EXPECT_TRUE(household.ruledOut);
  EXPECT_EQ(household.reasons, "one household");
}

bool hasKey(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The whole list is compared, so the order of the keys counts too. The sound key of Whitfield
// stops at W314, before the final d. The initials use the first forename, so Ann adds nothing, and
// they appear in both orders.
TEST(LikelyBlocking, KeysOfAPerson) {
  const Profile margaret = profileOf(person(1, "Margaret Ann", "Whitfield", "1958-04-17", "ls6 3qt",
                                            "", "M.Whitfield@Example.com"));
  // The day is worked out as in person(), because the key holds the serial number and not the date
  // as written.
  const std::string day = std::to_string(static_cast<long>(orvane::parseDate("1958-04-17").serial));
  EXPECT_EQ(blockingKeys(margaret),
            (std::vector<std::string>{"postcode:LS63QT", "email:m.whitfield@example.com",
                                      "sound-district:W314|LS6", "birth-initials:" + day + "|m.w",
                                      "birth-initials:" + day + "|w.m"}));
  // A surname alone is never a key: a person with nothing else has none.
  EXPECT_TRUE(blockingKeys(profileOf(person(2, "John", "Smith", "", "", ""))).empty());
  // Swapped names meet on the date of birth with the initials the other way round.
  const Profile swapped = profileOf(person(3, "Whitfield", "Margaret", "1958-04-17", "", ""));
  EXPECT_TRUE(hasKey(blockingKeys(swapped), "birth-initials:" + day + "|m.w"));
}

TEST(LikelyBlocking, OnlyPeopleSharingANarrowKeyAreCompared) {
  std::vector<Profile> people;
  people.push_back(profileOf(person(10, "John", "Smith", "", "LS6 3QT", "")));    // 0
  people.push_back(profileOf(person(11, "John", "Smith", "", "BS5 0NQ", "")));    // 1: surname only
  people.push_back(profileOf(person(12, "Jon", "Smyth", "", "LS6 1AA", "")));     // 2: LS6 + S530
  people.push_back(profileOf(person(13, "Ann", "Cole", "", "ls63qt", "")));       // 3: postcode
  people.push_back(profileOf(person(14, "Ann", "Cole", "", "", "", "a@x.org")));  // 4
  people.push_back(profileOf(person(15, "Anne", "Coles", "", "", "", "A@X.org")));  // 5: e-mail
  // Pairs hold positions in the vector, not the refs 10 to 15, with the lower position first. 2
  // and 3 share the district LS6 but not the sound of the surname, so they are not paired. 0 and 3
  // are paired on postcode alone, although their names differ: blocking chooses what to compare
  // and comparePeople decides.
  const std::vector<CandidatePair> pairs = candidatePairs(people, 100);
  EXPECT_EQ(pairs, (std::vector<CandidatePair>{{0, 2}, {0, 3}, {4, 5}}));
}

TEST(LikelyBlocking, AHugeBlockIsSplitBySoundAlikeSurname) {
  // A hall of residence: 150 people at one postcode, two of them the same person.
  std::vector<Profile> people;
  // The two letters make the 149 surnames distinct, from "Studentaa" to "Studentsf" for 148, but
  // they come too late in the name to change its sound key.
  for (int i = 0; i < 150; ++i) {
    const std::string surname =
        i == 149 ? "Zeller"
                 : "Student" + std::string(1, 'a' + i % 26) + std::string(1, 'a' + i / 26);
    people.push_back(profileOf(person(i, "Sam", surname, "", "LS2 9JT", "")));
  }
  people.push_back(profileOf(person(150, "Sam", "Zeler", "", "LS2 9JT", "")));
  std::size_t skipped = 0;
  // With a limit of 20, the 151 people at the postcode are divided by sound key. The Student part
  // still holds 149 and is skipped, which leaves 11026 pairs uncompared, while Zeller and Zeler
  // form a part of two.
  const std::vector<CandidatePair> pairs = candidatePairs(people, 20, &skipped);
  // Every "Student.." shares the sound key S353 with every other, a part still too large.
  EXPECT_EQ(skipped, 2U);  // the postcode's part and the district's
  // The two meet under the postcode and again under the district with the sound key, yet the pair
  // is listed once.
  EXPECT_EQ(pairs, (std::vector<CandidatePair>{{149, 150}}));
}

}  // namespace
