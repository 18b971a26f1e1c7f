/*
 * Posts forms to the running site over HTTP and judges the outcome by the status, the text of the
 * page and what the database holds afterwards. A Visitor opens a page, posts as the same visitor
 * and, where a save should show on the page, fetches it again, since the 303 comes back to the
 * test unfollowed. The database is read directly through scalar(), so a page that merely echoes
 * typed text cannot pass for a stored value. The tests count on records already present, such as
 * person 1 and organisation 504, and run once per backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

// The fixture adds one form builder to SiteTest. Its tests name the few fields they care about and
// take the rest from a complete form, so a refusal can be traced to the changed field.
class FormErrors : public orvane::test::SiteTest {
 protected:
  // Person 1's personal details form as posted, with the given fields changed.
  static httplib::Params personalDetails(
      std::initializer_list<std::pair<std::string, std::string>> changes) {
    // Params is a multimap: it accepts a second value under a name it already holds.
    httplib::Params form{{"Title", "Mrs"},
                         {"Forename", "Margaret Ann"},
                         {"Surname", "Whitfield"},
                         {"DOB", "17-04-1958"},
                         {"Gender", "F"},
                         {"NINumber", "QQ123401A"},
                         {"Salutation", "Mrs Whitfield"},
                         {"Honours", ""}};
    // The old value has to go before the new one is added. With emplace alone, changing DOB to
    // 31-02-1990 would post 17-04-1958 as well. A name the base form lacks erases nothing and is
    // just added, and a name given twice in the changes keeps its last value.
    for (const auto& [name, value] : changes) {
      form.erase(name);
      form.emplace(name, value);
    }
    return form;
  }
};

// Input a person can mend answers with the same form: 422, every typed value kept, the message
// beside its field and in the summary at the top, and nothing of the form written.
TEST_P(FormErrors, InputThatCannotBeStoredKeepsTheForm) {
  // One refused post: the page opened first, the form sent, and the evidence looked for in the
  // answer and in the database.
  struct Case {
    const char* what;
    const char* page;
    // Differs from the page where a form on it posts elsewhere: the telephone form of /people/1
    // goes to /people/1/telephones, yet its errors must come back in a 422 answer like the others.
    const char* action;
    httplib::Params form;
    // These are compared with the raw HTML, so quotes and apostrophes stand here in encoded form:
    // a typed abc appears in its message as &quot;abc&quot;.
    std::vector<std::string> shown;  // the message and the typed values the answer holds
    // It should read something a partial write would alter: a count that an added row raises, or a
    // column that a good field in the same post would change.
    const char* unchanged;           // a query whose answer the refused post leaves as it was
  };
  // Several cases send a good change beside the bad one to catch a half-written form. The date
  // 31-02-1990 travels with Honours OBE, and the query counts person 1 while honours is null, so
  // saving the honours alone would drop that person from the count. Likewise the empty surname
  // travels with the forename Maggie, and the query reads the forenames.
  const Case cases[] = {
      {"a negative number setting",
       "/settings",
       "/settings",
       {{"textId", "1"}, {"globalShowLabel", "True"}, {"globalNewUpdate", "-3"}},
       {"must be a whole number from 0 to 99", "value=\"-3\"", "href=\"#globalNewUpdate\"",
        "id=\"error-globalNewUpdate\""},
       "SELECT setting FROM web_config WHERE global_config = 'globalShowLabel'"},
      {"a client address that is no address",
       "/settings",
       "/settings",
       {{"textId", "1"}, {"globalLablesIPAddress", "not an ip"}, {"globalNewUpdate", "7"}},
       {"must be one client address", "value=\"not an ip\"", "value=\"7\""},
       "SELECT COUNT(*) FROM web_config WHERE setting = '7' OR setting = 'not an ip'"},
      {"a date of birth that does not exist",
       "/people/1",
       "/people/1",
       personalDetails({{"DOB", "31-02-1990"}, {"Honours", "OBE"}}),
       {"is no date", "value=\"31-02-1990\"", "value=\"OBE\"", "href=\"#DOB\"", "id=\"error-DOB\""},
       "SELECT COUNT(*) FROM individual WHERE individual_ref = 1 AND honours IS NULL"},
      {"a date written another way",
       "/people/1",
       "/people/1",
       personalDetails({{"DOB", "1990-02-03"}}),
       {"is no date", "value=\"1990-02-03\""},
       "SELECT date_of_birth FROM individual WHERE individual_ref = 1"},
      {"a mail merge with no recipient",
       "/mailmerge",
       "/mailmerge",
       {{"group", "1"}, {"body", "Dear [Salutation], typed before the mistake"}},
       {"Tick at least one recipient.", "Dear [Salutation], typed before the mistake",
        "href=\"#recipients\""},
       "SELECT COUNT(*) FROM email"},
      {"a telephone number of letters",
       "/people/1",
       "/people/1/telephones",
       {{"Telephone", "abc"}, {"TelephoneStd", "0113"}, {"TelType", "20"}},
       {"&quot;abc&quot; is no telephone number", "href=\"#Telephone\"", "id=\"error-Telephone\"",
        "data-typed=\"Telephone\" value=\"abc\"", "data-typed=\"TelephoneStd\" value=\"0113\""},
       "SELECT COUNT(*) FROM telephone"},
      {"an empty new telephone number",
       "/people/1",
       "/people/1/telephones",
       {{"Telephone", ""}, {"TelType", "20"}},
       {"Enter the number to add."},
       "SELECT COUNT(*) FROM telephone"},
      {"a dialling code of letters",
       "/people/1",
       "/people/1/telephones",
       {{"Telephone", "496 0142"}, {"TelephoneStd", "zero"}, {"TelType", "20"}},
       {"The dialling code &quot;zero&quot; is not digits."},
       "SELECT COUNT(*) FROM telephone"},
      {"an organisation without a name",
       "/organisations/504",
       "/organisations/504",
       {{"CompanyName", ""}, {"OrgType", "51"}, {"OrgStatus", "60"}},
       {"Enter the organisation&#39;s name.", "href=\"#CompanyName\""},
       "SELECT company_name FROM organisation WHERE organisation_ref = 504"},
      {"an organisation type that is not offered",
       "/organisations/504",
       "/organisations/504",
       {{"CompanyName", "Brackenridge Renamed"}, {"OrgType", "9999"}, {"OrgStatus", "60"}},
       {"Choose a type from the list.", "value=\"Brackenridge Renamed\""},
       "SELECT company_name FROM organisation WHERE organisation_ref = 504"},
      {"an organisation's new number of letters",
       "/organisations/501",
       "/organisations/501/telephones",
       {{"Telephone", "call us"}, {"TelType", "21"}},
       {"&quot;call us&quot; is no telephone number", "href=\"#Telephone\"",
        "data-typed=\"Telephone\" value=\"call us\""},
       "SELECT COUNT(*) FROM telephone"},
      {"a new organisation without a name",
       "/organisations/new",
       "/organisations/new",
       {{"CompanyName", ""}, {"Telephone", "496 0777"}, {"Email", "office@larkspur.example"}},
       {"Enter the organisation&#39;s name.", "href=\"#CompanyName\"", "value=\"496 0777\"",
        "value=\"office@larkspur.example\""},
       "SELECT COUNT(*) FROM organisation"},
      {"a new organisation's telephone number of letters",
       "/organisations/new",
       "/organisations/new",
       {{"CompanyName", "Larkspur Surveyors Ltd"}, {"Telephone", "abc"}, {"TelephoneExt", "x1"}},
       {"&quot;abc&quot; is no telephone number", "The extension &quot;x1&quot; is not digits.",
        "href=\"#Telephone\"", "value=\"Larkspur Surveyors Ltd\""},
       "SELECT COUNT(*) FROM telephone"},
      {"a new organisation's e-mail address that is none",
       "/organisations/new",
       "/organisations/new",
       {{"CompanyName", "Larkspur Surveyors Ltd"}, {"Email", "office at larkspur"}},
       {"&quot;office at larkspur&quot; is no e-mail address", "href=\"#Email\"",
        "value=\"office at larkspur\""},
       "SELECT COUNT(*) FROM organisation"},
      {"an empty surname",
       "/people/1",
       "/people/1",
       personalDetails({{"Surname", ""}, {"Forename", "Maggie"}}),
       {"Enter the surname.", "value=\"Maggie\"", "href=\"#Surname\""},
       "SELECT forenames FROM individual WHERE individual_ref = 1"},
  };
  // The cases share one site and database within a test. As a refused post must write nothing,
  // their order makes no difference.
  for (const Case& c : cases) {
    // The assertions below are the same lines for every case, so the trace is what tells which
    // case failed.
    SCOPED_TRACE(c.what);
    Visitor visitor(port());
    ASSERT_TRUE(visitor.get(c.page));
    // The value is read now and compared after the post, rather than with a constant, so the case
    // holds whatever the database starts with, null included.
    const orvane::Variant before = scalar(c.unchanged);
    const httplib::Result refused = visitor.post(c.action, c.form);
    // A Result without a response converts to false and must not be dereferenced. ASSERT leaves
    // the whole test here, so the remaining cases do not run.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    const std::string body = bodyOf(refused);
    EXPECT_NE(body.find("class=\"error-summary\""), std::string::npos);
    // Streaming the part names the missing text; the comparison alone would print just two
    // positions.
    for (const std::string& part : c.shown) EXPECT_NE(body.find(part), std::string::npos) << part;
    EXPECT_EQ(scalar(c.unchanged), before);
  }
}

// A client address setting takes one IPv4 or IPv6 address, or none.
TEST_P(FormErrors, AClientAddressIsSavedWhenItIsOne) {
  // The empty text comes last, when an address is already stored, so the loop also shows that a
  // saved address can be cleared.
  for (const char* address : {"192.0.2.10", "2001:db8::10", ""}) {
    Visitor visitor(port());
    ASSERT_TRUE(visitor.get("/settings"));
    const httplib::Result saved =
        visitor.post("/settings", {{"textId", "1"}, {"globalLablesIPAddress", address}});
    ASSERT_TRUE(saved);
    // A stored form answers with a redirect; a refused address would give 422 as in the test
    // above.
    EXPECT_EQ(saved->status, 303) << address;
    EXPECT_EQ(scalar("SELECT setting FROM web_config WHERE global_config = "
                     "'globalLablesIPAddress'"),
              orvane::Variant(address));
  }
}

// The personal details are corrected on the person's page: the changed fields are written, the
// page says so and shows the stored values, and the name shown follows a changed surname.
TEST_P(FormErrors, APersonsDetailsAreCorrectedAndShownAfterSaving) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/1"));
  // The date is typed without leading zeros, 7-4-1958, and must come back below as 07-04-1958. The
  // empty NINumber checks that a field can be emptied.
  const httplib::Result saved =
      visitor.post("/people/1", personalDetails({{"Surname", "Whitfield-Hollis"},
                                                 {"Honours", "OBE"},
                                                 {"NINumber", ""},
                                                 {"DOB", "7-4-1958"}}));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303);
  // The same visitor asks again, and this page must carry both the confirmation and the stored
  // values.
  const std::string page = bodyOf(visitor.get("/people/1"));
  // The last part is the composed name: title, the initials of Margaret Ann, the new surname and
  // the new honours.
  for (const char* part : {"The personal details are saved.", "value=\"OBE\"",
                           "value=\"07-04-1958\"", "Mrs M A Whitfield-Hollis OBE"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(scalar("SELECT honours FROM individual WHERE individual_ref = 1").toString(), "OBE");
  // COALESCE lets an emptied number be stored either as null or as empty text; both read as ""
  // here.
  EXPECT_EQ(
      scalar("SELECT COALESCE(ni_number, '') FROM individual WHERE individual_ref = 1").toString(),
      "");
  // The form is sent unchanged, so the missing person decides the answer: 404 and not 422.
  EXPECT_EQ(visitor.post("/people/999999", personalDetails({}))->status, 404);
}

// An organisation's name is corrected on its page and shown after saving.
TEST_P(FormErrors, AnOrganisationIsCorrectedAndShownAfterSaving) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/organisations/504"));
  // Type 51 and status 60 are the values the refused cases also send, where 9999 is the type not
  // offered.
  const httplib::Result saved = visitor.post(
      "/organisations/504",
      {{"CompanyName", "Brackenridge Engineering Ltd"}, {"OrgType", "51"}, {"OrgStatus", "60"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303);
  const std::string page = bodyOf(visitor.get("/organisations/504"));
  EXPECT_NE(page.find("The organisation is saved."), std::string::npos);
  EXPECT_NE(page.find("value=\"Brackenridge Engineering Ltd\""), std::string::npos);
  // The page could show the name without having stored it, so the column is read too.
  EXPECT_EQ(scalar("SELECT company_name FROM organisation WHERE organisation_ref = 504"),
            orvane::Variant("Brackenridge Engineering Ltd"));
}

// A record that does not exist is a page of its own (404) that leads to the list it belongs to.
TEST_P(FormErrors, AMissingRecordLeadsToItsList) {
  Visitor visitor(port());
  // Naming std::pair in the first entry fixes the element type for the other braces. The last two
  // entries are page numbers past the end of a list rather than missing records: the search for
  // whitfield finds one person, hence one page, so page 2 must be a 404 that says so.
  for (const auto& [path, list] :
       {std::pair{"/people/999999", "href=\"/people\""},
        {"/organisations/999999", "href=\"/organisations\""},
        {"/contacts/999999", "href=\"/organisations\""},
        {"/reports/999", "href=\"/reports\""},
        {"/people?q=whitfield&page=2", "There is no page 2 of this list: it has 1 page."},
        {"/organisations?page=99", "href=\"/organisations?q=\""}}) {
    const httplib::Result missing = visitor.get(path);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404) << path;
    EXPECT_NE(missing->body.find(list), std::string::npos) << path;
  }
}

// A list says how many the search found and on which page of how many it is.
TEST_P(FormErrors, AListCountsWhatItFinds) {
  Visitor visitor(port());
  // One match must be worded in the singular.
  EXPECT_NE(bodyOf(visitor.get("/people?q=whitfield")).find("1 person found"), std::string::npos);
  // This needs enough people in the database to fill one page and reach a second, but not a third;
  // adding many to the test data would break it.
  const std::string all = bodyOf(visitor.get("/people?page=2"));
  EXPECT_NE(all.find(" people, page 2 of 2"), std::string::npos) << all;
  EXPECT_NE(all.find("aria-current=\"page\">2<"), std::string::npos);
}

// TEST_P bodies run only through an instantiation. backendName supplies the suffix that tells the
// backends apart in the test names.
INSTANTIATE_TEST_SUITE_P(Backends, FormErrors, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
