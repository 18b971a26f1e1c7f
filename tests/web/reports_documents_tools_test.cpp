/*
 * Drives a served site over HTTP and checks the status codes, headers and page fragments it
 * answers for reports, their links, a downloadable Word statement and a page of small utilities.
 * The report tests share one path: a page instance holds parameter values, its link page turns
 * them into a URL with checksums, and the render page verifies that URL before it runs the report.
 * Tests take such a URL with renderLink, alter it by regular expression and expect a refusal that
 * names the fault. A link carries the values stored when it was made, so a test that edits an
 * instance must fetch the link again afterwards. The site tests run once per database backend,
 * while the CSV quoting test calls its function directly and needs no site.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "fixtures/scoped_setting.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "served_site.hpp"
#include "web/pages/report_view.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

// Gives the digest as lower-case hexadecimal, the form the links carry, so that a test can work
// out a checksum itself and compare it as text.
std::string md5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // The high half of a byte comes first: 0x9d gives '9' and then 'd'. Reversing the two lines
  // would still give a string of the right length, but no checksum would match.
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
  // A page without the link gives an empty string, and found[1] is not read. Callers that assert
  // on the start or content of the URL then fail there, not at a later request.
  if (!std::regex_search(page, found, kLink)) return {};
  // Only the ampersand is read back. The values are already form-encoded in the link (an
  // apostrophe is %27), so the separators between parameters are what the HTML escaping changes.
  return std::regex_replace(found[1].str(), std::regex("&amp;"), "&");
}

// Base fixture for the site tests here. ReportParameters extends it with more parameter
// definitions, and has its own instantiation because a derived fixture does not run the tests of
// its base.
class ReportsDocumentsTools : public orvane::test::SiteTest {};

TEST_P(ReportsDocumentsTools, APageInstanceIsCreatedEditedAndRenderedWithValidChecksums) {
  Visitor visitor(port());
  EXPECT_NE(bodyOf(visitor.get("/reports")).find("Membership list by town"), std::string::npos);
  EXPECT_NE(bodyOf(visitor.get("/reports/1")).find("Leeds members since 2020"), std::string::npos);

  // The name holds an ampersand, so creating the page also sends a character that is special both
  // in a form body and in HTML. The redirect's Location is the only source of the new page's
  // number, and the later requests build on it.
  const httplib::Result created =
      visitor.post("/reports/1/pages", {{"pageName", "York & district"}});
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string editor = created->get_header_value("Location");
  // rfind with position 0 can match only at the very start, so the comparison with 0 is a test for
  // a prefix.
  ASSERT_EQ(editor.rfind("/reports/1/pages/", 0), 0u) << editor;
  const std::string form = bodyOf(visitor.get(editor));
  EXPECT_NE(form.find("name=\"value1\""), std::string::npos) << form;
  // The apostrophe in the town is there on purpose: it must appear as &#39; in HTML and as %27 in
  // the link, while the checksum is taken over the plain character.
  const httplib::Result saved =
      visitor.post(editor, {{"value1", "York St John's"}, {"value2", "2024-06-01"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  EXPECT_NE(
      bodyOf(visitor.get("/reports/1")).find("Town (empty for every town): York St John&#39;s"),
      std::string::npos);

  const std::string url = renderLink(bodyOf(visitor.get(editor + "/link")));
  ASSERT_EQ(url.rfind("/reports/render?", 0), 0u) << url;
  EXPECT_EQ(url.find("key of the tests"), std::string::npos);
  // The checksum is the digest of the value and the key, as the report page recomputes it.
  EXPECT_NE(url.find("town=York+St+John%27s&PCheckSum"), std::string::npos) << url;
  // The digest covers the decoded value followed directly by the key, so it is computed from "York
  // St John's" and not from "York+St+John%27s".
  EXPECT_NE(url.find("=" + md5(std::string("York St John's") + kReportHashKey)), std::string::npos);
  EXPECT_NE(url.find("requestedBy=Reference+site"), std::string::npos);

  const httplib::Result shown = visitor.get(url);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->status, 200);
  EXPECT_NE(shown->body.find("Every checksum is valid"), std::string::npos) << shown->body;
  EXPECT_NE(shown->body.find("<td>York St John&#39;s</td>"), std::string::npos);
  EXPECT_EQ(shown->body.find("does not match"), std::string::npos);

  // A well-formed checksum of the right value under the wrong key. It has the same length and
  // alphabet as the real one, so only recomputing it can tell them apart.
  const std::string otherKey = md5(std::string("York St John's") + "another key");
  // Each row makes one change to a link that was just accepted, leaving the rest as it was. The
  // added parameter comes without a checksum, the lower count disagrees with the five parameters
  // passed, and the broken escape turns "John%27s" into "John%2s", where "%2s" is no valid escape.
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
    // regex_replace returns its input unchanged when nothing matches. Without this check, a
    // pattern that no longer fits the link would send the valid URL and the failure would look
    // like a fault of the site.
    ASSERT_NE(c.link, url);
    const httplib::Result refused = visitor.get(c.link);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_NE(refused->body.find("has been changed or is incomplete"), std::string::npos);
  }
  // An unknown report, an unknown page of a known report and the link of such a page are answered
  // as not found, unlike the altered links above, which get 403.
  EXPECT_EQ(visitor.get("/reports/99")->status, 404);
  EXPECT_EQ(visitor.get("/reports/1/pages/99")->status, 404);
  EXPECT_EQ(visitor.get("/reports/1/pages/99/link")->status, 404);
}

// A checksum proves a value, not the name it travels under: the page knows the report by the
// link's pass names and refuses, naming the fault, names that are not exactly its definitions.
TEST_P(ReportsDocumentsTools, ALinkWhoseNamesAreNotOneReportsDefinitionsIsRefused) {
  Visitor visitor(port());
  const std::string url = renderLink(bodyOf(visitor.get("/reports/1/pages/2/link")));
  // Pins the layout that the replacements below rely on: the town is the third parameter, and the
  // count is five.
  ASSERT_NE(url.find("town=Leeds&PCheckSum3="), std::string::npos) << url;
  ASSERT_NE(url.find("&ParamCount=5"), std::string::npos) << url;
  // Matches the fifth parameter together with its checksum, so that dropping it leaves no orphaned
  // checksum. With ParamCount lowered to 4 as well, the remaining link agrees with itself and only
  // the missing name can betray it.
  const std::regex fifth("&[A-Za-z]+=[^&]*&PCheckSum5=[0-9a-f]+");
  // A parameter whose checksum is valid wherever it stands, because the digest covers the value
  // and not the name or the position.
  const std::string leeds = "town=Leeds&PCheckSum1=" + md5(std::string("Leeds") + kReportHashKey);
  // These links keep valid checksums and fail on names or count. Renaming town to city leaves the
  // digest of "Leeds" correct, and the repeated town comes with its own checksum and a count of 6.
  // The last row splits the pair after its first four characters to get "townx=Leeds", so its one
  // parameter has a valid checksum and a matching count but belongs to no report.
  const struct {
    const char* what;
    std::string link;
    std::string fault;
  } cases[] = {
      {"dropped",
       std::regex_replace(std::regex_replace(url, fifth, ""), std::regex("ParamCount=5"),
                          "ParamCount=4"),
       "it lacks \""},
      {"renamed", std::regex_replace(url, std::regex("town=Leeds"), "city=Leeds"),
       "it lacks \"town\" of the report \"Membership list by town\", and passes \"city\""},
      {"another report's name", std::regex_replace(url, std::regex("town=Leeds"), "orgType=Leeds"),
       "passes \"orgType\""},
      {"repeated",
       std::regex_replace(url, std::regex("&ParamCount=5"),
                          "&town=Leeds&PCheckSum6=" + md5(std::string("Leeds") + kReportHashKey) +
                              "&ParamCount=6"),
       "\"town\" is passed more than once"},
      {"count changed", std::regex_replace(url, std::regex("ParamCount=5"), "ParamCount=6"),
       "its ParamCount is 6 but it passes 5 parameters"},
      {"no count", std::regex_replace(url, std::regex("&ParamCount=5"), ""),
       "it has no ParamCount"},
      {"names of no report",
       "/reports/render?" + leeds.substr(0, 4) + "x" + leeds.substr(4) + "&ParamCount=1",
       "no report takes the parameters \"townx\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.link, url);
    const httplib::Result refused = visitor.get(c.link);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    // The faults are written with plain quotes for reading, while the page escapes them, so they
    // are converted before the search. For example, passes "orgType" is looked for as passes
    // &quot;orgType&quot;.
    EXPECT_NE(refused->body.find(std::regex_replace(c.fault, std::regex("\""), "&quot;")),
              std::string::npos)
        << refused->body;
  }
}

// With signed links on, a link verifies only as issued, under any key the site holds.
TEST_P(ReportsDocumentsTools, SignedLinksAreRefusedOnceAlteredSayingWhichCheckFailed) {
  orvane::test::ScopedSetting scheme("ORVANE_REPORT_SIGNATURE", "hmac-sha256");
  // Held in an optional so that the loop below can end one key setting before the next one starts,
  // while the signature scheme stays set for the whole test.
  std::optional<orvane::test::ScopedSetting> keys;
  keys.emplace("ORVANE_REPORT_HMAC_KEYS", "k1:first key of the tests");
  Visitor visitor(port());
  const std::string url = renderLink(bodyOf(visitor.get("/reports/1/pages/2/link")));
  // Signing adds the report, the page and an expiry after the count. The "no signature" case below
  // cuts the link at the first of these.
  ASSERT_NE(url.find("&ParamCount=5&ReportRef=1&PageRef=2&Expires="), std::string::npos) << url;
  EXPECT_EQ(url.find("first key of the tests"), std::string::npos);
  EXPECT_EQ(visitor.get(url)->status, 200);

  // The groups are the name, the value, the checksum's number and the checksum. The class [12]
  // limits matches to the first two parameters, whose contents are to be exchanged.
  const std::regex pair("([A-Za-z]+)=([^&]*)&PCheckSum([12])=([0-9a-f]+)");
  std::smatch one, two;
  // A match result refers into the string it was found in, so this string and the one holding the
  // suffix are named variables that live until the swapped link has been built from both matches.
  const std::string afterQuery = url.substr(url.find('?') + 1);
  ASSERT_TRUE(std::regex_search(afterQuery, one, pair));
  const std::string rest = one.suffix();
  ASSERT_TRUE(std::regex_search(rest, two, pair));
  // The values swapped with their checksums: every checksum and name still fits.
  const std::string swapped =
      std::regex_replace(url, std::regex(one[0].str() + "&" + two[0].str()),
                         one[1].str() + "=" + two[2].str() + "&PCheckSum1=" + two[4].str() + "&" +
                             two[1].str() + "=" + one[2].str() + "&PCheckSum2=" + one[4].str());
  // The link was issued under k1, and the keys column is what the site holds when the link comes
  // back. After a rotation k1 is listed second and the link still works; once k1 is gone the link
  // is refused with a message of its own. In the swapped row each value moves with its checksum
  // and the names and count stay, so the plain checks pass and only the signature can tell.
  const struct {
    const char* what;
    std::string link;
    std::string keys;
    int status;
    std::string says;
  } cases[] = {
      {"swapped", swapped, "k1:first key of the tests", 403, "the signature does not match"},
      {"no signature", url.substr(0, url.find("&ReportRef=")), "k1:first key of the tests", 403,
       "carries no signature"},
      {"rotated key", url, "k2:second key,k1:first key of the tests", 200, "Every checksum"},
      {"retired key", url, "k2:second key", 403, "a key this site does not hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The site is not started again between the rows, so the test also relies on a change of keys
    // taking effect while it runs.
    keys.reset();
    keys.emplace("ORVANE_REPORT_HMAC_KEYS", c.keys);
    const httplib::Result result = visitor.get(c.link);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_NE(result->body.find(c.says), std::string::npos) << result->body;
    // The page may say which check failed but must not show the key itself, whether it accepts or
    // refuses the link.
    EXPECT_EQ(result->body.find("key of the tests"), std::string::npos);
  }
}

// Once every check passes, the report page runs the report itself from the link's values.
TEST_P(ReportsDocumentsTools, AVerifiedLinkShowsTheReportAndItsCsv) {
  Visitor visitor(port());
  const std::string url = renderLink(bodyOf(visitor.get("/reports/1/pages/2/link")));
  const std::string shown = bodyOf(visitor.get(url));
  EXPECT_NE(shown.find("<tr><td>117</td><td>Mr O J Thornton</td><td>Leeds</td><td>Active</td>"
                       "<td>02 Sep 2024</td></tr>"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("1 row"), std::string::npos);

  // Only the path changes and the query stays as issued, so the same checksums vouch for the CSV.
  // The question mark is escaped because it is an operator in a regular expression.
  const std::string csvLink =
      std::regex_replace(url, std::regex("^/reports/render\\?"), "/reports/render.csv?");
  const httplib::Result csv = visitor.get(csvLink);
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->status, 200);
  EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(csv->get_header_value("Content-Disposition"), "attachment; filename=\"report.csv\"");
  EXPECT_EQ(
      csv->body,
      "Member number,Name,Town,Status,Since\r\n117,Mr O J Thornton,Leeds,Active,02 Sep 2024\r\n");
  // The CSV address checks the link for itself: a changed town is refused, and the body must not
  // hold the member's row either.
  const httplib::Result altered =
      visitor.get(std::regex_replace(csvLink, std::regex("town=Leeds"), "town=York"));
  ASSERT_TRUE(altered);
  EXPECT_EQ(altered->status, 403);
  EXPECT_EQ(altered->body.find("Thornton"), std::string::npos);

  // Every town since 2000, the lapsed members too: the one lapsed member joins the active ones.
  visitor.get("/reports/1/pages/2");
  // "[/NULL]" is the stored marker for an empty value, which this report takes as every town. The
  // link is fetched again after the save, since the earlier URL still carries Leeds and its
  // checksum.
  ASSERT_EQ(visitor
                .post("/reports/1/pages/2",
                      {{"value1", "[/NULL]"}, {"value2", "2000-01-01"}, {"value4", "True"}})
                ->status,
            303);
  const std::string everyTown =
      bodyOf(visitor.get(renderLink(bodyOf(visitor.get("/reports/1/pages/2/link")))));
  EXPECT_NE(everyTown.find("Members in every town"), std::string::npos) << everyTown;
  EXPECT_NE(everyTown.find("<td>Mr K Mensah</td><td>Birmingham</td><td>Lapsed</td>"),
            std::string::npos)
      << everyTown;
  // Including lapsed members widens the list by that status alone; deceased members stay out.
  EXPECT_EQ(everyTown.find("<td>Deceased</td>"), std::string::npos) << everyTown;

  // A stored value of the wrong kind, which the form refuses but a database may already hold,
  // cannot run the report, and the page says which one.
  exec(
      "UPDATE report_parameter SET parameter_value = 'seventy' WHERE report_parameter_ref IN "
      "(SELECT report_parameter_ref FROM report_page_instance_parameter "
      "WHERE report_page_instance_ref = 2 AND report_parameter_definition_ref = 3)");
  // The link is made after the update, so its checksum fits "seventy" and verification passes. The
  // failure therefore comes from running the report, which is why 422 is expected here and not the
  // 403 of an altered link.
  const httplib::Result wrongKind =
      visitor.get(renderLink(bodyOf(visitor.get("/reports/1/pages/2/link"))));
  ASSERT_TRUE(wrongKind);
  EXPECT_EQ(wrongKind->status, 422);
  EXPECT_NE(wrongKind->body.find("&quot;status&quot; is no whole number"), std::string::npos)
      << wrongKind->body;
}

// Fixture for editing parameter values. It works on page instance 2 of report 1, and its helper
// reads the stored text directly, so a test can compare what was saved with what the page shows.
class ReportParameters : public ReportsDocumentsTools {
 protected:
  // Report 1 also gets a date-and-time and an amount, kinds the sample's reports do not have.
  void SetUp() override {
    ReportsDocumentsTools::SetUp();
    // The first number of a row is the definition's reference and the seventh column its order.
    // Form boxes are named by the reference: the date and time has reference 7 and order 6, and
    // its box is value7. Page 2 has no stored value for these two definitions, so its boxes start
    // from their defaults.
    for (const char* definition :
         {"(7, 1, 'Renewal due', 'renewalDue', '2027-01-31 17:30:00', 2, 6, 'Renewal due by')",
          "(8, 1, 'Minimum fee', 'minimumFee', '12.50', 5, 7, 'Fee at least')"}) {
      exec(
          "INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, "
          "parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, "
          "parameter_order, parameter_prompt) VALUES " +
          std::string(definition));
    }
  }
  // The stored text of a parameter of the page instance "Leeds members since 2020" (report 1).
  std::string stored(int definition) {
    // A value belongs to a page instance through the linking table, so the query selects by both
    // the instance and the definition. Selecting by definition alone could read the value of
    // another page.
    return row(
        "SELECT p.parameter_value FROM report_parameter p JOIN report_page_instance_parameter x "
        "ON x.report_parameter_ref = p.report_parameter_ref WHERE x.report_page_instance_ref = 2 "
        "AND x.report_parameter_definition_ref = " +
        std::to_string(definition));
  }
};

TEST_P(ReportParameters, EachIsEditedWithTheBoxItsTypeNeedsAndNamedByItsPrompt) {
  Visitor visitor(port());
  const std::string form = bodyOf(visitor.get("/reports/1/pages/2"));
  // The box follows the kind of value. A date and time drops its seconds and gains a T, so
  // "2027-01-31 17:30:00" is shown as "2027-01-31T17:30", and the amount steps by 0.01 where the
  // plain number takes any step. The checkbox has a hidden False before it because browsers send
  // nothing for an unticked box.
  for (const char* expected : {
           "<label for=\"value3\">Membership status</label>",
           "<input type=\"number\" id=\"value3\" name=\"value3\" value=\"70\" step=\"any\">",
           "<input type=\"number\" id=\"value8\" name=\"value8\" value=\"12.50\" step=\"0.01\">",
           "<input type=\"datetime-local\" id=\"value7\" name=\"value7\" "
           "value=\"2027-01-31T17:30\">",
           "<input type=\"date\" id=\"value2\" name=\"value2\" value=\"2020-01-01\">",
           "<input type=\"hidden\" name=\"value4\" value=\"False\"><input type=\"checkbox\" "
           "id=\"value4\" name=\"value4\" value=\"True\">",
           "<input type=\"text\" id=\"value1\" name=\"value1\" value=\"Leeds\">",
       }) {
    EXPECT_NE(form.find(expected), std::string::npos) << expected << "\n" << form;
  }
  // The town of "All active members" is stored as the empty marker, shown as an empty box.
  const std::string every = bodyOf(visitor.get("/reports/1/pages/1"));
  EXPECT_NE(every.find("<input type=\"text\" id=\"value1\" name=\"value1\" value=\"\"><span "
                       "class=\"hint\"> empty</span>"),
            std::string::npos)
      << every;
  // The marker is a storage detail and must not reach a reader, who could otherwise edit it as if
  // it were text.
  EXPECT_EQ(every.find("[/NULL]"), std::string::npos) << every;
  const std::string list = bodyOf(visitor.get("/reports/1"));
  EXPECT_NE(list.find("<li>Town (empty for every town): empty</li>"), std::string::npos) << list;
  EXPECT_NE(list.find("<li>Include lapsed members: no</li>"), std::string::npos) << list;
}

TEST_P(ReportParameters, AValueIsWrittenBackInItsStoredFormOrRefusedWithTheFormKept) {
  // Each row posts one box and names the definition it belongs to. An empty box is stored as the
  // marker, and a time without seconds gains ":00", so 09:05 becomes 09:05:00. A ticked box posts
  // False and then True, and the later one counts. Refusals cover form as well as meaning: 7e2 is
  // refused although it is a number, and 2027-02-29 because 2027 is no leap year.
  const struct {
    const char* what;
    httplib::Params posted;
    int definition;
    const char* storedText;  // nullptr: refused with `message`
    const char* message;
  } cases[] = {
      {"a number", {{"value3", "65"}}, 3, "65", nullptr},
      {"a negative decimal", {{"value3", "-1.5"}}, 3, "-1.5", nullptr},
      {"an empty number", {{"value3", ""}}, 3, "[/NULL]", nullptr},
      {"a word for a number", {{"value3", "seventy"}}, 3, nullptr, "Membership status is a number"},
      {"an exponent", {{"value3", "7e2"}}, 3, nullptr, "Membership status is a number"},
      {"a date", {{"value2", "2021-03-04"}}, 2, "2021-03-04", nullptr},
      {"an empty date", {{"value2", ""}}, 2, "[/NULL]", nullptr},
      {"a date that does not exist",
       {{"value2", "2021-02-30"}},
       2,
       nullptr,
       "Members who joined on or after is a date that exists"},
      {"a date day first",
       {{"value2", "04-03-2021"}},
       2,
       nullptr,
       "Members who joined on or after is a date that exists"},
      {"a ticked box", {{"value4", "False"}, {"value4", "True"}}, 4, "True", nullptr},
      {"an unticked box", {{"value4", "False"}}, 4, "False", nullptr},
      {"a Boolean in words", {{"value4", "maybe"}}, 4, nullptr, "Include lapsed members is ticked"},
      {"a date and time", {{"value7", "2027-02-28T09:05"}}, 7, "2027-02-28 09:05:00", nullptr},
      {"a date and time to the second",
       {{"value7", "2027-02-28T09:05:30"}},
       7,
       "2027-02-28 09:05:30",
       nullptr},
      {"an empty date and time", {{"value7", ""}}, 7, "[/NULL]", nullptr},
      {"an hour that does not exist",
       {{"value7", "2027-02-28T24:00"}},
       7,
       nullptr,
       "Renewal due by is a date and time that exist"},
      {"a day that does not exist",
       {{"value7", "2027-02-29T09:00"}},
       7,
       nullptr,
       "Renewal due by is a date and time that exist"},
      {"a date without its time",
       {{"value7", "2027-02-28"}},
       7,
       nullptr,
       "Renewal due by is a date and time that exist"},
      {"an amount in pence", {{"value8", "19.99"}}, 8, "19.99", nullptr},
      {"an amount in words", {{"value8", "ten pounds"}}, 8, nullptr, "Fee at least is an amount"},
      {"a text", {{"value1", "Bradford"}}, 1, "Bradford", nullptr},
      {"an empty text", {{"value1", ""}}, 1, "[/NULL]", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Visitor visitor(port());
    visitor.get("/reports/1/pages/2");
    // Each bad value comes with a good town, which must be kept in its box and not stored.
    httplib::Params posted = c.posted;
    // None of the refused rows posts a town of its own, so this adds a second, valid box to the
    // form.
    if (!c.storedText) posted.emplace("value1", "Wakefield");
    // Earlier rows have already changed the same page instance, so the values to compare with are
    // read just before the post and not fixed in the table.
    const std::string before = stored(c.definition);
    const std::string town = stored(1);
    const httplib::Result answer = visitor.post("/reports/1/pages/2", posted);
    ASSERT_TRUE(answer);
    if (c.storedText) {
      EXPECT_EQ(answer->status, 303) << answer->body;
      EXPECT_EQ(stored(c.definition), c.storedText);
      continue;
    }
    // A refused form is refused as a whole: neither the bad value nor the good town may reach the
    // database.
    EXPECT_EQ(answer->status, 422);
    EXPECT_EQ(stored(c.definition), before);
    EXPECT_EQ(stored(1), town);
    const std::string& page = answer->body;
    EXPECT_NE(page.find("The form cannot be saved yet"), std::string::npos) << page;
    const std::string field = "value" + std::to_string(c.definition);
    // The message is expected twice, as a summary link that jumps to the box and as a paragraph
    // beside it. The paragraph's id, such as error-value3, must equal the box's aria-describedby
    // for assistive software to connect the two.
    EXPECT_NE(page.find("<a href=\"#" + field + "\">" + c.message), std::string::npos) << page;
    EXPECT_NE(page.find("<p class=\"field-error\" id=\"error-" + field + "\">" + c.message),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("aria-describedby=\"error-" + field + "\""), std::string::npos) << page;
    EXPECT_NE(page.find("value=\"Wakefield\""), std::string::npos) << page;
    // A checkbox has no text in which to keep "maybe", so definition 4 is left out. The bad value
    // is read from c.posted, which holds one entry in the refused rows; in the copy the added
    // value1 would sort first.
    if (c.definition != 4) {
      EXPECT_NE(page.find("value=\"" + c.posted.begin()->second + "\""), std::string::npos) << page;
    }
  }
}

// A value another program stored in a form the boxes do not write comes back unchanged and is
// kept, so that the page's other values can still be saved.
TEST_P(ReportParameters, AValueSentBackAsStoredIsKeptWhateverItsKind) {
  exec(
      "UPDATE report_parameter SET parameter_value = '01/02/2020' WHERE report_parameter_ref IN "
      "(SELECT report_parameter_ref FROM report_page_instance_parameter "
      "WHERE report_page_instance_ref = 2 AND report_parameter_definition_ref = 2)");
  Visitor visitor(port());
  const std::string form = bodyOf(visitor.get("/reports/1/pages/2"));
  // The box is a text box here because a browser shows a date box empty when its value is not in
  // year-month-day form, and saving the page would then wipe the stored date.
  EXPECT_NE(form.find("<input type=\"text\" id=\"value2\" name=\"value2\" value=\"01/02/2020\">"),
            std::string::npos)
      << form;
  // A day-first date is refused when newly entered, as the test before shows. It passes here
  // because it equals the stored text, and the new town is saved along with it.
  const httplib::Result saved =
      visitor.post("/reports/1/pages/2", {{"value1", "Bradford"}, {"value2", "01/02/2020"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303) << saved->body;
  EXPECT_EQ(stored(1), "Bradford");
  EXPECT_EQ(stored(2), "01/02/2020");
}

// Parameterized tests run only when their fixture is instantiated, so this line is what runs them
// for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, ReportParameters, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

// A comma, a quote or a line break makes quotes necessary, and a quote inside the field is
// doubled: say "hi" becomes "say ""hi""". An apostrophe and an empty field stay bare. The line
// break inside a field is kept as a plain \n, while rows end in \r\n, the last one included.
TEST(ReportCsv, FieldsAreQuotedOnlyWhereTheyMustBe) {
  const orvane::web::pages::ReportResult result{
      "",
      {"Name", "Note"},
      {{"St Aidan's", "plain"}, {"Smith, J", "say \"hi\""}, {"two\nlines", ""}}};
  EXPECT_EQ(
      orvane::web::pages::reportCsv(result),
      "Name,Note\r\nSt Aidan's,plain\r\n\"Smith, J\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",\r\n");
}

TEST_P(ReportsDocumentsTools, WithoutAHashKeyNoReportLinkIsRendered) {
  orvane::web::SiteOptions options = siteOptions();
  options.reportHashKey.reset();
  // The site is served again with the changed options before the visitor is built, so port() is
  // asked for only once that site is up.
  serve(options);
  Visitor visitor(port());
  // Both ends need the key: the page that makes links and the one that checks them. Even a link
  // with no parameters gets 503 and not 403, and the answer names the setting to fill in.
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
  // A Word document is a ZIP archive, which begins with "PK". Entry names are not compressed in
  // it, so the main part's name can be found in the raw bytes.
  EXPECT_EQ(statement->body.substr(0, 2), "PK");
  EXPECT_NE(statement->body.find("word/document.xml"), std::string::npos);
  // Issued today: the date in the statement, and the footer that repeats it beside the page
  // numbers.
  const orvane::test::TempFolder folder;
  const std::string file = folder.file("statement.docx");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before SavedDocument opens it on the next line.
  std::ofstream(file, std::ios::binary) << statement->body;
  const orvane::test::SavedDocument saved(file);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  // A date such as "02 Sep 2024" takes 11 characters and the closing zero, which fits in 16.
  char expected[16];
  std::strftime(expected, sizeof expected, "%d %b %Y", &today);
  EXPECT_EQ(saved.bookmarkText("issueDate"), expected);
  const std::string footer = saved.part("word/footer1.xml");
  for (const char* field : {"REF issueDate", "PAGE", "NUMPAGES"}) {
    EXPECT_NE(footer.find(field), std::string::npos) << field;
  }
  // A programme of another member, and one of nobody, are not found; the answer leads back to the
  // person, whose page lists their own.
  for (const char* path : {"/people/10/cpd/2.docx", "/people/10/cpd/99.docx"}) {
    const httplib::Result missing = visitor.get(path);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404) << path;
    EXPECT_NE(missing->body.find("<a href=\"/people/10\">The page of "), std::string::npos)
        << missing->body;
  }
}

TEST_P(ReportsDocumentsTools, TheUtilitiesAnswerOnTheirPage) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/tools"));
  // The first two numbers differ in the last digit only. Doubling every second digit from the
  // right gives a sum of 30 for the first, which divides by 10, and 31 for the second. The third
  // row has two faults at once, a number starting with 4 given as Mastercard and an expiry in
  // 2001, and both must be listed. The digest row expects the MD5 of "abc".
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
       "The number&#39;s check digit does not fit: a digit may be mistyped."},
      {{{"tool", "card"},
        {"ccnumber", "4111111111111111"},
        {"cctype", "M"},
        {"expMonth", "1"},
        {"expYear", "2001"}},
       "<li>The number does not begin as a Mastercard card number does.</li><li>The expiry "
       "date is missing or has passed.</li>"},
      {{{"tool", "digest"}, {"message", "abc"}}, "900150983cd24fb0d6963f7d28e17f72"},
  };
  // An expiry the check cannot read keeps the form and says how to write it.
  const httplib::Result unread = visitor.post("/tools", {{"tool", "card"},
                                                         {"ccnumber", "4111111111111111"},
                                                         {"cctype", "V"},
                                                         {"expMonth", "12"},
                                                         {"expYear", "29"}});
  ASSERT_TRUE(unread);
  EXPECT_EQ(unread->status, 422);
  EXPECT_NE(unread->body.find("a year of four digits"), std::string::npos);
  // A card that fails its tests is still a normal answer of the tool, so the status stays 200. The
  // 422 above is for input the tool cannot read.
  for (const auto& c : cases) {
    const httplib::Result result = visitor.post("/tools", c.form);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find(c.shows), std::string::npos) << result->body;
    // A card number is never written back into the page, as posted or without its spaces. The
    // whole number is looked for: a part of it could stand in the page's random session token.
    if (const auto number = c.form.find("ccnumber"); number != c.form.end()) {
      std::string digits = number->second;
      std::erase(digits, ' ');
      EXPECT_EQ(result->body.find(number->second), std::string::npos);
      EXPECT_EQ(result->body.find(digits), std::string::npos);
    }
  }
  const std::string order = bodyOf(visitor.post("/tools", {{"tool", "order"}}));
  // Only the shape is checked: five characters from 0-9 and A-F, then eight or more digits, with
  // nothing else inside the output element.
  EXPECT_TRUE(
      std::regex_search(order, std::regex("<output class=\"value\">[0-9A-F]{5}[0-9]{8,}</output>")))
      << order;
  // The number is far too short as well, yet the unreadable year decides the answer: 422 with the
  // hint on how to write it.
  const httplib::Result year = visitor.post("/tools", {{"tool", "card"},
                                                       {"ccnumber", "4111"},
                                                       {"cctype", "V"},
                                                       {"expMonth", "1"},
                                                       {"expYear", "next year"}});
  ASSERT_TRUE(year);
  EXPECT_EQ(year->status, 422);
  EXPECT_NE(year->body.find("a year of four digits"), std::string::npos) << year->body;
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportsDocumentsTools,
                         testing::ValuesIn(orvane::test::backends()), orvane::test::backendName);

}  // namespace
