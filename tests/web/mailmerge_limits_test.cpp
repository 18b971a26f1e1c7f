/*
 * Posts mail merges to the served site to pin down two limits: how long a text may be, and how
 * much merged text one answer carries. One helper builds the form for a run of recipients,
 * optionally resuming at an offset, and the other counts the cards in an answer, so the test can
 * follow one merge from its first page to the last.
 */
#include <gtest/gtest.h>

#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::Visitor;

class MailMergeLimits : public orvane::test::SiteTest {
 protected:
  // Recipient keys run upward from 6001, so 12 recipients post 6001 to 6012 under the same
  // repeated field name. An empty `from` leaves that field out.
  httplib::Params merge(const std::string& body, int recipients, const std::string& from = "") {
    httplib::Params form{{"group", "1"}, {"body", body}};
    for (int i = 0; i < recipients; ++i) form.emplace("recipient", std::to_string(6001 + i));
    if (!from.empty()) form.emplace("from", from);
    return form;
  }
  static std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++found;
    }
    return found;
  }
};

TEST_P(MailMergeLimits, ALongTextIsRefusedAndTheMergedTextsComeInPages) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/mailmerge"));
  const httplib::Result tooLong =
      visitor.post("/mailmerge", merge(std::string(64 * 1024 + 1, 'x'), 2));
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->status, 413);
  EXPECT_NE(tooLong->body.find("may hold at most 64 KB"), std::string::npos) << tooLong->body;

  // Twelve recipients of a 30 KB text: the first answer stops once their merged texts pass
  // 256 KB, and offers the rest.
  const std::string body = "Dear [Salutation], " + std::string(std::size_t{30} * 1024, 'x');
  const httplib::Result first = visitor.post("/mailmerge", merge(body, 12));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body.substr(0, 2000);
  // Eight texts of just over 30 KB stay below 256 KB; the ninth takes the total past it, so the
  // page ends after nine.
  EXPECT_EQ(occurrences(first->body, "card merged-mail"), 9u);
  EXPECT_NE(first->body.find("name=\"from\" value=\"9\""), std::string::npos);
  EXPECT_NE(first->body.find("Merge the next recipients (3 of 12 left)"), std::string::npos);
  EXPECT_LT(first->body.size(), 400u * 1024);

  const httplib::Result rest = visitor.post("/mailmerge", merge(body, 12, "9"));
  ASSERT_TRUE(rest);
  ASSERT_EQ(rest->status, 200);
  EXPECT_EQ(occurrences(rest->body, "card merged-mail"), 3u);
  EXPECT_EQ(rest->body.find("Merge the next recipients"), std::string::npos);

  // Short texts come ten recipients to a page.
  const httplib::Result shortTexts = visitor.post("/mailmerge", merge("Dear [Salutation]", 12));
  ASSERT_TRUE(shortTexts);
  EXPECT_EQ(occurrences(shortTexts->body, "card merged-mail"), 10u);

  // Offsets count from 0, so 11 is the last one that still has a recipient.
  const httplib::Result beyond = visitor.post("/mailmerge", merge("Hello", 12, "12"));
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->status, 400);
}

INSTANTIATE_TEST_SUITE_P(Backends, MailMergeLimits, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
