// A contact's e-mail rows name the contact alone (no person, no organisation), so that what the
// library reads of a person's or an organisation's addresses passes them by, on every backend.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;

class ContactEmailRows : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
    // Contact 712 is person 2 (Mr Declan O'Neil, born 2 September 1971) at organisation 504.
    exec(
        "INSERT INTO email (email_ref, contact_ref, email_address, type) VALUES (6900, 712, "
        "'declan@brackenridge.example.com', 31)");
  }
};

TEST_P(ContactEmailRows, AreNoPersonsAddressesToTheDuplicateCheck) {
  const orvane::ObjectRef check = orvane::create("Orvane.LikelyDuplicates");
  const auto find = [&](const char* surname, const char* forenames, Variant born) {
    return callNamed(check, "Find",
                     {{"Surname", surname},
                      {"Forenames", forenames},
                      {"Postcode", ""},
                      {"Email", "declan@brackenridge.example.com"},
                      {"DateOfBirth", born},
                      {"connectionString", connectionString()}})
        .result.toLong();
  };
  EXPECT_EQ(find("Nobody", "Anyone", Variant()), 0) << "the address alone finds no person";
  ASSERT_EQ(find("O'Neil", "Declan", Variant("1971-09-02")), 1);
  const Variant match = callNamed(check, "Item", {{"i", 1}}).result;
  EXPECT_EQ(callNamed(match.toObject(), "IndividualRef", {}).result.toLong(), 2);
  const std::string reasons = callNamed(match.toObject(), "Reasons", {}).result.toString();
  EXPECT_EQ(reasons.find("e-mail"), std::string::npos) << reasons;
}

TEST_P(ContactEmailRows, AreRecipientsOfNoPersonOrOrganisationToTheMailMerge) {
  const orvane::ObjectRef merge = orvane::create("Orvane.MailMerge");
  EXPECT_EQ(callNamed(merge, "GetIndividualRef", {{"emailRef", 6900}}).result.toLong(), 0);
  EXPECT_EQ(callNamed(merge, "GetEmailAddress", {{"emailRef", 6900}}).result.toString(),
            "declan@brackenridge.example.com");
  EXPECT_EQ(callNamed(merge, "GetEmailAddresses",
                      {{"emailRefs", "6900"}, {"connectionString", connectionString()}})
                .result.toString(),
            "<option>(declan@brackenridge.example.com)</option>");
}

INSTANTIATE_TEST_SUITE_P(Backends, ContactEmailRows, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
