// The e-mail and telephone fragments and the personal details, organisation and quick capture
// forms, against fragments written by hand from the markup templates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/golden.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
namespace frame = orvane::frame;

using Args = std::vector<std::pair<std::string, Variant>>;

// The mask arguments are 16 bits wide. mask(-1) therefore sets every bit, and mask(2 | 16 | 256)
// passes 274.
Variant mask(int bits) { return Variant(static_cast<std::int16_t>(bits)); }
// References are passed as 32-bit integers, a different Variant content from the 16-bit masks, so
// the two helpers are not interchangeable.
Variant ref(int value) { return Variant(static_cast<std::int32_t>(value)); }

// base with the arguments of changes replaced or added.
Args with(Args base, const Args& changes) {
  // base is a copy, so the shared person, organisation or capture list stays as it was. Names are
  // matched exactly, including case: a misspelt name is appended as a further argument instead of
  // replacing the intended one. If changes holds a name twice, the later value wins.
  for (const auto& [name, value] : changes) {
    auto found = base.begin();
    while (found != base.end() && found->first != name) ++found;
    if (found == base.end()) {
      // This is how arguments missing from the base lists, such as detailsbitwise for a person,
      // get into a call.
      base.emplace_back(name, value);
    } else {
      found->second = value;
    }
  }
  return base;
}

// A person as the personal details form is given one.
Args person() {
  // The forename holds a two-byte UTF-8 letter, the surname an apostrophe and the number angle
  // brackets, so the expected markup also shows how each is written into the page. The fax
  // extension and the salutation are empty on purpose. detailsbitwise is not here, because each
  // case chooses its own rows.
  return {{"sfTitle", Variant("Mr")},
          {"sfForename", Variant("Se\xC3\xA1n")},
          {"sfSurname", Variant("O'Brien")},
          {"sfDOB", Variant("01-02-1970")},
          {"sfGender", Variant("M")},
          {"sfEmail", Variant("sean@example.com")},
          {"sfTelSTD", Variant("0113")},
          {"sfTelNo", Variant("2345678")},
          {"sfTelExt", Variant("22")},
          {"sfFaxSTD", Variant("0113")},
          {"sfFaxNo", Variant("2345679")},
          {"sfFaxExt", Variant("")},
          {"sfNINumber", Variant("QQ<1>")},
          {"sfEmailType", ref(30)},
          {"sfEmailTypeList", Variant("30,32")},
          {"sfTelephoneType", ref(20)},
          {"sfTelephoneTypeList", Variant("20")},
          {"sfFaxType", ref(24)},
          {"sfFaxTypeList", Variant("24")},
          {"sHonours", Variant("OBE")},
          {"sSalutation", Variant("")},
          {"readOnly", Variant("")},
          {"IsUpdate", Variant(false)},
          {"mandatorybitwise", mask(0)},
          {"readonlybitwise", mask(0)}};
}

// An organisation as the organisation form is given one.
Args organisation() {
  // The ampersand in the name and the quotes in the parent's name test the markup of both fields.
  // The fax has a number and an extension but no dialling code, the reverse of a person's fax,
  // which has a code and no extension.
  return {{"sfCompanyName", Variant("Smith & Sons")},
          {"sfEmail", Variant("info@smith.example")},
          {"sfTelSTD", Variant("0113")},
          {"sfTelNo", Variant("2345678")},
          {"sfTelExt", Variant("22")},
          {"sfFaxSTD", Variant("")},
          {"sfFaxNo", Variant("2345679")},
          {"sfFaxExt", Variant("9")},
          {"sfEmailType", ref(30)},
          {"sfEmailTypeList", Variant("30,32")},
          {"sfTelephoneType", ref(20)},
          {"sfTelephoneTypeList", Variant("20")},
          {"sfFaxType", ref(24)},
          {"sfFaxTypeList", Variant("24")},
          {"sfParentName", Variant("Smith \"Holdings\"")},
          {"ParentRef", ref(77)},
          {"sfOrgType", Variant("Limited company")},
          {"sfOrgTypeList", Variant("50,51")},
          {"sfOrgTypeRef", ref(51)},
          {"sfOrgSts", Variant("Trading")},
          {"sfOrgStsList", Variant("60")},
          {"sfOrgStsRef", ref(60)},
          {"showParent", ref(1)},
          {"iHeadCount", ref(12)},
          {"readOnly", Variant("")},
          {"IsUpdate", Variant(false)},
          {"mandatorybitwise", mask(0)},
          {"readonlybitwise", mask(0)}};
}

