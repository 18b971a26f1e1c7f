/*
 * Checks BuildAddress and AddressDropDownList of the address object, called by name through
 * invoke, on each database backend the fixture lists. SetUp fills the lookup tables. FormCall and
 * ListCall give every argument a default, so that a test states just what matters to it, and build
 * and dropDown turn them into argument arrays. Forms are compared with stored fragments or
 * searched for pieces of text, lists with literal HTML. Errors are checked both with
 * CurrentSysDebug off, when they reach the caller, and with it on, when the list traps them into
 * LastError and the form still throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/golden.hpp"
#include "frame/thread_state.hpp"
#include "orvane/address.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Optional;
using orvane::Variant;
namespace frame = orvane::frame;
using orvane::test::goldenFragments;

// Countries (one expired, one valid until a future date), location types and e-mail types; the
// site shows location type 21 under a text of its own.
class AddressForms : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Matches the text_id of the web_text rows the tests insert.
    frame::state().CurrentTextID = 1;
    exec("INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'CTRY')");
    exec("INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (2, 'LOCT')");
    exec("INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (3, 'EMLT')");
    // Tests rely on details of these rows: 10 is the only country with the code UK, 40 has no
    // description and so makes the list fail, and there are twelve rows in all, which a later test
    // counts.
    exec(
        "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc, "
        "valid_to) VALUES "
        "(10, 1, 'UK', 'United Kingdom', NULL), (11, 1, 'FR', 'France', NULL), "
        "(12, 1, 'DE', 'Germany', NULL), (13, 1, 'YU', 'Yugoslavia', '1992-04-27 00:00:00'), "
        "(15, 1, 'ES', 'Spain', '2999-01-01 00:00:00'), "
        "(20, 2, 'HOME', 'Home', NULL), (21, 2, 'WORK', 'Business', NULL), "
        "(23, 2, 'TERM', 'Term time', NULL), "
        "(30, 3, 'EMAIL', 'E-mail', NULL), (31, 3, 'WWW', 'Web site', NULL), "
        "(32, 3, 'WWWBLOG', 'Blog', NULL), (40, 3, 'NODESC', NULL, NULL)");
    // The label is the lookup_ref as text. The stored description "Business" sorts before "Home"
    // and "Workplace" after it, so the order of a list shows which of the two it was sorted by.
    exec(
        "INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
        "('Lookup', '21', 1, 'Workplace')");
  }
};

// One BuildAddress call as a page makes it; sfMain and sfShowMain unset are left out.
struct FormCall {
  // Bit masks: 4 | 64 sets two bits, and -1 sets all sixteen.
  std::int16_t details = 0, mandatory = 0;
  std::string displayName{}, differentiator{}, add1{}, add2{}, add3{}, town{}, county{}, postcode{},
      country{}, countryRef{};
  std::int32_t type = 0;
  std::string typeList{};
  std::optional<std::string> main{};
  std::optional<bool> showMain{};
  std::string entityType{};
  std::int32_t sysRef = 0, locRef = 0;
  std::string pafPrefix{}, comments{};
};

struct FormResult {
  std::string html;
  std::string countryRef;  // the caller's variable after the call
};

// Makes the call with a Variant of its own for each argument and reads countryRef back afterwards,
// since BuildAddress reports the country it settled on through that argument.
FormResult build(const orvane::ObjectRef& object, const FormCall& c) {
  Variant details(c.details), mandatory(c.mandatory), displayName(c.displayName),
      differentiator(c.differentiator), add1(c.add1), add2(c.add2), add3(c.add3), town(c.town),
      county(c.county), postcode(c.postcode), country(c.country), countryRef(c.countryRef),
      type(c.type), typeList(c.typeList), main(c.main.value_or("")),
      showMain(c.showMain.value_or(false)), entityType(c.entityType), sysRef(c.sysRef),
      locRef(c.locRef), pafPrefix(c.pafPrefix), comments(c.comments), connection("");
  // Arguments go by position, so the order here must stay that of the method's parameters. A null
  // pointer stands for an argument left out, which is not the same as passing "" or false.
  Variant* const args[] = {&details,
                           &mandatory,
                           &displayName,
                           &differentiator,
                           &add1,
                           &add2,
                           &add3,
                           &town,
                           &county,
                           &postcode,
                           &country,
                           &countryRef,
                           &type,
                           &typeList,
                           c.main ? &main : nullptr,
                           c.showMain ? &showMain : nullptr,
                           &entityType,
                           &sysRef,
                           &locRef,
                           &pafPrefix,
                           &comments,
                           &connection};
  const Variant html = object->invoke("BuildAddress", args);
  return {html.toString(), countryRef.toString()};
}

// A complete address with both masks left at 0, for tests to use as it is or to change in part.
FormCall highStreet() {
  return {.displayName = "Home",
          .differentiator = "Flat 2",
          .add1 = "1 High Street",
          .add2 = "Little Snoring",
          .add3 = "Near Fakenham",
          .town = "Norwich",
          .county = "Norfolk",
          .postcode = "NR1 1AA",
          .country = "England",
          .type = 20,
          .typeList = "20,21,23",
          .entityType = "INDIVIDUAL",
          .sysRef = 7,
          .locRef = 9,
          .comments = "note"};
}

TEST_P(AddressForms, BuildAddressWritesTheFormOfTheMasks) {
  struct Case {
    std::string fragment;
    FormCall call;
    std::vector<std::string> site;  // statements that set up the site's settings and labels
    std::string countryRefAfter;
  };
  // Every bit of both masks, with a country chosen by the caller that must come back unchanged, a
  // sysRef too large for 16 bits and a comment of two lines.
  FormCall everything = highStreet();
  everything.details = -1;
  everything.mandatory = -1;
  everything.countryRef = "11";
  everything.type = 0;
  everything.main = "N";
  everything.showMain = true;
  everything.entityType = "ORGANISATION";
  everything.sysRef = 70000;
  everything.locRef = 0;
  everything.comments = "Ring the bell\r\ntwice";

  // No countryRef is given, so the 10 expected below is the form's own choice, the row with the
  // code UK.
  FormCall homeCountry{
      .details = 1024, .type = 20, .entityType = "CONTACT", .sysRef = 3, .locRef = 4};

  // Markup and quotes in the texts, and in the site's labels below, show in the stored fragment
  // how each place in the form writes them out.
  FormCall hostile{.details = 4,
                   .mandatory = 4,
                   .displayName = "\"&<>'",
                   .differentiator = "\"><script>",
                   .add1 = "£1 \"Rose\" Cottage",
                   .add2 = "<2>",
                   .add3 = "<3>",
                   .typeList = "20,21",
                   .main = "Y\"><b>",
                   .showMain = false,
                   .entityType = "<INDIVIDUAL>",
                   .sysRef = -1,
                   .locRef = 9};

  const Case cases[] = {
      {"masks 0/0", highStreet(), {}, ""},
      {"every field shown and required", everything, {}, "11"},
      {"country list not required", homeCountry, {}, "10"},
      {"hostile values",
       hostile,
       {"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
        "('General', 'Display Name', 1, '<b>Name</b>'), "
        "('General', 'DisplayName', 1, 'Name \"as shown\" <i>')"},
       ""},
  };
  const auto golden = goldenFragments("build_address.txt");
  for (const Case& c : cases) {
    // These rows stay in place for the cases that follow, so a case that adds labels has to come
    // after those that must not see them.
    for (const std::string& statement : c.site) exec(statement);
    const FormResult result = build(orvane::create("Orvane.address"), c.call);
    ASSERT_TRUE(golden.contains(c.fragment)) << c.fragment;
    EXPECT_EQ(result.html, golden.at(c.fragment)) << c.fragment;
    EXPECT_EQ(result.countryRef, c.countryRefAfter) << c.fragment;
  }
}

TEST_P(AddressForms, WithoutAHomeCountryNoCountryIsSelected) {
  // The country keeps its row and description and loses only the code UK by which the form finds
  // the home country, so it must still be offered, but not selected.
  exec("UPDATE lookup SET lookup_code = 'GB' WHERE lookup_ref = 10");
  const FormResult result =
      build(orvane::create("Orvane.address"), {.details = 1024, .mandatory = 1024});
  // The text of a Boolean: the argument comes back as False, not as empty text, when no country
  // was found.
  EXPECT_EQ(result.countryRef, "False");
  EXPECT_NE(result.html.find("<option value=\"10\">United Kingdom</option>"), std::string::npos);
  EXPECT_EQ(result.html.find(" selected"), std::string::npos);
}

TEST_P(AddressForms, WithoutCountriesTheListIsLeftOut) {
  // Takes out the five countries, while the lookup type itself stays.
  exec("DELETE FROM lookup WHERE lookup_type_ref = 1");
  const FormResult result =
      build(orvane::create("Orvane.address"), {.details = 1024, .mandatory = 1024});
  EXPECT_EQ(result.html.find("Cref"), std::string::npos);
}

TEST_P(AddressForms, OnlyTheFirstFinderFormOfAnObjectIncludesTheScriptFile) {
  exec(
      "INSERT INTO web_config (global_config, setting) VALUES ('globalEnablePaf', 'True'), "
      "('globalDisplayAsReadOnly', '1')");
  // The quote, the backslash and the closing script tag in pafPrefix would each end a script
  // string or the script itself if written out as they are.
  const FormCall call{.details = 4,
                      .displayName = "Home",
                      .add1 = "1 High Street",
                      .type = 20,
                      .entityType = "INDIVIDUAL",
                      .sysRef = 7,
                      .locRef = 9,
                      .pafPrefix = "a'b\\c</script>"};
  const auto golden = goldenFragments("build_address.txt");
  // Whether the script file was already included is remembered by the object, so the first two
  // calls must share one and the third needs a new one.
  const auto object = orvane::create("Orvane.address");
  EXPECT_EQ(build(object, call).html, golden.at("finder, first call"));
  EXPECT_EQ(build(object, call).html, golden.at("finder, second call"));
  EXPECT_EQ(build(orvane::create("Orvane.address"), call).html, golden.at("finder, first call"))
      << "a new object includes the script file again";
}

// The form reads its settings and labels afresh on every call, on the same pooled connection and
// statements: an administrator's change shows in the next form, and within one form every
// caption follows the label display mode as it stood when the form began.
TEST_P(AddressForms, ChangesBetweenTwoFormsShowInTheSecond) {
  // One object makes all three forms, so a setting or label kept in it from an earlier call would
  // show up here.
  const auto object = orvane::create("Orvane.address");
  const FormCall call{.details = 4 | 64, .displayName = "Home", .add1 = "1 High Street"};
  exec(
      "INSERT INTO web_config (global_config, setting) VALUES ('globalDisplayAsReadOnly', '1'), "
      "('globalShowLabel', 'False')");
  exec(
      "INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
      "('General', 'Town', 1, 'Town')");
  const std::string before = build(object, call).html;
  exec("UPDATE web_text SET web_text = 'Post town' WHERE web_text_label = 'Town'");
  exec("UPDATE web_config SET setting = '0' WHERE global_config = 'globalDisplayAsReadOnly'");
  const std::string renamed = build(object, call).html;
  exec("UPDATE web_config SET setting = 'True' WHERE global_config = 'globalShowLabel'");
  const std::string labelled = build(object, call).html;

  // The setting globalDisplayAsReadOnly reads the other way round from its name: with '1' the form
  // has no ReadOnly, with '0' it has.
  EXPECT_NE(before.find(">Town&nbsp;"), std::string::npos) << before;
  EXPECT_EQ(before.find("ReadOnly"), std::string::npos) << before;
  EXPECT_NE(renamed.find(">Post town&nbsp;"), std::string::npos) << renamed;
  EXPECT_NE(renamed.find("ReadOnly"), std::string::npos) << renamed;
  EXPECT_EQ(renamed.find("(General/"), std::string::npos) << renamed;
  // With globalShowLabel on, a caption starts with its area and label in brackets. Only Town has a
  // text of its own here, so it is the only one checked with the text that follows.
  for (const char* name :
       {"(General/Town)Post town", "(General/Address1)", "(General/Display Name)"}) {
    EXPECT_NE(labelled.find(name), std::string::npos) << name << "\n" << labelled;
  }
}

TEST_P(AddressForms, BuildAddressTrapsNothing) {
  // The value 'x' cannot be read as a number, so the form fails with error 13, a type mismatch.
  exec("INSERT INTO web_config (global_config, setting) VALUES ('globalDisplayAsReadOnly', 'x')");
  // With this switch on AddressDropDownList would trap the error; BuildAddress must pass it on and
  // leave LastError empty.
  frame::state().CurrentSysDebug = true;
  const auto object = orvane::create("Orvane.address");
  try {
    build(object, highStreet());
    FAIL() << "a setting that does not read as a number was accepted";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, 13);
  }
  EXPECT_EQ(object->get("LastError"), Variant(""));
}

// --- AddressDropDownList ---

struct ListCall {
  // Lookup numbers separated by commas; blanks around them are allowed, as in "20, 21,23".
  std::string types{};
  // The entry to mark as selected; a number that is not in the list, such as 7, marks none.
  std::int32_t defaultId = 0;
  std::optional<std::string> selectId{};
  // True keeps only the codes that begin with containsLookupType, false or unset leaves those
  // codes out. Without a containsLookupType nothing is filtered.
  std::optional<bool> containsBoolean{};
  std::string containsLookupType{};
};

// Works as build does, with the six arguments of AddressDropDownList in their order; the result
// stays a Variant, so that an empty one can be told from empty text.
Variant dropDown(const orvane::ObjectRef& object, const ListCall& c) {
  Variant types(c.types), defaultId(c.defaultId), selectId(c.selectId.value_or("")),
      containsBoolean(c.containsBoolean.value_or(false)), containsType(c.containsLookupType),
      connection("");
  Variant* const args[] = {&types,
                           &defaultId,
                           c.selectId ? &selectId : nullptr,
                           c.containsBoolean ? &containsBoolean : nullptr,
                           &containsType,
                           &connection};
  return object->invoke("AddressDropDownList", args);
}

TEST_P(AddressForms, AddressDropDownListOffersTheQualifyingLookups) {
  struct Case {
    const char* name;
    ListCall call;
    Variant list;
  };
  // The first list runs 21, 20, 23 because Business, Home and Term time are the stored
  // descriptions. The filter "www" finds codes in capitals, so letter case does not count. When no
  // row is left the result is an empty Variant, not a select element without options. HOME does
  // not begin with O', so that row stays.
  const Case cases[] = {
      {"ordered by stored description, site text shown, default selected",
       {.types = "20, 21,23", .defaultId = 20},
       Variant("<select class=\"AnswerText\" id=\"LocType\" name=\"LocType\">\r\n"
               "\t<option value=\"21\">Workplace</option>\r\n"
               "\t<option value=\"20\" selected>Home</option>\r\n"
               "\t<option value=\"23\">Term time</option>\r\n"
               "</select>")},
      {"codes beginning with WWW left out",
       {.types = "30,31,32", .defaultId = 30, .selectId = "EmailType", .containsLookupType = "WWW"},
       Variant("<select class=\"AnswerText\" id=\"EmailType\" name=\"EmailType\">\r\n"
               "\t<option value=\"30\" selected>E-mail</option>\r\n"
               "</select>")},
      {"only codes beginning with WWW",
       {.types = "30,31,32",
        .defaultId = 7,
        .selectId = "Web",
        .containsBoolean = true,
        .containsLookupType = "www"},
       Variant("<select class=\"AnswerText\" id=\"Web\" name=\"Web\">\r\n"
               "\t<option value=\"32\">Blog</option>\r\n"
               "\t<option value=\"31\">Web site</option>\r\n"
               "</select>")},
      {"no lookup row", {.types = "999"}, Variant()},
      {"no row passes the filter",
       {.types = "31,32", .containsBoolean = false, .containsLookupType = "WWW"},
       Variant()},
      {"a quote in the filter",
       {.types = "20", .containsLookupType = "O'"},
       Variant("<select class=\"AnswerText\" id=\"LocType\" name=\"LocType\">\r\n"
               "\t<option value=\"20\">Home</option>\r\n"
               "</select>")},
  };
  const auto object = orvane::create("Orvane.address");
  for (const Case& c : cases) EXPECT_EQ(dropDown(object, c.call), c.list) << c.name;
}

TEST_P(AddressForms, AddressDropDownListReadsOnlyWholeNumbers) {
  // Error 13 is for text that is no whole number, an empty entry included. 4294967296 is 2 to the
  // power 32: a proper number, but too large for 32 bits, which gives error 6, an overflow.
  const struct {
    const char* types;
    long number;
  } cases[] = {
      {"20,x", 13},         {"20,,21", 13},
      {"1.5", 13},          {"", 13},
      {"20) OR (1=1", 13},  {"20;DELETE FROM lookup", 13},
      {"20,4294967296", 6},
  };
  const auto object = orvane::create("Orvane.address");
  for (const auto& c : cases) {
    try {
      dropDown(object, {.types = c.types});
      ADD_FAILURE() << c.types << " was accepted";
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, c.number) << c.types;
    }
  }
  // The twelve rows of SetUp are still there, so the DELETE in the list above never reached the
  // database.
  EXPECT_EQ(count("lookup"), 12);

  // The same kind of failure, now trapped: the call returns an empty Variant and LastError holds
  // the error. Its Query part is empty because the numbers are read before the statement is put
  // together.
  frame::state().CurrentSysDebug = true;
  EXPECT_EQ(dropDown(object, {.types = "20,x", .containsLookupType = "W"}), Variant());
  EXPECT_EQ(object->get("LastError"),
            Variant("13: Type mismatch\r\nQuery:<br>Contains:W<br>Contains Bool:False"))
      << "no statement was built";
}

TEST_P(AddressForms, AddressDropDownListTracesItsQuery) {
  const auto object = orvane::create("Orvane.address");
  const std::string trace =
      "Query:SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (30,31,32) AND "
      "lookup_code LIKE 'O''W%' ORDER BY lookup_full_desc<br>Contains:O'W<br>Contains Bool:True";
  // The trace shows the numbers without their blanks and the quote doubled inside the statement,
  // while the Contains part repeats the filter as it was given.
  const ListCall call{.types = "30, 31, 32", .containsBoolean = true, .containsLookupType = "O'W"};

  dropDown(object, call);
  EXPECT_EQ(object->get("LastError"), Variant("")) << "the debug switch is off";

  // A successful call leaves a trace only when debugging is on and CurrentOnErrorOnly is off; the
  // three calls go through off, errors only and full tracing in turn.
  frame::state().CurrentSysDebug = true;
  frame::state().CurrentOnErrorOnly = true;
  dropDown(object, call);
  EXPECT_EQ(object->get("LastError"), Variant("")) << "errors only";

  frame::state().CurrentOnErrorOnly = false;
  dropDown(object, call);
  EXPECT_EQ(object->get("LastError"), Variant(trace));
}

TEST_P(AddressForms, AddressDropDownListTrapGivesTheListAsFarAsItGot) {
  const auto object = orvane::create("Orvane.address");
  // Lookup 40 has a NULL description, which the list cannot turn into text: error 94.
  const ListCall call{.types = "40"};
  try {
    dropDown(object, call);
    FAIL() << "a lookup without a description was listed";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, 94);
  }

  // Errors only is enough here, as the call does fail. The opening tag was written before the row
  // was read, so the trapped call returns that much and no closing tag.
  frame::state().CurrentSysDebug = true;
  frame::state().CurrentOnErrorOnly = true;
  EXPECT_EQ(dropDown(object, call),
            Variant("<select class=\"AnswerText\" id=\"LocType\" name=\"LocType\">\r\n"));
  EXPECT_EQ(object->get("LastError"),
            Variant("94: Invalid use of Null\r\nQuery:SELECT lookup_ref, lookup_full_desc FROM "
                    "lookup WHERE lookup_ref IN (40) ORDER BY lookup_full_desc<br>Contains:<br>"
                    "Contains Bool:False"));
}

// Runs each test above once for every backend, with backendName giving the name each run is
// reported under.
INSTANTIATE_TEST_SUITE_P(Backends, AddressForms, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
