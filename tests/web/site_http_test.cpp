/*
 * Drives the served site over HTTP and checks both the answers and what the database holds
 * afterwards. The tests run once for each backend that the test support lists. Most open a page
 * first, which gives the visitor its session, and then post a form; a write is confirmed by SQL
 * through the fixture's scalar and count helpers, and often by reading the page again. Refused
 * posts are checked the same way, to show that the stored rows did not change.
 */
#include <gtest/gtest.h>

#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

class WebSite : public orvane::test::SiteTest {
 protected:
  // The form of person 1's current home address (link 2002) with the fields given changed.
  httplib::Params homeAddress(std::initializer_list<std::pair<std::string, std::string>> changes) {
    httplib::Params form{
        {"EntityType", "INDIVIDUAL"},
        {"SysRef", "1"},
        {"LocRef", "2002"},
        {"DisplayName", "14 Larkspur Close, Leeds, WEST YORKSHIRE"},
        {"Differentiator", ""},
        {"Add1", "14 Larkspur Close"},
        {"Add2", "Headingley"},
        {"Add3", ""},
        {"Town", "Leeds"},
        {"County", "West Yorkshire"},
        {"Postcode", "LS6 3QT"},
        {"Cref", "1"},
        {"LocType", "40"},
        {"main_loc", "Y"},
        {"Comm", ""},
        {"OverrideAction", "0"},
        {"AddValidate", "Add1,Address line 1:|Town,Town/City:|Postcode,Postcode:|"}};
    for (const auto& [name, value] : changes) {
      // Params is a multimap, so emplace alone would leave the old value beside the new one and
      // the form would post the field twice.
      form.erase(name);
      form.emplace(name, value);
    }
    return form;
  }
};

TEST_P(WebSite, EveryResponseCarriesTheSecurityHeaders) {
  Visitor visitor(port());
  // The list mixes pages, static files, an unknown path and a person who does not exist, so the
  // headers are required on 404 answers as well as on successful ones.
  for (const char* path : {"/people", "/people/1/address", "/static/site.css",
                           "/custom/padlock.gif", "/nowhere", "/people/999"}) {
    SCOPED_TRACE(path);
    const httplib::Result result = visitor.get(path);
    // A Result is empty when the request itself failed, so it has to be checked before it is
    // dereferenced; a failed ASSERT ends the test here.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Security-Policy"),
              "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
              "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(result->get_header_value("X-Frame-Options"), "DENY");
  }
}

TEST_P(WebSite, TheSessionCookieIsHttpOnlyAndSameSiteStrict) {
  Visitor visitor(port());
  const httplib::Result first = visitor.get("/people");
  ASSERT_TRUE(first);
  const std::string cookie = first->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; Path=/"), std::string::npos) << cookie;
  // A browser that sends the cookie back keeps its session.
  const httplib::Result second = visitor.get("/people");
  ASSERT_TRUE(second);
  // The absence of a new cookie shows that the site recognised the one sent back and did not start
  // another session.
  EXPECT_FALSE(second->has_header("Set-Cookie"));
}

