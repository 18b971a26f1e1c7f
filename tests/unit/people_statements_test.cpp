// The statements that the people, organisation, contact and telephone methods send to SQL Server,
// seen through a recording stand-in that answers as the sites' databases would. The sites' traces
// and triggers read these texts, so they stand exactly as the pages have always sent them; the
// transaction that makes a reset and the write after it one piece of work wraps them unchanged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/recording_backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::RecordingBackend;
using orvane::test::Table;
using Arguments = std::vector<std::pair<std::string, Variant>>;

// Opens each insert batch. NOCOUNT suppresses the row-count message of the insert, so the identity
// row is the result the caller meets. The cases also use this text as an answer prefix, which
// matches any insert batch whatever its values.
const std::string kIdentityBatch = "SET NOCOUNT ON\r\n";
// SCOPE_IDENTITY reports the identity made in this batch's own scope, so a row that a trigger
// inserts into another table does not change the reference returned.
const std::string kIdentitySelect = "\r\nSELECT SCOPE_IDENTITY() as IDENT";

std::string identityBatch(const std::string& insert) {
  return kIdentityBatch + insert + kIdentitySelect;
}

// Eleven columns. The expected texts below append their values in this order and close the
// parenthesis themselves, so a change of column order has to be made in each of them too.
const std::string kTelephoneInsert =
    "INSERT INTO telephone (individual_ref, organisation_ref, type, std_code, number, extension, "
    "main_number, comments, valid_from, valid_to, Contact_Ref) VALUES (";

// Builds the statement that clears the main flag. family lands directly before "lookup_code like",
// so it either negates the fax test or leaves it as it is; owner is a complete condition such as
// "organisation_ref=501". Only numbers of that owner and that family lose the flag, so a main fax
// and a main telephone can stand side by side.
std::string telephoneReset(const char* family, const char* owner) {
  return std::string(
             "UPDATE telephone SET main_number = 'N' WHERE type IN (SELECT lookup_ref FROM lookup "
             "INNER JOIN lookup_type ON lookup_type.lookup_type_ref = lookup.lookup_type_ref "
             "WHERE ") +
         family + "lookup_code like 'FAX%' AND lookup_type.lookup_type_code = 'TELT') AND " + owner;
}
// The trailing space is part of the value, since it is joined straight onto the column name.
const char* const kTelephones = "NOT ";
const char* const kFaxes = "";

// The read that locks an owner's row. UPDLOCK with HOLDLOCK keeps the lock until the transaction
// ends, so two calls setting a main number or flag for one owner run one after the other instead
// of both resetting and both inserting. For a contact with reference 12 it ends in "WHERE
// contact_ref = 12".
std::string lockOf(const char* table, const char* key, int ref) {
  return std::string("SELECT ") + key + " FROM " + table + " WITH (UPDLOCK, HOLDLOCK) WHERE " +
         key + " = " + std::to_string(ref);
}

// What adding a main number sends: its type read, its owner locked, the flag reset on the owner's
// numbers of the same family, the insert, then the end of the transaction.
std::vector<std::string> mainNumberInsert(int type, const char* table, const char* key, int ref,
                                          const char* family, const std::string& insert,
                                          const char* end) {
  // No spaces around the equals sign here, while the lock statement has them. The texts are
  // compared character by character, so both spellings matter.
  const std::string owner = std::string(key) + "=" + std::to_string(ref);
  // The type is read before the transaction opens, so the locks are not held during that query.
  // The lock then comes before the reset, and the reset before the insert; otherwise the reset
  // would clear the flag of the number just added.
  return {"SELECT count(lookup_ref) FROM lookup WHERE lookup_ref = " + std::to_string(type) +
              " AND lookup_code like 'FAX%'",
          "BEGIN TRANSACTION",
          lockOf(table, key, ref),
          telephoneReset(family, owner.c_str()),
          identityBatch(insert),
          end};
}

