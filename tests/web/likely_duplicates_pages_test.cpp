// The likely duplicates on the site: the new-person check before creating, and the list of the
// whole database with both records side by side.
#include <gtest/gtest.h>

#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

class LikelyDuplicatePages : public orvane::test::SiteTest {};

// The typed surname lacks one letter of the stored one, so an exact comparison would miss person
// 1. The check must find the match, give its reasons and create nobody.
TEST_P(LikelyDuplicatePages, TheNewPersonCheckShowsATypodMatchWithItsReasons) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/new"));
  // Taken before the post, to show at the end that the person was held back.
  const long people = count("individual");
  const httplib::Result held = visitor.post("/people/new", {{"form", "quick"},
                                                            {"Title", "Mrs"},
                                                            {"Forename", "Margaret"},
                                                            {"Surname", "Whitfeld"},
                                                            {"Add1", "14 Larkspur Close"},
                                                            {"Town", "Leeds"},
                                                            {"Postcode", "LS6 3QT"},
                                                            {"Cref", "1"},
                                                            {"LocType", "40"},
                                                            {"main_loc", "Y"}});
  ASSERT_TRUE(held);
  // A page of possible duplicates is a 200, neither the 303 of a save nor the 422 of a mistake.
  EXPECT_EQ(held->status, 200);
  const std::string& page = held->body;
  EXPECT_NE(page.find("Possible duplicates"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"/people/1\">Mrs M A Whitfield</a>"), std::string::npos);
  EXPECT_NE(page.find("<td>101</td>"), std::string::npos);
  // The whole sentence is compared, so the order of the reasons and their wording are fixed here.
  // Margaret agrees with Margaret Ann because just the first forename counts.
  EXPECT_NE(page.find("surname differs by one letter (Whitfeld / Whitfield); same first forename "
                      "(Margaret / Margaret Ann); same postcode"),
            std::string::npos);
  EXPECT_EQ(count("individual"), people);
}

TEST_P(LikelyDuplicatePages, TheDuplicatePageListsLikelyPairsSideBySide) {
  Visitor visitor(port());
  // Before anyone asks, the page runs no search over the whole database.
  EXPECT_EQ(bodyOf(visitor.get("/duplicates")).find("likely pairs"), std::string::npos);
  // The starting data must hold no likely pair; the one found further down then comes from the
  // rows inserted here.
  EXPECT_NE(bodyOf(visitor.get("/duplicates?likely=1")).find("No likely duplicates."),
            std::string::npos);

  // Person 900 resembles person 1: the same birth date, the surname in capitals and the second
  // forename cut to an initial.
  exec(
      "INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES "
      "(900, 'Margaret A', 'WHITFIELD', '1958-04-17 00:00:00')");
  // Person 901 has no date of birth and must not add a second pair.
  exec(
      "INSERT INTO individual (individual_ref, forenames, surname) VALUES (901, 'Thomas', "
      "'Ashworht')");
  // The address contains markup so that the last check can tell whether the page encodes it.
  exec(
      "INSERT INTO email (email_ref, individual_ref, email_address) VALUES (9901, 900, "
      "'<b>m@example.com</b>')");
  const std::string page = bodyOf(visitor.get("/duplicates?likely=1"));
  EXPECT_NE(page.find("One likely pair."), std::string::npos) << page;
  // The exact score is expected, so a change to how matches are weighed has to be carried over
  // here.
  EXPECT_NE(page.find("<h3>Score 73</h3>"), std::string::npos) << page;
  // The columns are headed in words; the records' internal keys mean nothing to the office.
  EXPECT_NE(page.find("Second record"), std::string::npos);
  EXPECT_EQ(page.find("Person 900"), std::string::npos);
  EXPECT_NE(page.find("same date of birth; same surname; same first forename (Margaret Ann / "
                      "Margaret A)"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"/people/1\">Mrs M A Whitfield</a>"), std::string::npos);
  // The capitals are ignored when matching but shown as stored.
  EXPECT_NE(page.find("<a href=\"/people/900\">Margaret A WHITFIELD</a>"), std::string::npos);
  EXPECT_NE(page.find("<td>LS6 3QT</td>"), std::string::npos);
  // Stored texts are encoded like everything else the site writes.
  EXPECT_NE(page.find("&lt;b&gt;m@example.com&lt;/b&gt;"), std::string::npos);
}

// Both tests run once for each backend that backends() returns.
INSTANTIATE_TEST_SUITE_P(Backends, LikelyDuplicatePages,
                         testing::ValuesIn(orvane::test::backends()), orvane::test::backendName);

}  // namespace
