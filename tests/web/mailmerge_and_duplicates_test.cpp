#include <gtest/gtest.h>

#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

class MergeAndSearchPages : public orvane::test::SiteTest {};

TEST_P(MergeAndSearchPages, TheDuplicateSearchListsTheMembersItFinds) {
  const struct {
    const char* query;
    const char* summary;
    const char* member;
  } cases[] = {
      {"surname=Whitfield&postcode=LS6%203QT", "One member matches.",
       "/people/1\">Mrs M A Whitfield"},
      {"surname=whitfield", "One member matches.", "/people/1\">"},
      // An ended address counts: the sample's Otley address was hers until 2021.
      {"surname=Whitfield&postcode=LS21%201BN", "One member matches.", "/people/1\">"},
      {"surname=O%27Neil", "One member matches.", "/people/2\">Mr D O&#39;Neil"},
      {"surname=Whitfield&postcode=YO1%207QL", "No member matches.", ""},
      {"surname=%27%3B%20DROP%20TABLE%20member%3B--", "No member matches.", ""},
  };
  Visitor visitor(port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // The queries are already percent-encoded, and the Visitor sends them as they stand.
    const std::string page = bodyOf(visitor.get(std::string("/duplicates?") + c.query));
    EXPECT_NE(page.find(c.summary), std::string::npos) << page;
    // An empty member is found at position 0, so the rows without a match test only their summary.
    EXPECT_NE(page.find(c.member), std::string::npos);
  }
  // The table still has rows after DROP TABLE was searched for as a surname.
  EXPECT_GT(count("member"), 0);
}

// The first text uses only fields of the chosen group: a field it lacks would reach every
// recipient as typed.
TEST_P(MergeAndSearchPages, TheFirstTextUsesTheGroupsOwnFields) {
  Visitor visitor(port());
  const std::string office = bodyOf(visitor.get("/mailmerge?group=1"));
  EXPECT_NE(
      office.find(">Dear [Salutation],\n\nYour membership number is [MemberNo].\n</textarea>"),
      std::string::npos)
      << office;
  const std::string events = bodyOf(visitor.get("/mailmerge?group=2"));
  EXPECT_EQ(events.find("value=\"[MemberNo]\""), std::string::npos);
  EXPECT_NE(events.find(">Dear [Salutation],\n\n</textarea>"), std::string::npos) << events;
}

// A bracketed word that is no field of the group stays in every text as typed, so the answer says
// so above the merged texts; the group's own fields and other brackets pass without a word.
TEST_P(MergeAndSearchPages, AFieldTheGroupLacksIsPointedOut) {
  const struct {
    const char* group;
    const char* body;
    const char* warning;  // nullptr: no warning
  } cases[] = {
      {"2", "Dear [Salutation], number [MemberNo] and [MemberNo]",
       "The text holds [MemberNo], which is no merge field of this group"},
      {"1", "[Salutation] [Nickname] [Shoe_size]",
       "The text holds [Nickname], [Shoe_size], which are"},
      {"1", "Dear [Salutation], number [MemberNo] [see note] [] [unclosed", nullptr},
  };
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/mailmerge"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const httplib::Result merged =
        visitor.post("/mailmerge", {{"group", c.group}, {"recipient", "6001"}, {"body", c.body}});
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->status, 200);
    if (c.warning == nullptr) {
      EXPECT_EQ(merged->body.find("no merge field of this group"), std::string::npos);
    } else {
      EXPECT_NE(merged->body.find(c.warning), std::string::npos) << merged->body;
    }
  }
}

TEST_P(MergeAndSearchPages, TheMergedTextOfEachRecipientNamesThem) {
  Visitor visitor(port());
  const std::string form = bodyOf(visitor.get("/mailmerge?group=1"));
  // The group's fields as the library lists them, the site's label replacing a description.
  EXPECT_NE(form.find("<option value=\"[KnownAs]\">First name, as known</option>"),
            std::string::npos)
      << form;
  const httplib::Result merged = visitor.post(
      "/mailmerge", {{"group", "1"},
                     {"recipient", "6001"},
                     {"recipient", "6002"},
                     {"body", "<b>Dear [Salutation]</b>, number [MemberNo] & [Organisation]"}});
  ASSERT_TRUE(merged);
  ASSERT_EQ(merged->status, 200) << merged->body;
  const std::string& page = merged->body;
  EXPECT_NE(page.find("To: margaret.whitfield@example.com"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;b&gt;Dear Mrs Whitfield&lt;/b&gt;, number 101 &amp; "),
            std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;Dear Mr O&#39;Neil&lt;/b&gt;, number 102 &amp; "),
            std::string::npos);
  // Neither has an organisation, so neither e-mail would go.
  EXPECT_NE(page.find("A merge field had no value for this recipient"), std::string::npos);
  // The library's list of the recipients.
  EXPECT_NE(page.find("<option>Margaret Ann Whitfield (margaret.whitfield@example.com)</option>"),
            std::string::npos);

  const httplib::Result nobody = visitor.post("/mailmerge", {{"group", "1"}, {"body", "Hello"}});
  ASSERT_TRUE(nobody);
  EXPECT_EQ(nobody->status, 422);
}

INSTANTIATE_TEST_SUITE_P(Backends, MergeAndSearchPages, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