TEST_P(WebSite, AnswersWithTheStatusOfWhatWasAsked) {
  // The refusals differ by cause. A usable number with no record is a 404 that names the number;
  // 99999999999 is beyond a 32-bit integer (at most 2147483647) and gets a general 404; letters in
  // the path match no route; a bad value in the query string is a 400.
  const struct {
    std::string path;
    int status;
    const char* shows;
  } cases[] = {
      {"/", 200, "Welcome"},
      {"/people", 200, "Mr T E Ashworth MBE"},
      {"/people?q=whit", 200, "Mrs M A Whitfield"},
      {"/people/1", 200, "14 Larkspur Close"},
      {"/organisations", 200, "Brackenridge Engineering plc"},
      {"/organisations/504", 200, "Brackenridge Engineering plc"},
      {"/contacts/701", 200, "Pennine"},
      {"/people/1/address", 200, "name=\"AddValidate\""},
      {"/people/1/address?link=2002", 200, "14 Larkspur Close"},
      {"/organisations/504/address", 200, "value=\"ORGANISATION\""},
      {"/contacts/701/address", 200, "value=\"CONTACT\""},
      {"/people/999", 404, "There is no person number 999."},
      {"/organisations/999", 404, "There is no organisation number 999."},
      {"/contacts/999/address", 404, "There is no contact number 999."},
      {"/people/99999999999", 404, "There is no such record."},
      {"/people/1/address?link=2003", 404, "no address link number 2003"},
      {"/people/1/address?link=first", 400, "is not a whole number"},
      {"/people?page=0", 400, "There is no such page"},
      {"/people/abc", 404, "There is no page at this address."},
      {"/nowhere", 404, "There is no page at this address."},
      // Long enough to overflow the stack of a recursive pattern match of the routes.
      {"/people/" + std::string(20000, '1'), 404, "There is no page at this address."},
  };
  Visitor visitor(port());
  for (const auto& c : cases) {
    // The trace is cut to 40 characters because one of the paths is more than 20000 long.
    SCOPED_TRACE(c.path.substr(0, 40));
    const httplib::Result result = visitor.get(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_NE(result->body.find(c.shows), std::string::npos) << result->body;
    // Every answer, refusals included, is a page of the site.
    EXPECT_NE(result->body.find("<nav aria-label=\"Sections\">"), std::string::npos);
  }
  // The path exists for GET, so the wrong method gives 405 and not the 404 of an unknown path.
  const httplib::Result wrongMethod = visitor.post("/people", {});
  ASSERT_TRUE(wrongMethod);
  EXPECT_EQ(wrongMethod->status, 405);
}

TEST_P(WebSite, APostWithoutItsSessionsTokenIsRefused) {
  // A second visitor supplies a token that is genuine but belongs to another session, which a
  // check of the token's form alone would accept.
  Visitor other(port());
  ASSERT_TRUE(other.get("/settings"));
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/settings"));
  const httplib::Params change{{"globalNewUpdate", "7"}, {"textId", "1"}};
  const struct {
    const char* what;
    std::string token;
  } refused[] = {
      {"no token", ""},
      {"a wrong token", std::string(64, 'a')},
      {"another session's token", other.token()},
      {"a token cut short", visitor.token().substr(0, 32)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so the token of one case is not carried into the next.
    httplib::Params form = change;
    // An empty token stands for a form without the field, not for a field with an empty value.
    if (!c.token.empty()) form.emplace("_token", c.token);
    // postAsIs sends just the fields given, while post adds the visitor's own token; that is why
    // the same change is accepted further down.
    const httplib::Result result = visitor.postAsIs("/settings", form);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    // The setting still reads 3 after each refusal, so the token is checked before anything is
    // written.
    EXPECT_EQ(scalar("SELECT setting FROM web_config WHERE global_config = 'globalNewUpdate'"),
              orvane::Variant("3"));
  }
  const httplib::Result accepted = visitor.post("/settings", change);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 303);
  EXPECT_EQ(scalar("SELECT setting FROM web_config WHERE global_config = 'globalNewUpdate'"),
            orvane::Variant("7"));
}

TEST_P(WebSite, AChangedHomeAddressEndsTheOldLinkAndShowsBoth) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/1/address?link=2002"));
  const httplib::Result saved = visitor.post(
      "/people/1/address", homeAddress({{"Add1", "16 Larkspur Close"}, {"DisplayName", ""}}));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  EXPECT_EQ(saved->get_header_value("Location"), "/people/1");
  // An amendment does not overwrite the row: link 2002 receives an end date and a new link takes
  // its place, which leaves person 1 with one open link.
  EXPECT_EQ(count("individual_loc", "ind_loc_ref = 2002 AND valid_to IS NOT NULL"), 1);
  EXPECT_EQ(count("individual_loc", "individual_ref = 1 AND valid_to IS NULL"), 1);

  const std::string page = bodyOf(visitor.get("/people/1"));
  const std::size_t current = page.find("<h3>Current</h3>");
  const std::size_t ended = page.find("<h3>Ended</h3>");
  ASSERT_NE(current, std::string::npos);
  ASSERT_NE(ended, std::string::npos);
  // The search starts at the Current heading, so an offset below that of the Ended heading puts
  // the new address in the current section. If the address is missing, find gives npos, the
  // largest size_t, and the comparison fails too.
  const std::size_t newAddress = page.find("16 Larkspur Close", current);
  EXPECT_LT(newAddress, ended);
  EXPECT_NE(page.find("14 Larkspur Close", ended), std::string::npos);
  EXPECT_NE(page.find("The address is saved."), std::string::npos);
}

