// The contact forms story a new user walks through with `orvane script` on the sample database:
// a person's details, a quick capture of what another person's record lacks, an organisation's
// details, an e-mail address with its success report, and a stored and a new number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "fixtures/database_fixture.hpp"
#include "fixtures/posted_names.hpp"
#include "fixtures/script_program.hpp"

namespace {

using nlohmann::json;
using orvane::test::postedNames;
using Names = std::set<std::string>;

class ContactFormsStory : public orvane::test::DatabaseTest {};

TEST_P(ContactFormsStory, EveryFormOfTheSampleRecordsIsBuilt) {
  // The script's connection string is passed in below, so the sample rows must be in this
  // backend's database before the program runs.
  loadSample();
  const json results = orvane::test::runScriptStory(
      "contact_forms_story.json", "sqlite:contact_forms_story.db", connectionString());
  // The checks below reach results by position up to 11, so a short list has to end the test here.
  ASSERT_EQ(results.size(), 12u);
  // A step that failed prints its whole result, which tells more than the false flag alone.
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();

  // Names are compared as a set: a missing or an extra field fails, a different order does not.
  const json& user = results[3];
  EXPECT_EQ(postedNames(user["result"]),
            (Names{"Title", "Forename", "Surname", "Salutation", "Honours", "DOB", "Gender",
                   "Email", "EmailType", "NINumber", "TelephoneStd", "Telephone", "TelephoneExt",
                   "TelephoneType", "FaxStd", "Fax", "FaxExt", "FaxType"}));
  EXPECT_NE(user["result"].get<std::string>().find("value=\"Whitfield\" readonly>"),
            std::string::npos)
      << "the stored surname is locked";
  // Arguments are counted from 0 and read back after the call, so this is what the form wrote, not
  // what the script passed.
  EXPECT_EQ(user["args"][27], "Mrs Whitfield") << "the salutation proposed from the name";
  EXPECT_EQ(user["args"][3], "");

  EXPECT_EQ(postedNames(results[4]["result"]),
            (Names{"Title", "Honours", "Gender", "FaxStd", "Fax", "FaxExt", "FaxType"}))
      << "only what the record lacks is asked for";

  EXPECT_EQ(postedNames(results[5]["result"]),
            (Names{"CompanyName", "Email", "EmailType", "TelephoneStd", "Telephone", "TelephoneExt",
                   "TelephoneType", "FaxStd", "Fax", "FaxExt", "FaxType", "parentref", "OrgType",
                   "OrgStatus", "oHeadCount"}));

  EXPECT_EQ(postedNames(results[7]["result"]), (Names{"Email", "EmailType", "main"}));
  // The report has one line per argument, each ended by CR LF, the last one included.
  EXPECT_EQ(results[8]["result"],
            "sfEmail: margaret.whitfield@example.com\r\nMain: True\r\nReadOnly: False\r\n"
            "sfEmailType: 30\r\nsfEmailTypeList: 30,31,32,33\r\nNoMain: False\r\n"
            "sfContainsBoolean: False\r\nsfContainsLookupType: WWW\r\n");

  EXPECT_EQ(postedNames(results[10]["result"]),
            (Names{"TelephoneStd", "Telephone", "TelephoneExt", "main", "TelType"}));
  EXPECT_NE(results[10]["result"].get<std::string>().find("value=\"496 0142\""), std::string::npos);
  // These are the five kinds of field of the result before with _fax added, so both fragments can
  // be posted in one form without their names meeting.
  EXPECT_EQ(
      postedNames(results[11]["result"]),
      (Names{"TelephoneStd_fax", "Telephone_fax", "TelephoneExt_fax", "main_fax", "TelType_fax"}));
}

// Each test of the suite runs once per entry of backends(), and backendName labels the run.
INSTANTIATE_TEST_SUITE_P(Backends, ContactFormsStory, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