// Ends just before the reference, so it works both as an answer prefix for any number and, with
// the reference appended, as the full expected statement.
const std::string kStoredNumber =
    "SELECT individual_ref, organisation_ref, Contact_Ref, type FROM telephone WHERE "
    "telephone_ref = ";

// One call, what the stand-in answers, and every statement the call must send, in order.
struct Case {
  // Names the case in the output when one of its checks fails.
  const char* what;
  const char* member;
  // Arguments are given by name. Those left out matter as well: several cases check what an
  // omitted argument turns into.
  Arguments args;
  // Pairs of a statement prefix and the table it is answered with. Leaving out the answer to an
  // insert batch is how a case plays a refused insert: no identity comes back, and the transaction
  // must end in ROLLBACK.
  std::vector<std::pair<std::string, Table>> answers;
  std::vector<std::string> statements;
  // The kind of value is part of the expectation: new people, organisations and contacts return a
  // number, telephone inserts return text such as "901" or "False", and telephone updates return
  // an empty Variant.
  Variant result;
  // The statement left in LastSql; none to check when empty.
  std::string lastSql;
  // The arguments the call writes back, with their values; every other stays as given.
  Arguments writtenBack = {};
};

class PeopleStatements : public testing::Test {
 protected:
  // googletest builds a new fixture for each test, so this member is constructed before each test
  // body and destroyed after it.
  orvane::test::FirstUseState fresh;
};