// A person as the quick capture form is given one.
Args capture() {
  // Both details masks start with every bit set, so what a case asks for is decided by its empty
  // masks and by the texts. The empty masks are left to the cases. The fax type list is empty
  // here, unlike the other two lists.
  return {{"sfTitle", Variant("Mr")},
          {"sfForename", Variant("Sean")},
          {"sfSurname", Variant("O'Brien")},
          {"sfDOB", Variant("01-02-1970")},
          {"sfGender", Variant("F")},
          {"sfEmail", Variant("sean@example.com")},
          {"sfTelSTD", Variant("0113")},
          {"sfTelNo", Variant("2345678")},
          {"sfTelExt", Variant("22")},
          {"sfFaxSTD", Variant("")},
          {"sfFaxNo", Variant("2345679")},
          {"sfFaxExt", Variant("")},
          {"sfNINumber", Variant("QQ123456C")},
          {"sfEmailType", ref(30)},
          {"sfEmailTypeList", Variant("30,32")},
          {"sfTelephoneType", ref(20)},
          {"sfTelephoneTypeList", Variant("20")},
          {"sfFaxType", ref(24)},
          {"sfFaxTypeList", Variant("")},
          {"sfSalutation", Variant("Dear Sean")},
          {"sfHonours", Variant("OBE")},
          {"detailsbitwise", mask(-1)},
          {"detailsbitwise1", mask(-1)}};
}

// One call of a form and what it must give.
struct FormCase {
  // It is the key of the expected text and also the message of a failed check, so each case needs
  // a fragment name of its own.
  std::string fragment;  // the expected markup in golden/contact_forms.txt
  Args args;
  // A case without settings runs with an empty web_config table, not with the settings of the case
  // before it.
  Args settings{};  // the site's web_config rows for the call
  // Only the arguments named here are compared. One that is left out may change without failing
  // the case.
  Args after{};     // arguments as the call writes them back
};

// Telephone and fax types (one coded in lower case), e-mail types with a web address type,
// organisation types and a status; a stored telephone and a stored fax number without dialling
// code. The site has no labels of its own, so every caption is the default text.
class ContactForms : public orvane::test::DatabaseTest {
 protected:
  // The base class prepares the database first, since exec needs it. The references 2 to 6, 20 to
  // 60, 5001 and 5002 are used as plain numbers throughout the tests, so changing one here changes
  // the meaning of the cases that pass it.
  void SetUp() override {
    DatabaseTest::SetUp();
    exec(
        "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (2, 'TELT'), "
        "(3, 'EMLT'), (5, 'ORGT'), (6, 'ORGS')");
    // Type 25 is the one with the lower-case code, while 24 has its code in capitals; both belong
    // to the same lookup type as the telephone type 20. Reference 32 is the e-mail type that the
    // WWW cases look for.
    exec(
        "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) VALUES "
        "(20, 2, 'HOME', 'Home'), (24, 2, 'FAXHOME', 'Home fax'), (25, 2, 'fax1', 'Fax line'), "
        "(30, 3, 'PERS', 'Personal e-mail'), (32, 3, 'WWW', 'Web site'), "
        "(50, 5, 'LTD', 'Limited company'), (51, 5, 'PLC', 'Public company'), "
        "(60, 6, 'ACT', 'Trading')");
    // 5001 has every part filled. 5002 has neither dialling code nor extension, and its main flag
    // is a small y where the other row has a capital, so reading NULL parts and either case of the
    // flag is covered.
    exec(
        "INSERT INTO telephone (telephone_ref, individual_ref, type, std_code, number, extension, "
        "main_number) VALUES (5001, 1, 20, '0113', '2345678', '22', 'Y'), "
        "(5002, 1, 25, NULL, '496 0000', NULL, 'y')");
  }

