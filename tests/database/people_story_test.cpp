// The story of a new member organisation that a new user walks through with `orvane script` on
// the sample database: a person, an organisation, the contact between them, their telephone and
// fax numbers, a number made main again and a second contact who takes over as main contact. The
// rows must tell that story with every flag held: one current main contact per organisation, one
// main organisation per person, one main number per family and owner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "fixtures/database_fixture.hpp"
#include "fixtures/script_program.hpp"

namespace {

using nlohmann::json;

class PeopleStory : public orvane::test::DatabaseTest {
 protected:
  std::string number(int telephoneRef) {
    return row(
        "SELECT individual_ref, organisation_ref, Contact_Ref, type, std_code, number, "
        "extension, main_number FROM telephone WHERE telephone_ref = " +
        std::to_string(telephoneRef));
  }
  // How many numbers of the owner's family are flagged main.
  long mainNumbers(const std::string& owner, bool fax) {
    return count("telephone t JOIN lookup l ON l.lookup_ref = t.type",
                 owner + " AND t.main_number = 'Y' AND " + (fax ? "" : "NOT ") +
                     "l.lookup_code LIKE 'FAX%'");
  }
};

TEST_P(PeopleStory, EveryRowTellsTheStory) {
  loadSample();
  const json results = orvane::test::runScriptStory("people_story.json", "sqlite:people_story.db",
                                                    connectionString());
  ASSERT_EQ(results.size(), 13u);
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();

  // The person: gender from the title, forenames stored whole and left as passed.
  EXPECT_EQ(results[2]["result"], 32);
  EXPECT_EQ(results[2]["args"][1], "Mary Ann");
  EXPECT_EQ(results[2]["args"][3], "F");
  EXPECT_EQ(row("SELECT title, forenames, initials, surname, known_as, salutation, label_name, "
                "date_of_birth, gender, type, ni_number FROM individual WHERE individual_ref = 32"),
            "Mrs|Mary Ann|M A|O'Brien|Mary|Mrs O'Brien|Mrs M A O'Brien|1985-03-14 00:00:00|F|75|"
            "QQ123499A");
  EXPECT_EQ(row("SELECT account_name FROM member WHERE individual_ref = 32"), "Mrs M A O'Brien");

  EXPECT_EQ(results[3]["result"], 507);
  EXPECT_EQ(row("SELECT company_name, trading_as, label_name, head_office, type, status FROM "
                "organisation WHERE organisation_ref = 507"),
            "Heron Bridge Surveyors Ltd|Heron Bridge|Heron Bridge Surveyors Ltd|Y|50|60");
  EXPECT_EQ(row("SELECT account_name FROM member WHERE organisation_ref = 507"),
            "Heron Bridge Surveyors Ltd");

  // The first contact became main contact and the person's main organisation; the second took
  // the main contact over and became its own person's main organisation.
  EXPECT_EQ(results[4]["result"], 718);
  EXPECT_EQ(results[4]["args"][2], "Mrs M A O'Brien");
  EXPECT_EQ(results[4]["args"][8], "Y");
  EXPECT_EQ(results[4]["args"][9], "Y");
  EXPECT_EQ(results[12]["result"], 719);
  EXPECT_EQ(row("SELECT display_name, job_title, main_contact, main_organisation, "
                "exclude_direct_m, rank FROM contact WHERE contact_ref = 718"),
            "Mrs M A O'Brien|Senior Surveyor|-|Y|N|1");
  EXPECT_EQ(count("contact", "contact_ref = 718 AND valid_from IS NOT NULL"), 1);
  EXPECT_EQ(row("SELECT display_name, main_contact, main_organisation FROM contact WHERE "
                "contact_ref = 719"),
            "Dr S Ní Bhriain|Y|Y");
  EXPECT_EQ(count("contact", "organisation_ref = 507 AND main_contact = 'Y'"), 1);

  // The landline, then the mobile, were main; the update made the landline main again. The fax
  // numbers, the organisation's and the contact's line each kept their own flag.
  const char* const keys[] = {"5210", "5211", "5212", "5213", "5214", "5215"};
  for (int step = 5; step <= 10; ++step) EXPECT_EQ(results[step]["result"], keys[step - 5]);
  EXPECT_EQ(number(5210), "32|-|-|20|0113|496 0999|-|Y");
  EXPECT_EQ(number(5211), "32|-|-|22|07700|900 999|-|N");
  EXPECT_EQ(number(5212), "32|-|-|24|0113|496 0998|-|Y");
  EXPECT_EQ(number(5213), "-|507|-|21|0113|496 0900|-|Y");
  EXPECT_EQ(number(5214), "-|507|-|25|0113|496 0901|-|Y");
  EXPECT_EQ(number(5215), "-|-|718|23|0113|496 0902|12|Y");
  for (const char* owner : {"t.individual_ref = 32", "t.organisation_ref = 507"}) {
    EXPECT_EQ(mainNumbers(owner, false), 1) << owner;
    EXPECT_EQ(mainNumbers(owner, true), 1) << owner;
  }
  EXPECT_EQ(mainNumbers("t.Contact_Ref = 718", false), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PeopleStory, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
