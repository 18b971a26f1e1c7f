/*
 * Follows report pages, the CPD statement download and the tools page through the served site. The
 * report test creates a page instance, fills in its values, reads the render link from the page
 * and opens it; it then alters that link in several ways and expects a refusal each time. The
 * expected checksum is worked out here with OpenSSL, from the value and the fixture's
 * kReportHashKey, so both sides must agree on how the two are joined.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <regex>
#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

// Gives the digest in lower-case hex, the high four bits of each byte first: 0x9c becomes 9c. MD5
// has 16 bytes, so the result has 32 characters.
std::string md5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

// The render link a page shows, with its entities read back.
std::string renderLink(const std::string& page) {
  static const std::regex kLink("id=\"renderLink\" href=\"([^\"]*)\"");
  std::smatch found;
  // A page without the link gives an empty string, which then fails the caller's check for the
  // /reports/render? prefix.
  if (!std::regex_search(page, found, kLink)) return {};
  return std::regex_replace(found[1].str(), std::regex("&amp;"), "&");
}

class ReportsDocumentsTools : public orvane::test::SiteTest {};

TEST_P(ReportsDocumentsTools, APageInstanceIsCreatedEditedAndRenderedWithValidChecksums) {
  Visitor visitor(port());
  EXPECT_NE(bodyOf(visitor.get("/reports")).find("Membership list by town"), std::string::npos);
  EXPECT_NE(bodyOf(visitor.get("/reports/1")).find("Leeds members since 2020"), std::string::npos);

  const httplib::Result created =
      visitor.post("/reports/1/pages", {{"pageName", "York & district"}});
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string editor = created->get_header_value("Location");
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  ASSERT_EQ(editor.rfind("/reports/1/pages/", 0), 0u) << editor;
  const std::string form = bodyOf(visitor.get(editor));
  EXPECT_NE(form.find("name=\"value1\""), std::string::npos) << form;
  const httplib::Result saved =
      visitor.post(editor, {{"value1", "York St John's"}, {"value2", "2024-06-01"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  EXPECT_NE(bodyOf(visitor.get("/reports/1")).find("Town: York St John&#39;s"), std::string::npos);

  const std::string url = renderLink(bodyOf(visitor.get(editor + "/link")));
  ASSERT_EQ(url.rfind("/reports/render?", 0), 0u) << url;
  EXPECT_EQ(url.find("key of the tests"), std::string::npos);
  // The checksum is the digest of the value and the key, as the report page recomputes it.
  EXPECT_NE(url.find("town=York+St+John%27s&PCheckSum"), std::string::npos) << url;
  // The digest covers the plain text, not the escaped form in the link: York St John'skey of the
  // tests, with nothing between value and key.
  EXPECT_NE(url.find("=" + md5(std::string("York St John's") + kReportHashKey)), std::string::npos);
  EXPECT_NE(url.find("requestedBy=Reference+site"), std::string::npos);

  const httplib::Result shown = visitor.get(url);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->status, 200);
  EXPECT_NE(shown->body.find("Every checksum is valid"), std::string::npos) << shown->body;
  EXPECT_NE(shown->body.find("<td>York St John&#39;s</td>"), std::string::npos);
  EXPECT_EQ(shown->body.find("does not match"), std::string::npos);

  const std::string otherKey = md5(std::string("York St John's") + "another key");
  // Each row changes one thing in the valid link. The patterns work on the escaped text, so in the
  // last row John%27s becomes John%2s, which is no valid escape.
  const struct {
    const char* what;
    std::string link;
  } tampered[] = {
      {"a changed value", std::regex_replace(url, std::regex("town=York"), "town=Leeds")},
      {"a checksum of another key",
       std::regex_replace(url, std::regex(md5(std::string("York St John's") + kReportHashKey)),
                          otherKey)},
      {"a checksum left out", std::regex_replace(url, std::regex("&PCheckSum1=[0-9a-f]+"), "")},
      {"a parameter added",
       std::regex_replace(url, std::regex("&ParamCount="), "&extra=1&ParamCount=")},
      {"another count", std::regex_replace(url, std::regex("ParamCount=5"), "ParamCount=4")},
      {"a broken escape", std::regex_replace(url, std::regex("%27"), "%2")},
  };
  for (const auto& c : tampered) {
    SCOPED_TRACE(c.what);
    // A pattern that matched nothing would leave the valid link; stopping here names that cause
    // instead of a wrong status.
    ASSERT_NE(c.link, url);
    const httplib::Result refused = visitor.get(c.link);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_NE(refused->body.find("has been changed or is incomplete"), std::string::npos);
  }
  EXPECT_EQ(visitor.get("/reports/99")->status, 404);
  EXPECT_EQ(visitor.get("/reports/1/pages/99")->status, 404);
  EXPECT_EQ(visitor.get("/reports/1/pages/99/link")->status, 404);
}

TEST_P(ReportsDocumentsTools, WithoutAHashKeyNoReportLinkIsRendered) {
  orvane::web::SiteOptions options = siteOptions();
  options.reportHashKey.reset();
  // The site is replaced and its port may change, so the Visitor is made after this call.
  serve(options);
  Visitor visitor(port());
  // Even a link with no parameters, and so no checksum to compare, is answered with 503.
  for (const char* path : {"/reports/1/pages/2/link", "/reports/render?ParamCount=0"}) {
    const httplib::Result result = visitor.get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503) << path;
    EXPECT_NE(result->body.find("ORVANE_REPORT_HASH_KEY"), std::string::npos);
  }
}

TEST_P(ReportsDocumentsTools, TheCpdStatementDownloadsAsAWordDocument) {
  Visitor visitor(port());
  EXPECT_NE(bodyOf(visitor.get("/people/10")).find("/people/10/cpd/1.docx"), std::string::npos);
  const httplib::Result statement = visitor.get("/people/10/cpd/1.docx");
  ASSERT_TRUE(statement);
  EXPECT_EQ(statement->status, 200);
  EXPECT_EQ(statement->get_header_value("Content-Type"),
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
  EXPECT_EQ(statement->get_header_value("Content-Disposition"),
            "attachment; filename=\"cpd-statement-10-1.docx\"");
  // A .docx is a ZIP archive: it starts with PK, and it keeps entry names uncompressed, so the
  // name can be found in the raw bytes.
  EXPECT_EQ(statement->body.substr(0, 2), "PK");
  EXPECT_NE(statement->body.find("word/document.xml"), std::string::npos);
  // A programme of another member, and one of nobody, are not found.
  EXPECT_EQ(visitor.get("/people/10/cpd/2.docx")->status, 404);
  EXPECT_EQ(visitor.get("/people/10/cpd/99.docx")->status, 404);
}

TEST_P(ReportsDocumentsTools, TheUtilitiesAnswerOnTheirPage) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/tools"));
  // By the Luhn rule 4111 1111 1111 1111 sums to 30, a multiple of 10; a last digit of 2 makes it
  // 31. The third card starts with 4 but claims type M, and it ended in 2001, so both messages are
  // expected, joined by a semicolon.
  const struct {
    httplib::Params form;
    std::string shows;
  } cases[] = {
      {{{"tool", "card"},
        {"ccnumber", "4111 1111 1111 1111"},
        {"cctype", "V"},
        {"expMonth", "12"},
        {"expYear", "2099"}},
       "The card passes every test."},
      {{{"tool", "card"},
        {"ccnumber", "4111 1111 1111 1112"},
        {"cctype", "V"},
        {"expMonth", "12"},
        {"expYear", "2099"}},
       "Wrong checksum"},
      {{{"tool", "card"},
        {"ccnumber", "4111111111111111"},
        {"cctype", "M"},
        {"expMonth", "1"},
        {"expYear", "2001"}},
       "Wrong card type;Invalid expiry date"},
      {{{"tool", "digest"}, {"message", "abc"}}, "900150983cd24fb0d6963f7d28e17f72"},
  };
  for (const auto& c : cases) {
    const httplib::Result result = visitor.post("/tools", c.form);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find(c.shows), std::string::npos) << result->body;
    // A card number is never written back into the page.
    EXPECT_EQ(result->body.find("4111"), std::string::npos);
  }
  const std::string order = bodyOf(visitor.post("/tools", {{"tool", "order"}}));
  // Checks the shape alone: five upper-case hex digits, then at least eight decimal ones.
  EXPECT_TRUE(
      std::regex_search(order, std::regex("<output class=\"value\">[0-9A-F]{5}[0-9]{8,}</output>")))
      << order;
  // A year that is no number is an error in the request, 400, while a card that fails its tests is
  // still answered with 200.
  const httplib::Result year = visitor.post("/tools", {{"tool", "card"},
                                                       {"ccnumber", "4111"},
                                                       {"cctype", "V"},
                                                       {"expMonth", "1"},
                                                       {"expYear", "next year"}});
  ASSERT_TRUE(year);
  EXPECT_EQ(year->status, 400);
  EXPECT_NE(year->body.find("Error 13: Type mismatch"), std::string::npos) << year->body;
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportsDocumentsTools,
                         testing::ValuesIn(orvane::test::backends()), orvane::test::backendName);

}  // namespace