  // Runs every case against the member of a new object and compares the markup, then the
  // written-back arguments. A difference in the markup is recorded and the loop goes on, so one
  // run shows all the forms that differ.
  void expectForms(const std::string& member, const std::vector<FormCase>& cases) {
    const auto golden = orvane::test::goldenFragments("contact_forms.txt");
    for (const FormCase& c : cases) {
      // The table is emptied before each case because the rows are read from the database, which
      // all the cases of one call share.
      exec("DELETE FROM web_config");
      for (const auto& [name, value] : c.settings) {
        // The name and the value are joined into the statement as they are, so a setting with an
        // apostrophe would break it. The cases use only plain words and digits.
        exec("INSERT INTO web_config (global_config, setting) VALUES ('" + name + "', '" +
             value.toString() + "')");
      }
      // A new object per case keeps properties such as LastError from passing from one case to the
      // next.
      const auto outcome = callNamed(orvane::create("Orvane.address"), member, c.args);
      // A missing fragment ends this function, as at() would throw on it. The remaining cases of
      // the call are then not run.
      ASSERT_TRUE(golden.contains(c.fragment)) << c.fragment;
      EXPECT_EQ(outcome.result.toString(), golden.at(c.fragment)) << c.fragment;
      // Values are compared as Variants and not as texts, so a case has to give the type as well
      // as the content.
      for (const auto& [name, value] : c.after) {
        EXPECT_EQ(outcome[name], value) << c.fragment << ": " << name;
      }
    }
  }
};

TEST_P(ContactForms, BuildEmailWritesTheAddressTypeAndMainFlag) {
  // The first case passes no argument at all and so fixes the markup of the defaults. The second
  // has a web address type, 32, in its list and names WWW as the code to look for. The third gives
  // type 0, which matches neither entry of its list, and an address made of quotes, brackets, an
  // ampersand and a two-byte letter.
  expectForms("BuildEmail", {{"email, nothing given", {}},
                             {"email, locked main address without web types",
                              {{"sfEmail", Variant("o'brien@example.com")},
                               {"Main", Variant(true)},
                               {"readOnly", Variant(true)},
                               {"sfEmailType", ref(30)},
                               {"sfEmailTypeList", Variant("30,32")},
                               {"sfContainsLookupType", Variant("WWW")}}},
                             {"email, no main row, hostile address",
                              {{"sfEmail", Variant("\"<a>\"&\xC3\xA9")},
                               {"sfEmailType", ref(0)},
                               {"sfEmailTypeList", Variant("30,32")},
                               {"NoMain", Variant(true)}}}});
}

TEST_P(ContactForms, BuildEmailReportsItsArguments) {
  // The connection string is passed as well but does not appear in the expected report, so a
  // report that began to include it would fail here.
  const Args call = {{"sfEmail", Variant("o'brien@example.com")},
                     {"Main", Variant(true)},
                     {"sfEmailType", ref(30)},
                     {"sfEmailTypeList", Variant("30,32")},
                     {"sfContainsLookupType", Variant("WWW")},
                     {"connectionString", Variant(connectionString())}};
  const std::string trace =
      "sfEmail: o'brien@example.com\r\nMain: True\r\nReadOnly: False\r\nsfEmailType: 30\r\n"
      "sfEmailTypeList: 30,32\r\nNoMain: False\r\nsfContainsBoolean: False\r\n"
      "sfContainsLookupType: WWW\r\n";
  // The report needs debugging on and errors-only off. With debugging off, or with both on, a
  // successful call leaves LastError alone.
  const struct {
    bool debug, errorsOnly;
    std::string lastError;
  } cases[] = {{false, false, "before"}, {true, true, "before"}, {true, false, trace}};
  for (const auto& c : cases) {
    // The flags belong to the thread's state and not to the object, so each pass sets both before
    // the call and none relies on what the previous pass left.
    frame::state().CurrentSysDebug = c.debug;
    frame::state().CurrentOnErrorOnly = c.errorsOnly;
    const auto object = orvane::create("Orvane.address");
    // A known text is put in first. Otherwise a call that cleared LastError could not be told from
    // one that did not touch it.
    object->put("LastError", Variant("before"));
    callNamed(object, "BuildEmail", call);
    EXPECT_EQ(object->get("LastError"), Variant(c.lastError))
        << "debug " << c.debug << ", errors only " << c.errorsOnly;
  }
}

