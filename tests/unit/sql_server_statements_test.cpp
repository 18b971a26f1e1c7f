/*
 * Checks the SQL that the address object sends, and what it builds from the replies, against a
 * fixture server that records statements and gives scripted answers or failures. Where a test
 * needs a reply or a failure, it sets it before the call, since the reads happen inside that call.
 * The object is then called directly or by name, and the recorded statements or the returned HTML
 * are compared with literal text, so even a changed space in a statement can fail a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixtures/named_call.hpp"
#include "fixtures/sql_server_fixture.hpp"
#include "orvane/address.hpp"
#include "orvane/catalogue.hpp"

namespace {

using SqlServerStatements = orvane::test::SqlServerTest;

TEST_F(SqlServerStatements, TheCountryListSendsTheSitesOwnStatements) {
  orvane::address form;
  std::int16_t details = 1024, mandatory = 0;
  // One variable, text, fills the string parameters that the test does not look at; countryRef has
  // its own, because its value is read after the call.
  std::string text, countryRef, typeList;
  std::int32_t number = 0;
  orvane::Optional<std::string> main;
  orvane::Optional<bool> showMain;
  form.BuildAddress(details, mandatory, text, text, text, text, text, text, text, text, text,
                    countryRef, number, typeList, main, showMain, text, number, number, text, text,
                    text);
  const std::string home =
      "SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = "
      "lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'";
  const std::string countries =
      "SELECT isNull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, "
      "lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = "
      "'CTRY' AND (l.valid_to is null OR l.valid_to > getdate()) ORDER BY l.lookup_full_desc";
  // The search is for whole statements at any position, so other statements and their order do not
  // matter here.
  const auto& sent = server.statements();
  EXPECT_NE(std::find(sent.begin(), sent.end(), home), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), countries), sent.end());
  // No answer is set in this test for the home country's lookup, and the reference then comes back
  // as the text False.
  EXPECT_EQ(countryRef, "False");
}

TEST_F(SqlServerStatements, TheTelephoneFragmentReadsTheRecordInTheSitesOwnStatements) {
  const std::string typeCode =
      "SELECT l.lookup_code AS lookup_code FROM lookup l, telephone t WHERE l.lookup_ref = "
      "t.type AND t.telephone_ref =5001";
  const std::string parts =
      "SELECT isNull(std_code,'') + '|' + isNull(number,'') + '|' +  isNull(extension,'') + "
      "'|' +  isNull(main_number,'') FROM telephone WHERE telephone_ref = 5001";
  // Each reply is tied to one complete statement, so the spacing of typeCode and parts, such as
  // "=5001" in one and "= 5001" in the other, has to match what is sent.
  server.answerExact(typeCode, orvane::test::Table::value(orvane::Variant("FAXWORK")));
  // The single value holds four parts split at the bars: 0113, 2345678, 22 and N. The first two
  // come out joined by a space, as "0113 2345678".
  server.answerExact(parts, orvane::test::Table::value(orvane::Variant("0113|2345678|22|N")));
  const auto stored = orvane::test::callNamed(orvane::create("Orvane.address"), "BuildTelephone",
                                              {{"TelephoneRef", orvane::Variant(5001)}});
  const std::string html = stored.result.toString();
  EXPECT_NE(html.find("Fax:&nbsp;&nbsp;"), std::string::npos) << html;
  EXPECT_NE(html.find("value=\"0113 2345678\""), std::string::npos) << html;
  EXPECT_NE(html.find("<input type=\"checkbox\" id=\"main\""), std::string::npos) << html;
  EXPECT_EQ(server.statementsStartingWith("SELECT l.lookup_code").size(), 1u);
  EXPECT_EQ(server.statementsStartingWith("SELECT isNull(std_code").size(), 1u);

  // Without this the first call's read of the telephone record would still be listed, and the
  // check below that no such read was sent would fail.
  server.clearStatements();
  orvane::test::callNamed(orvane::create("Orvane.address"), "BuildTelephone",
                          {{"TelephoneRef", orvane::Variant(5001)},
                           {"IsNew", orvane::Variant(true)},
                           {"AddType", orvane::Variant(24)}});
  // Comparing the whole list shows that exactly one statement has this prefix and that nothing
  // follows the 24.
  EXPECT_EQ(server.statementsStartingWith("SELECT lookup_code FROM lookup WHERE lookup_ref = 24"),
            std::vector<std::string>{"SELECT lookup_code FROM lookup WHERE lookup_ref = 24"});
  EXPECT_TRUE(server.statementsStartingWith("SELECT isNull(std_code").empty())
      << "a new number reads no record";
}

// A trapped failure returns the rows built before it: here the captions' read fails, before the
// first row.
TEST_F(SqlServerStatements, ATrappedEmailFragmentGivesTheRowsBuiltSoFar) {
  server.fail(
      "SELECT web_text_label, text_id, web_text FROM web_text WHERE web_text_area = "
      "'General'",
      orvane::Error(-2147217900, "label table unavailable", "server"));
  orvane::frame::state().CurrentSysDebug = true;
  // The object is kept in a variable because the error is read from it after the call has
  // returned.
  const auto object = orvane::create("Orvane.address");
  const auto outcome =
      orvane::test::callNamed(object, "BuildEmail", {{"sfEmail", orvane::Variant("a@b.c")}});
  EXPECT_EQ(outcome.result.toString(), "");
  // The text begins with the error's number and description, then gives the argument as name and
  // value on a line of its own; what comes after that is left open.
  EXPECT_TRUE(object->get("LastError")
                  .toString()
                  .starts_with("-2147217900: label table unavailable\r\nsfEmail: a@b.c\r\n"));
}

}  // namespace