TEST_F(PeopleStatements, SendTheSitesOwnTexts) {
  // Shows the clean-up of each argument: " 0113 " is trimmed, the apostrophes in "O'Neil's line"
  // are doubled, "y" becomes 'Y', and "GETDATE()" goes out unquoted as a function call rather than
  // as text.
  const std::string personHome = kTelephoneInsert +
                                 "7, Null, 20, '0113', '496 0142', Null, 'Y', 'O''Neil''s line', "
                                 "GetDate(), Null, Null)";
  // Arguments that were not given, such as the dialling code, the extension and both dates, are
  // sent as Null, not as empty text.
  const std::string organisationFax =
      kTelephoneInsert + "Null, 501, 25, Null, '496 0501', Null, 'Y', Null, Null, Null, Null)";
  // With neither a person nor an organisation, both owner columns are Null and the contact's
  // reference fills the last column.
  const std::string contactLine =
      kTelephoneInsert + "Null, Null, 23, Null, '496 0777', '12', 'Y', Null, Null, Null, 12)";
  // An empty Number is stored as Null, and an omitted Main as 'N'. As nothing is made main, the
  // case expects the insert alone, with no type read, lock or transaction.
  const std::string notMain = kTelephoneInsert +
                              "1, Null, 22, Null, Null, Null, 'N', Null, '31/12/2026', "
                              "'not a date', Null)";
  // What remains when the other columns are kept: -1 keeps a reference or the type, "Blank" keeps
  // a text, and an empty ValidTo also adds no assignment.
  const std::string faxKept = "UPDATE telephone SET main_number = 'Y' WHERE telephone_ref = 5010";
  // Empty and "Blank" differ for the texts: an empty Number clears the column to Null, while
  // "Blank" leaves std_code and extension out altogether. The omitted organisationRef becomes
  // Null, because only -1 keeps an owner. Doubling the apostrophe keeps the semicolon and the
  // dashes inside the literal.
  const std::string plainUpdate =
      "UPDATE telephone SET individual_ref = 1, organisation_ref = Null, type = 20, number = "
      "Null, comments = 'it''s; -- fine', valid_to = GetDate() WHERE telephone_ref = 5001";
  // Naming only the new organisation also clears individual_ref, so the number does not stay with
  // person 1.
  const std::string movedToOrganisation =
      "UPDATE telephone SET individual_ref = Null, organisation_ref = 501, type = 21, main_number "
      "= 'Y' WHERE telephone_ref = 5001";

  // Several values are derived: the initials 'M A' from the forenames, the known-as name 'Mary'
  // from the site's <Forename1> template, and the label name from title and surname. The empty
  // Gender becomes 'F' for a "Mrs" and is written back to the caller.
  const std::string person =
      "INSERT INTO individual (individual_status, title, forenames, initials, surname, honours, "
      "known_as, salutation, label_name, date_of_birth, gender, comments, previous_surname, "
      "overseas, exclude_direct_m, type, ni_number) VALUES (70, 'Mrs', 'Mary Ann', 'M A', "
      "'O''Brien', Null, 'Mary', 'Dear Mary', 'Mrs O''Brien', '01/02/1980', 'F', Null, Null, "
      "'N', 'N', 2, '')";
  // Takes the new person's identity, 31, and the label name, so it can only be built once the
  // insert has answered.
  const std::string personMember =
      "INSERT INTO member (individual_ref, account_name) VALUES (31,'Mrs O''Brien')";
  // With no arguments all seventeen values are Null, ni_number included, although the named person
  // above gets an empty text there. The case also expects no read of the name templates.
  const std::string nobody =
      "INSERT INTO individual (individual_status, title, forenames, initials, surname, honours, "
      "known_as, salutation, label_name, date_of_birth, gender, comments, previous_surname, "
      "overseas, exclude_direct_m, type, ni_number) VALUES (Null, Null, Null, Null, Null, Null, "
      "Null, Null, Null, Null, Null, Null, Null, Null, Null, Null, Null)";
  // Trading name and label name both fall back to the company name when they are not given.
  const std::string acme =
      "INSERT INTO organisation (type, company_name, trading_as, label_name, overseas, "
      "head_office, comments, status, exclude_direct_m) VALUES (50, 'Acme Ltd', 'Acme Ltd', "
      "'Acme Ltd', 'Y', Null, Null, 60, Null)";
  const std::string acmeMember =
      "INSERT INTO member (organisation_ref, account_name) VALUES (41, 'Acme Ltd')";
  // Counts only contacts valid now, taking a null date as an open end. The two spaces before
  // main_contact belong to the expected text. The cases answer this count with 1, so the
  // organisation already has a main contact that must lose its flag.
  const std::string mainContacts =
      "SELECT count(*) AS cnt FROM contact WHERE (valid_from IS null OR valid_from < getDate()) "
      "AND (valid_to IS null OR valid_to >= getDate()) AND  main_contact = 'Y' AND "
      "organisation_ref = 501";
  // The same count from the person's side. No case answers it, and the empty MainOrganisation
  // argument then turns into 'Y', so the first main organisation is chosen without being asked
  // for.
  const std::string mainOrganisations =
      "SELECT count(*) AS cnt FROM contact WHERE (valid_from IS null OR valid_from < getDate()) "
      "AND (valid_to IS null OR valid_to >= getDate()) AND main_organisation = 'Y' AND "
      "individual_ref = 9";
  // The display name was passed empty and comes from the person's label_name. The ampersand in the
  // job title goes out unchanged, and the omitted type is Null.
  const std::string contact =
      "INSERT INTO contact (organisation_ref, individual_ref, job_title, display_name, "
      "contact_status, type, valid_from, valid_to, main_contact, main_organisation, "
      "exclude_direct_m, rank) VALUES (501, 9, 'Director of R&D', 'Mr G L Jones', 85, Null, "
      "GetDate(), '31/12/2026', 'Y', 'Y', 'N', 2)";
  // The main organisation is reset first and the main contact second, the reverse of the order in
  // which they are counted.
  const std::vector<std::string> contactResets{
      "UPDATE contact SET main_organisation = null WHERE main_organisation = 'Y' AND "
      "individual_ref = 9",
      "UPDATE contact SET main_contact = null WHERE main_contact= 'Y' AND organisation_ref = 501"};
  // Shared by the accepted and the refused contact, so those two cases differ only in whether the
  // insert gets an identity.
  const Arguments contactArguments{{"organisationRef", 501},
                                   {"individualRef", 9},
                                   {"DisplayName", ""},
                                   {"JobTitle", "Director of R&D"},
                                   {"ContactStatus", 85},
                                   {"ValidFrom", "GETDATE()"},
                                   {"ValidTo", "31/12/2026"},
                                   {"MainContact", "y"},
                                   {"MainOrganisation", ""},
                                   {"ExcludeDirectM", "y"},
                                   {"Rank", Variant(std::int16_t{2})}};
  // Adding that contact: both owners locked, both flags counted and reset, the name read, the
  // insert, then the end of the transaction.
  const auto contactStatements = [&](const char* end) {
    // Both outcomes send the same statements up to the last one. Since the resets run before the
    // insert, only the closing ROLLBACK gives the earlier main contact its flag back when the
    // insert is refused.
    return std::vector<std::string>{"BEGIN TRANSACTION",
                                    lockOf("organisation", "organisation_ref", 501),
                                    lockOf("individual", "individual_ref", 9),
                                    mainContacts,
                                    mainOrganisations,
                                    contactResets[0],
                                    contactResets[1],
                                    "SELECT label_name FROM individual WHERE individual_ref = 9",
                                    identityBatch(contact),
                                    end};
  };
  // Used by both the accepted fax and the refused one; only the second leaves the insert
  // unanswered.
  const Arguments organisationFaxArguments{
      {"TeleType", 25}, {"organisationRef", 501}, {"Number", "496 0501"}, {"Main", "Y"}};
  const Case cases[] = {
      {"a person with the site's known-as template",
       "AddIndividual",
       {{"Title", "Mrs"},
        {"Forenames", "Mary Ann"},
        {"Surname", "O'Brien"},
        {"Gender", ""},
        {"DateOfBirth", "01/02/1980"},
        {"Status", 70},
        {"Overseas", "N"},
        {"ExlcudeDirectMailing", "N"},
        {"IndividualType", 2},
        {"Salutation", "Dear Mary"}},
       {{"SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = 'KnownAs'",
         Table::value("<Forename1>")},
        {kIdentityBatch, Table::value(31, "IDENT")}},
       {"SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = 'KnownAs'",
        "SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = 'Label'",
        "BEGIN TRANSACTION", identityBatch(person), personMember, "COMMIT"},
       Variant(31),
       personMember,
       {{"Gender", "F"}}},
      {"nobody at all, refused",
       "AddIndividual",
       {},
       {},
       {"BEGIN TRANSACTION", identityBatch(nobody), "ROLLBACK"},
       Variant(0),
       nobody},
      {"an organisation named only by its company",
       "AddOrganisation",
       {{"CompanyName", "Acme Ltd"},
        {"OrganisationType", 50},
        {"OrganisationStatus", 60},
        {"Overseas", "Y"},
        {"HeadOffice", "y"}},
       {{kIdentityBatch, Table::value(41, "IDENT")}},
       {"BEGIN TRANSACTION", identityBatch(acme), acmeMember, "COMMIT"},
       Variant(41),
       acmeMember},
      {"a contact taking both flags",
       "AddContact",
       contactArguments,
       {{mainContacts, Table::value(1)},
        {"SELECT label_name FROM individual", Table::value("Mr G L Jones")},
        {kIdentityBatch, Table::value(801, "IDENT")}},
       contactStatements("COMMIT"),
       Variant(801),
       contact,
       {{"MainOrganisation", "Y"}, {"DisplayName", "Mr G L Jones"}}},
      {"a refused contact leaves the flags",
       "AddContact",
       contactArguments,
       {{mainContacts, Table::value(1)},
        {"SELECT label_name FROM individual", Table::value("Mr G L Jones")}},
       contactStatements("ROLLBACK"),
       Variant(0),
       contact,
       {{"MainOrganisation", "Y"}, {"DisplayName", "Mr G L Jones"}}},
      {"a person's main home number",
       "InsertTelephoneNumber",
       {{"TeleType", 20},
        {"individualRef", 7},
        {"STD", " 0113 "},
        {"Number", "496 0142"},
        {"Main", "y"},
        {"ValidFrom", "GETDATE()"},
        {"Comments", "O'Neil's line"}},
       {{kIdentityBatch, Table::value(901, "IDENT")}},
       mainNumberInsert(20, "individual", "individual_ref", 7, kTelephones, personHome, "COMMIT"),
       Variant("901"),
       personHome},
      {"an organisation's main fax",
       "InsertTelephoneNumber",
       organisationFaxArguments,
       {{"SELECT count(lookup_ref)", Table::value(1)},
        {kIdentityBatch, Table::value(902, "IDENT")}},
       mainNumberInsert(25, "organisation", "organisation_ref", 501, kFaxes, organisationFax,
                        "COMMIT"),
       Variant("902"),
       organisationFax},
      // Neither person nor organisation named: the contact's own numbers lose the flag.
      {"a contact's main line",
       "InsertTelephoneNumber",
       {{"TeleType", 23},
        {"Number", "496 0777"},
        {"Extension", "12"},
        {"Main", "Y"},
        {"contactRef", 12}},
       {{kIdentityBatch, Table::value(903, "IDENT")}},
       mainNumberInsert(23, "contact", "contact_ref", 12, kTelephones, contactLine, "COMMIT"),
       Variant("903"),
       contactLine},
      // SQL Server reads date texts itself, so they go as they came.
      {"a number that is not main",
       "InsertTelephoneNumber",
       {{"TeleType", 22},
        {"individualRef", 1},
        {"Number", ""},
        {"ValidFrom", "31/12/2026"},
        {"ValidTo", "not a date"}},
       {{kIdentityBatch, Table::value(904, "IDENT")}},
       {identityBatch(notMain)},
       Variant("904"),
       notMain},
      {"a refused main number undoes the reset",
       "InsertTelephoneNumber",
       organisationFaxArguments,
       {{"SELECT count(lookup_ref)", Table::value(1)}},
       mainNumberInsert(25, "organisation", "organisation_ref", 501, kFaxes, organisationFax,
                        "ROLLBACK"),
       Variant("False"),
       organisationFax},
      {"no Number at all",
       "InsertTelephoneNumber",
       {{"TeleType", 20}, {"Main", "Y"}},
       {},
       {},
       Variant("-1"),
       ""},
      // Owner and type kept as stored: the flag leaves the fax numbers of the stored owner.
      {"a kept fax made main",
       "UpdateTelephoneNumber",
       {{"TelephoneRef", 5010},
        {"TeleType", -1},
        {"individualRef", -1},
        {"organisationRef", -1},
        {"STD", "Blank"},
        {"Number", "Blank"},
        {"Extension", "Blank"},
        {"Main", "y"},
        {"ValidFrom", "Blank"},
        {"ValidTo", ""},
        {"Comments", "Blank"}},
       {{kStoredNumber, Table{{"individual_ref", "organisation_ref", "Contact_Ref", "type"},
                              {{7, Variant::null(), Variant::null(), 24}}}},
        {"SELECT lookup_ref FROM lookup", Table::value(24)}},
       {kStoredNumber + "5010",
        "SELECT lookup_ref FROM lookup WHERE lookup_ref = 24 AND lookup_code like 'FAX%'",
        "BEGIN TRANSACTION", lockOf("individual", "individual_ref", 7),
        telephoneReset(kFaxes, "individual_ref=7"), faxKept, "COMMIT"},
       Variant(),
       faxKept},
      {"a number moved to an organisation as its main one",
       "UpdateTelephoneNumber",
       {{"TelephoneRef", 5001},
        {"TeleType", 21},
        {"organisationRef", 501},
        {"STD", "Blank"},
        {"Number", "Blank"},
        {"Extension", "Blank"},
        {"Main", "Y"},
        {"Comments", "Blank"}},
       {{kStoredNumber, Table{{"individual_ref", "organisation_ref", "Contact_Ref", "type"},
                              {{1, Variant::null(), Variant::null(), 20}}}}},
       {kStoredNumber + "5001",
        "SELECT lookup_ref FROM lookup WHERE lookup_ref = 21 AND lookup_code like 'FAX%'",
        "BEGIN TRANSACTION", lockOf("organisation", "organisation_ref", 501),
        telephoneReset(kTelephones, "organisation_ref=501"), movedToOrganisation, "COMMIT"},
       Variant(),
       movedToOrganisation},
      {"a plain update",
       "UpdateTelephoneNumber",
       {{"TelephoneRef", 5001},
        {"TeleType", 20},
        {"individualRef", 1},
        {"STD", "Blank"},
        {"Number", ""},
        {"Extension", "Blank"},
        {"ValidTo", "GetDate()"},
        {"Comments", "it's; -- fine"}},
       {},
       {plainUpdate},
       Variant(),
       plainUpdate},
  };

  // Each case gets its own backend and its own object, so the recorded statements and LastSql
  // belong to that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBackend db;
    // Set before the object is used, since the connection string in the thread's state is what
    // leads its statements to this backend.
    orvane::frame::state().CurrentConnectionString = db.connectionString();
    // The answers have to be in place before the call, because the method reads them while it
    // runs.
    for (const auto& [prefix, table] : c.answers) db.answer(prefix, table);
    const orvane::ObjectRef a = orvane::create("Orvane.address");
    const auto call = callNamed(a, c.member, c.args);
    EXPECT_EQ(db.statements(), c.statements);
    EXPECT_EQ(call.result, c.result);
    // Only the case without a Number leaves this empty; it sends no statement at all.
    if (!c.lastSql.empty()) {
      EXPECT_EQ(a->get("LastSql").toString(), c.lastSql);
    }
    // Taken by value on purpose: the copy can be overwritten with the expected written-back value
    // while the case table stays as it is.
    for (auto [name, value] : c.args) {
      // A name listed in writtenBack is compared with its new value, any other with the value
      // passed in. This also catches a method that changes an argument it should leave alone.
      for (const auto& [changed, after] : c.writtenBack) {
        if (changed == name) value = after;
      }
      EXPECT_EQ(call[name], value) << name;
    }
  }
}