TEST_P(ContactForms, BuildEmailTrapsAFailureWithItsArguments) {
  // The form reads its labels from this table, so without it the call fails after its arguments
  // have been taken.
  exec("DROP TABLE web_text");
  const Args call = {{"sfEmail", Variant("a@b.c")}, {"NoMain", Variant(true)}};
  const auto object = orvane::create("Orvane.address");
  try {
    callNamed(object, "BuildEmail", call);
    // Reached only if the call returns; it ends the test, since the checks below assume that the
    // error was raised.
    FAIL() << "a missing label table was not reported";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, -2147217900);
  }
  // With the flags still unset the error goes to the caller and LastError stays empty.
  EXPECT_EQ(object->get("LastError"), Variant(""));

  // Errors-only suppresses the report of a success but not that of a failure. With both flags on,
  // the same call no longer throws: it returns an empty string and leaves the error in LastError.
  frame::state().CurrentSysDebug = true;
  frame::state().CurrentOnErrorOnly = true;
  EXPECT_EQ(callNamed(object, "BuildEmail", call).result, Variant(""));
  const std::string text = object->get("LastError").toString();
  // Only the start and the end are compared, because the message between them comes from the
  // backend and differs in wording. The start is the number that the first call threw, and the end
  // is the argument report, with the defaults of the arguments that were not given.
  EXPECT_TRUE(text.starts_with("-2147217900: ")) << text;
  EXPECT_TRUE(text.ends_with(
      "\r\nsfEmail: a@b.c\r\nMain: False\r\nReadOnly: False\r\nsfEmailType: 0\r\n"
      "sfEmailTypeList: \r\nNoMain: True\r\nsfContainsBoolean: False\r\nsfContainsLookupType: "
      "\r\n"))
      << text;
}

TEST_P(ContactForms, BuildTelephoneWritesTheNumberTable) {
  // The type list of this member is called sfEmailTypeList too, although it holds telephone types
  // here. Whether the fragment is for a telephone or a fax follows from the code of AddType: 20 is
  // HOME and gives a telephone, 25 is fax1 and gives a fax. The new fax passes reference 5001
  // together with IsNew, so a stored number is at hand that a new entry could wrongly show. 4242
  // has no row at all. The last differentiator would close an attribute if it were written out
  // unescaped.
  expectForms(
      "BuildTelephone",
      {{"telephone, stored, one box",
        {{"TelephoneRef", ref(5001)}, {"AddType", ref(20)}, {"sfEmailTypeList", Variant("20,24")}}},
       {"telephone, stored, separate boxes, differentiator, no main row",
        {{"TelephoneRef", ref(5001)},
         {"AddType", ref(20)},
         {"sfEmailTypeList", Variant("20,24")},
         {"HTMLNameDifferentiator", Variant("2")},
         {"mainTurnOffTickBoxOption", Variant(true)}},
        {{"globalTelNoDisp", Variant("1")}}},
       {"fax, new, lower-case type code, differentiator",
        {{"TelephoneRef", ref(5001)},
         {"IsNew", Variant(true)},
         {"AddType", ref(25)},
         {"IsMain", Variant("n")},
         {"HTMLNameDifferentiator", Variant("b")}}},
       {"fax, stored, no dialling code", {{"TelephoneRef", ref(5002)}, {"AddType", ref(25)}}},
       {"telephone, reference matching no row",
        {{"TelephoneRef", ref(4242)}, {"AddType", ref(20)}, {"IsMain", Variant("Y")}}},
       {"telephone, hostile differentiator",
        {{"TelephoneRef", ref(0)},
         {"IsNew", Variant(true)},
         {"AddType", ref(20)},
         {"HTMLNameDifferentiator", Variant("\"><b>")},
         {"mainTurnOffTickBoxOption", Variant(true)}}}});
}