// Ending an address cannot be undone from the site, so it takes a confirmation; the link ends
// and the location stays, since other owners' links may share it.
TEST_P(WebSite, AnAddressIsEndedOnlyOnceItsEndingIsConfirmed) {
  const struct {
    const char* owner;
    const char* link;
    const char* table;
    const char* key;
    const char* name;
    const char* line;
  } cases[] = {
      {"/people/1", "2002", "individual_loc", "ind_loc_ref", "Mrs M A Whitfield",
       "14 Larkspur Close, Headingley, Leeds"},
      {"/organisations/501", "3001", "organisation_loc", "org_loc_ref",
       "Pennine Valley Surveyors Ltd", "18 Wellington Street, Leeds"},
      {"/contacts/701", "4001", "contact_loc", "cont_loc_ref", "Mr G L Jones",
       "18 Wellington Street, Leeds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    Visitor visitor(port());
    // This condition matches the link only while it is open. Further down the key alone is counted
    // as well, to tell an ended link from a deleted one.
    const std::string current = std::string(c.key) + " = " + c.link + " AND valid_to IS NULL";
    const std::string end = std::string(c.owner) + "/address/" + c.link + "/end";
    const std::string form = bodyOf(visitor.get(std::string(c.owner) + "/address?link=" + c.link));
    EXPECT_NE(form.find("action=\"" + end + "\""), std::string::npos) << form;
    EXPECT_NE(form.find("End this address"), std::string::npos);
    // The owner's page offers it in the address's row too.
    EXPECT_NE(bodyOf(visitor.get(c.owner)).find("action=\"" + end + "\""), std::string::npos);

    // A post without the end and confirmed fields only asks the question: the answer is a page
    // with status 200, and the link is still open after it.
    const httplib::Result asked = visitor.post(end, {});
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 200);
    EXPECT_NE(asked->body.find("End this address of " + std::string(c.name) + ": " + c.line),
              std::string::npos)
        << asked->body;
    EXPECT_NE(asked->body.find("Yes, end the address"), std::string::npos);
    EXPECT_NE(asked->body.find("<a href=\"" + std::string(c.owner) + "\">No, keep the address</a>"),
              std::string::npos);
    EXPECT_EQ(count(c.table, current), 1);

    const httplib::Result ended = visitor.post(end, {{"end", "1"}, {"confirmed", "1"}});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 303);
    EXPECT_EQ(ended->get_header_value("Location"), c.owner);
    // The open link is gone but its row is still there, so ending sets valid_to and deletes
    // nothing.
    EXPECT_EQ(count(c.table, current), 0);
    EXPECT_EQ(count(c.table, std::string(c.key) + " = " + c.link), 1);
    EXPECT_NE(bodyOf(visitor.get(c.owner)).find("The address is ended."), std::string::npos);
    // Once the link has ended, its form must not offer the ending again.
    EXPECT_EQ(bodyOf(visitor.get(std::string(c.owner) + "/address?link=" + c.link))
                  .find("End this address"),
              std::string::npos);
  }
  // The organisation's location is still there for its contact's link, which shared it.
  EXPECT_EQ(count("location", "location_ref = 1101"), 1);

  // The first case of the loop has already ended link 2002, so this new visitor meets an ended
  // link. The site answers with the usual redirect and a message, not with an error.
  Visitor visitor(port());
  visitor.get("/people/1");
  const httplib::Result again =
      visitor.post("/people/1/address/2002/end", {{"end", "1"}, {"confirmed", "1"}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 303);
  EXPECT_NE(bodyOf(visitor.get("/people/1")).find("The address had ended already."),
            std::string::npos);
  // Another person's link is not this person's to end.
  const httplib::Result foreign =
      visitor.post("/people/1/address/2003/end", {{"end", "1"}, {"confirmed", "1"}});
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 404);
  EXPECT_EQ(count("individual_loc", "ind_loc_ref = 2003 AND valid_to IS NULL"), 1);
}