// Every argument asking to keep its column leaves no assignment; the call fails before any
// statement, reset included, reaches the server.
TEST_F(PeopleStatements, AnUpdateWithNothingToChangeSendsNothing) {
  RecordingBackend db;
  orvane::frame::state().CurrentConnectionString = db.connectionString();
  const orvane::ObjectRef a = orvane::create("Orvane.address");
  // Both spellings leave the main flag out of the update, so neither may start the reset on its
  // own.
  for (const char* main : {"", "Blank"}) {
    const orvane::Error e = orvane::test::failureOf([&] {
      // The keep markers are mixed: -1 for type and owners, "Blank" for texts, and one date empty
      // with the other "Blank". An omitted owner would not do here, since it would be set to Null.
      callNamed(a, "UpdateTelephoneNumber",
                {{"TelephoneRef", 5001},
                 {"TeleType", -1},
                 {"individualRef", -1},
                 {"organisationRef", -1},
                 {"STD", "Blank"},
                 {"Number", "Blank"},
                 {"Extension", "Blank"},
                 {"Main", main},
                 {"ValidFrom", ""},
                 {"ValidTo", "Blank"},
                 {"Comments", "Blank"}});
    });
    EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall) << main;
  }
  // One backend serves both rounds, so this covers both failed calls.
  EXPECT_TRUE(db.statements().empty());
}

}  // namespace