TEST_P(ContactForms, BuildUserWritesTheRowsOfTheMasksAndSettings) {
  // Each case sets which rows appear (detailsbitwise), which are required and which are locked.
  // For the new record the empty salutation is proposed from title and surname, Mr and O'Brien,
  // and written back. The existing record of the second case has the same name, but its salutation
  // stays empty. A salutation that is given, Dear Sam, is kept. readOnly is written back too: the
  // override case passes it with a blank on both sides and gets it back with the leading one only,
  // and the locked e-mail case turns an empty text into the same value.
  expectForms(
      "BuildUser",
      {{"user, new record, every row",
        with(person(), {{"detailsbitwise", mask(-1)}, {"mandatorybitwise", mask(2 | 16 | 256)}}),
        {},
        {{"sSalutation", Variant("Mr O'Brien")}, {"readOnly", Variant("")}}},
       {"user, existing record, nothing updatable",
        with(person(), {{"detailsbitwise", mask(4 | 16 | 32 | 256)}, {"IsUpdate", Variant(true)}}),
        {},
        {{"sSalutation", Variant("")}}},
       {"user, existing record, override, locked number, read-only e-mail",
        with(person(), {{"detailsbitwise", mask(16)},
                        {"readonlybitwise", mask(16)},
                        {"IsUpdate", Variant(true)},
                        {"Override", Variant(true)},
                        {"readOnly", Variant(" ReadOnly ")},
                        {"sfEmailTypeList", Variant("")},
                        {"sfTelephoneTypeList", Variant("")}}),
        {{"globalTelNoDisp", Variant("1")}},
        {{"readOnly", Variant(" ReadOnly")}}},
       {"user, existing record, e-mail updatable and locked",
        with(person(), {{"detailsbitwise", mask(16 | 32)},
                        {"readonlybitwise", mask(256)},
                        {"IsUpdate", Variant(true)},
                        {"sfEmailTypeList", Variant("")}}),
        {{"globalEmailUpd", Variant("1")}, {"globalTeleUpd", Variant("0")}},
        {{"readOnly", Variant(" ReadOnly")}}},
       {"user, custom form without the e-mail bit",
        with(person(), {{"detailsbitwise", mask(0)}, {"sfCustom", Variant(true)}})},
       {"user, locked surname, salutation and gender",
        with(person(), {{"detailsbitwise", mask(8 | 1024)},
                        {"readonlybitwise", mask(8 | 128 | 1024)},
                        {"sfSurname", Variant("Smith")},
                        {"sfForename", Variant("")},
                        {"sSalutation", Variant("Dear Sam")},
                        {"sfGender", Variant("m")},
                        {"IsUpdate", Variant(true)}}),
        {},
        {{"sSalutation", Variant("Dear Sam")}}},
       {"user, open empty surname, alternate masks",
        with(person(), {{"detailsbitwise", mask(8 | 1024)},
                        {"readonlybitwise", mask(8 | 128)},
                        {"sfSurname", Variant("")},
                        {"sfGender", Variant("F")},
                        {"iAlternateViewBitwise", mask(2048)},
                        {"iAlternateMandBitwise", mask(2048)},
                        {"iAlternateROBitwise", mask(2048)},
                        {"IsUpdate", Variant(true)}}),
        {},
        {{"sSalutation", Variant("")}}}});
}

TEST_P(ContactForms, BuildCompanyWritesTheRowsOfTheMasksAndSettings) {
  // The first case shows a new record and the second an existing one with most rows locked, where
  // readOnly comes back set although it was passed empty. The third passes x and gets an empty
  // text back, so the caller's value does not survive. In the last case bit 256 is in both the
  // required and the locked mask while the e-mail is empty: locking it would leave a required
  // field that nobody could fill, so it stays open.
  expectForms(
      "BuildCompany",
      {{"company, new record, every row",
        with(organisation(), {{"detailsbitwise", mask(2 | 16 | 32 | 64 | 256 | 2048 | 4096)},
                              {"mandatorybitwise", mask(2 | 4 | 64)}})},
       {"company, locks and hidden extensions",
        with(organisation(), {{"detailsbitwise", mask(2 | 8 | 16 | 32 | 512 | 2048 | 4096)},
                              {"mandatorybitwise", mask(16 | 128 | 256)},
                              {"readonlybitwise", mask(2 | 4 | 16 | 32 | 128 | 256 | 1024)},
                              {"sfCompanyName", Variant("")},
                              {"sfFaxNo", Variant("")},
                              {"sfEmailTypeList", Variant("")},
                              {"sfTelephoneTypeList", Variant("")},
                              {"sfFaxTypeList", Variant("")},
                              {"ParentRef", ref(0)},
                              {"showParent", ref(0)},
                              {"IsUpdate", Variant(true)},
                              {"Override", Variant(true)}}),
        {{"globalTelNoDisp", Variant("1")}},
        {{"readOnly", Variant(" ReadOnly")}}},
       {"company, locked name, no types to offer",
        with(organisation(), {{"detailsbitwise", mask(2)},
                              {"mandatorybitwise", mask(128)},
                              {"readonlybitwise", mask(128)},
                              {"sfOrgTypeList", Variant("")},
                              {"readOnly", Variant("x")},
                              {"IsUpdate", Variant(true)}}),
        {},
        {{"readOnly", Variant("")}}},
       {"company, required empty e-mail stays open",
        with(organisation(), {{"detailsbitwise", mask(0)},
                              {"mandatorybitwise", mask(256)},
                              {"readonlybitwise", mask(256)},
                              {"sfEmail", Variant("")},
                              {"sfEmailTypeList", Variant("")}}),
        {},
        {{"readOnly", Variant("")}}}});
}