TEST_P(WebSite, AnEmptyRequiredFieldShowsTheAmendmentsMessageAndWritesNothing) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/1/address?link=2002"));
  // Taken before the post, because a saved amendment adds a link row. The same total afterwards,
  // with link 2002 still open, shows that neither half of an amendment ran.
  const long links = count("individual_loc");
  const httplib::Result refused =
      visitor.post("/people/1/address", homeAddress({{"Add1", ""}, {"Town", ""}}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_NE(refused->body.find("<li>Address line 1: is a mandatory field.</li>"), std::string::npos)
      << refused->body;
  // Both empty fields are reported in one answer, so checking does not stop at the first.
  EXPECT_NE(refused->body.find("<li>Town/City: is a mandatory field.</li>"), std::string::npos);
  // The form comes back with what was typed.
  EXPECT_NE(refused->body.find("value=\"Headingley\""), std::string::npos);
  EXPECT_EQ(count("individual_loc"), links);
  EXPECT_EQ(count("individual_loc", "valid_to IS NULL AND ind_loc_ref = 2002"), 1);
}

TEST_P(WebSite, PostedTextIsSavedAsGivenAndShownEncoded) {
  // Each value tries a different step between form and page: tags for the HTML, quotes and an
  // ampersand for the SQL and the attributes, letters outside ASCII for the character encoding,
  // and 12000 characters for any limit on length.
  const std::string markup = "<script>alert('x')</script>";
  const std::string quotes = "O'Brien \"Bob\" & Sons";
  const std::string accents = "Ñandú Zoë, 東京 Straße";
  const std::string longText(12000, 'w');
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/2/address"));
  // LocRef 0 names no existing link, so this post adds an address where the other tests amend one.
  const httplib::Result saved =
      visitor.post("/people/2/address", {{"EntityType", "INDIVIDUAL"},
                                         {"SysRef", "2"},
                                         {"LocRef", "0"},
                                         {"DisplayName", markup},
                                         {"Add1", markup},
                                         {"Add2", quotes},
                                         {"Add3", accents},
                                         {"Town", "Cardiff"},
                                         {"Postcode", "CF11 9HB"},
                                         {"Cref", "1"},
                                         {"LocType", "41"},
                                         {"main_loc", "N"},
                                         {"Comm", longText},
                                         {"AddValidate", "Add1,Address line 1:|"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  // The location just saved is found as the one with the highest reference, which holds while
  // nothing else adds locations during the test. The columns must equal the raw text, because
  // encoding belongs to the output and not to what is stored.
  const std::string where = "location_ref = (SELECT MAX(location_ref) FROM location)";
  EXPECT_EQ(scalar("SELECT address1 FROM location WHERE " + where), orvane::Variant(markup));
  EXPECT_EQ(scalar("SELECT address2 FROM location WHERE " + where), orvane::Variant(quotes));
  EXPECT_EQ(scalar("SELECT address3 FROM location WHERE " + where), orvane::Variant(accents));
  EXPECT_EQ(scalar("SELECT comments FROM individual_loc WHERE location_ref = (SELECT "
                   "MAX(location_ref) FROM location)"),
            orvane::Variant(longText));

  const std::string page = bodyOf(visitor.get("/people/2"));
  EXPECT_EQ(page.find(markup), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("O&#39;Brien &quot;Bob&quot; &amp; Sons"), std::string::npos);
  EXPECT_NE(page.find(accents), std::string::npos);
  // The library's own form encodes the stored values in its fields.
  const std::string form = bodyOf(visitor.get(
      "/people/2/address?link=" +
      scalar("SELECT MAX(ind_loc_ref) FROM individual_loc WHERE individual_ref = 2").toString()));
  EXPECT_EQ(form.find(markup), std::string::npos);
  // The form leaves the apostrophes of alert('x') as they are, inside a value in double quotes,
  // while the page above writes them as &#39;. The two expectations therefore differ on purpose.
  EXPECT_NE(form.find("value=\"&lt;script&gt;alert('x')&lt;/script&gt;\""), std::string::npos);
}

TEST_P(WebSite, EachRequestRunsWithItsOwnSessionsTextSet) {
  // One worker thread serves both visitors, so any state one request left behind would show in
  // the next.
  orvane::web::SiteOptions oneThread;
  oneThread.threads = 1;
  // Comes before the visitors are made, since each of them takes its port from port() when it is
  // constructed.
  serve(oneThread);
  Visitor members(port());
  ASSERT_TRUE(members.get("/settings"));
  // The text set is chosen for this session only; the second visitor must go on seeing the default
  // labels.
  const httplib::Result saved = members.post("/settings", {{"textId", "2"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;

  Visitor office(port());
  // The order of requests is members, office, members, office, so the single thread passes from
  // each text set to the other at least once.
  for (int round = 0; round < 2; ++round) {
    EXPECT_NE(bodyOf(members.get("/people/1/address")).find("House number and street:"),
              std::string::npos);
    EXPECT_NE(bodyOf(office.get("/people/1/address")).find("Address line 1:"), std::string::npos);
  }
}

TEST_P(WebSite, SettingsAreCheckedWholeBeforeAnyIsSaved) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/settings"));
  // The first two values are acceptable and only "many" is not a number. globalShowLabel staying
  // False shows that the good values are not saved ahead of the bad one.
  const httplib::Result refused = visitor.post(
      "/settings", {{"textId", "1"}, {"globalShowLabel", "True"}, {"globalNewUpdate", "many"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_EQ(scalar("SELECT setting FROM web_config WHERE global_config = 'globalShowLabel'"),
            orvane::Variant("False"));
}

TEST_P(WebSite, LabelDisplayModeShowsTheLabelNames) {
  Visitor visitor(port());
  // The setting is changed in the database while the site is already serving, so the page must
  // pick it up without a restart.
  exec("UPDATE web_config SET setting = 'True' WHERE global_config = 'globalShowLabel'");
  const std::string form = bodyOf(visitor.get("/people/1/address"));
  EXPECT_NE(form.find("(General/Address1)Address line 1:"), std::string::npos) << form;
}

TEST_P(WebSite, FindsTheAddressesOfAPostcodeWrittenAnyWay) {
  Visitor visitor(port());
  // The three spellings decode to "LS6 3QT", "ls63qt" and " ls6 3qt ", so letter case, the inner
  // space and spaces at either end must not affect the match.
  for (const char* postcode : {"LS6%203QT", "ls63qt", "%20ls6%203qt%20"}) {
    SCOPED_TRACE(postcode);
    const httplib::Result result = visitor.get(std::string("/postcodes?postcode=") + postcode);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(result->body.find("{\"address1\":\"Larkspur Close\""), std::string::npos)
        << result->body;
    EXPECT_NE(result->body.find("\"number\":\"16\""), std::string::npos);
  }
  // A postcode without addresses is an ordinary answer with an empty list, not an error.
  EXPECT_EQ(bodyOf(visitor.get("/postcodes?postcode=ZZ99%209ZZ")), "{\"addresses\":[]}");
  // The query decodes to ' OR 1=1 --, and the empty list shows that it was looked up as a postcode
  // and not run as part of the SQL.
  EXPECT_EQ(bodyOf(visitor.get("/postcodes?postcode=%27%20OR%201%3D1%20--")), "{\"addresses\":[]}");
}

TEST_P(WebSite, WithoutUsersAnswersOnlyToThisMachinesOwnNames) {
  httplib::Client client("127.0.0.1", port());
  // The port after the name makes no difference to the result, and an empty Host is refused like a
  // foreign one. 421 is the HTTP status for a request sent to a server that does not answer for
  // that name.
  const struct {
    const char* host;
    int status;
  } cases[] = {{"127.0.0.1", 200},       {"localhost:8080", 200},       {"[::1]:8080", 200},
               {"rebound.example", 421}, {"rebound.example:8080", 421}, {"", 421}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const httplib::Result result = client.Get("/people", {{"Host", c.host}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
  }
}

TEST_P(WebSite, ServesTheFilesTheLibrarysMarkupNamesFromAnyPage) {
  // The markup names its files relative to the page, so from /people/1/address the browser
  // resolves custom/tickbox_on.gif to /people/1/custom/tickbox_on.gif. The files must therefore be
  // found below other paths too.
  const struct {
    const char* path;
    const char* type;
    const char* starts;
  } cases[] = {
      {"/custom/padlock.gif", "image/gif", "GIF89a"},
      {"/people/1/custom/tickbox_on.gif", "image/gif", "GIF89a"},
      {"/people/common/paf.js", "text/javascript; charset=utf-8", "// The address finder"},
      {"/static/site.js", "text/javascript; charset=utf-8", "// The site's own script"},
      {"/static/site.css", "text/css; charset=utf-8", "/*"},
  };
  Visitor visitor(port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const httplib::Result result = visitor.get(c.path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // test of the prefix.
    EXPECT_EQ(result->body.rfind(c.starts, 0), 0u);
  }
  const std::string script = bodyOf(visitor.get("/common/paf.js"));
  for (const char* function :
       {"function getFormName(", "function prepareAddressForPaf(", "function openPafWindow("}) {
    EXPECT_NE(script.find(function), std::string::npos) << function;
  }
  // Small pictures of the size the forms expect, with a transparent ground and a proper end.
  for (const char* image : {"/custom/padlock.gif", "/custom/tickbox_on.gif"}) {
    const std::string gif = bodyOf(visitor.get(image));
    // The GIF signature and screen descriptor take 13 bytes, so the reads at offsets 6 to 9 stay
    // inside the string.
    ASSERT_GT(gif.size(), 13u);
    // Width and height are two bytes each, low byte first: 0x10 0x00 gives 16. The casts keep
    // bytes above 0x7F from turning negative.
    const int width = static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8;
    const int height = static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8;
    EXPECT_GE(width, 8) << image;
    EXPECT_LE(width, 16) << image;
    EXPECT_GE(height, 8) << image;
    EXPECT_LE(height, 16) << image;
    // These bytes open a graphic control extension whose last byte shown sets the transparency
    // flag.
    EXPECT_NE(gif.find("\x21\xF9\x04\x01"), std::string::npos) << image;
    // A GIF ends with the trailer byte 0x3B, which is a semicolon.
    EXPECT_EQ(gif.back(), ';') << image;
  }
}

TEST_P(WebSite, ServesItsIconWhereBrowsersLookForIt) {
  Visitor visitor(port());
  const httplib::Result result = visitor.get("/favicon.ico");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "image/x-icon");
  // One 16-pixel image of 32 bits, whose stated size and offset cover the rest of the file.
  const std::string& ico = result->body;
  // The 6-byte icon header and one 16-byte directory entry make 22 bytes, which covers the fixed
  // offsets read below.
  ASSERT_GE(ico.size(), 22u);
  // The length is given because the text contains zero bytes, at the first of which a plain
  // literal would end.
  EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  EXPECT_EQ(ico[6], '\x10');
  EXPECT_EQ(ico[7], '\x10');
  // Reads four bytes, lowest first. Without the casts through unsigned char, a byte of 0x80 or
  // more would be sign-extended and spoil the upper bits.
  const auto dword = [&ico](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(ico[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(ico[at + 1])) << 8 |
           static_cast<std::size_t>(static_cast<unsigned char>(ico[at + 2])) << 16 |
           static_cast<std::size_t>(static_cast<unsigned char>(ico[at + 3])) << 24;
  };
  // Offset 18 of the file holds where the image starts, directly after the header and the single
  // entry.
  EXPECT_EQ(dword(18), 22u);
  EXPECT_EQ(dword(14) + 22, ico.size());
  // A 40-byte bitmap header, 16 * 16 * 4 = 1024 bytes of colour and 16 mask rows padded to 4
  // bytes, 64 in all, make 1128; with the 22 bytes in front the file is 1150 long.
  EXPECT_EQ(dword(14), 40u + 16 * 16 * 4 + 4 * 16);
}

INSTANTIATE_TEST_SUITE_P(Backends, WebSite, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