TEST_P(ContactForms, BuildGrabDetailsAsksForWhatIsMissing) {
  // A set bit in an empty mask means that the record already has the value, so mask 0 asks for
  // every field and mask -1 for none. A text can overrule its bit: in the third case every bit is
  // set, yet False, false and FALSE in title, forename and telephone count as missing. The fax is
  // stricter and takes only the capital form, so its false is still a present number. The last
  // case narrows the form to bit 32 to show this: the bit says present, the text FALSE says
  // missing, and the text wins.
  expectForms("BuildGrabDetails",
              {{"capture, empty mask 0, every field",
                with(capture(), {{"emptybitwise", mask(0)}, {"emptybitwise1", mask(0)}})},
               {"capture, nothing missing",
                with(capture(), {{"emptybitwise", mask(-1)}, {"emptybitwise1", mask(-1)}})},
               {"capture, texts FALSE in any case, fax false present",
                with(capture(), {{"emptybitwise", mask(-1)},
                                 {"emptybitwise1", mask(-1)},
                                 {"sfTitle", Variant("False")},
                                 {"sfForename", Variant("false")},
                                 {"sfHonours", Variant("")},
                                 {"sfTelNo", Variant("FALSE")},
                                 {"sfFaxNo", Variant("false")}})},
               {"capture, fax FALSE in upper case is missing",
                with(capture(), {{"detailsbitwise", mask(32)},
                                 {"detailsbitwise1", mask(0)},
                                 {"emptybitwise", mask(32)},
                                 {"sfFaxNo", Variant("FALSE")}})}});
}

// A type list that is not a list of whole numbers fails the call before its list is read.
TEST_P(ContactForms, TypeListsOfOtherThanWholeNumbersFailTheCall) {
  // Each call has one bad list: a bracket with further text, a semicolon, an empty entry between
  // two commas, a letter and a fraction. The other arguments are ones the form accepts, so the
  // list is the only cause of the failure. For the user and company forms the details mask is set
  // too, so that the row using the list is part of the form.
  const struct {
    const char* member;
    Args args;
  } cases[] = {
      {"BuildEmail", {{"sfEmailType", ref(30)}, {"sfEmailTypeList", Variant("30) OR (1=1")}}},
      {"BuildTelephone",
       {{"TelephoneRef", ref(5001)}, {"AddType", ref(20)}, {"sfEmailTypeList", Variant("20;x")}}},
      {"BuildUser",
       with(person(), {{"detailsbitwise", mask(16)}, {"sfTelephoneTypeList", Variant("20,,24")}})},
      {"BuildCompany",
       with(organisation(), {{"detailsbitwise", mask(2)}, {"sfOrgTypeList", Variant("50,x")}})},
      {"BuildGrabDetails",
       with(capture(), {{"emptybitwise", mask(0)}, {"sfEmailTypeList", Variant("1.5")}})},
  };
  for (const auto& c : cases) {
    try {
      // An exception of another kind is not caught here and fails the test as a whole.
      callNamed(orvane::create("Orvane.address"), c.member, c.args);
      // This records the failure without leaving the test, so the remaining members are still
      // tried.
      ADD_FAILURE() << c.member << " accepted the list";
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, 13) << c.member;
    }
  }
}

// Without this line the tests of the suite would be compiled but never run.
INSTANTIATE_TEST_SUITE_P(Backends, ContactForms, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
