// The statements the address record methods send to SQL Server, seen through a recording stand-in
// that answers as the sites' databases would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/first_use_state.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/recording_backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::RecordingBackend;
using orvane::test::Table;
namespace frame = orvane::frame;

// SET NOCOUNT ON keeps SQL Server from reporting the insert's row count ahead of the SELECT, so
// the key is the first result. The tests also register answers under this text alone: an answer
// applies to any statement that begins with its text, whatever insert follows.
const char* const kIdentityBatch = "SET NOCOUNT ON\r\n";
// The key column is called IDENT here, which is why the answers for these batches are built with
// the column name "IDENT".
const char* const kIdentitySelect = "\r\nSELECT SCOPE_IDENTITY() as IDENT";

// Each test gets its own backend and its own address object, and then checks three things: the
// statements recorded, the LastSql and LastError properties, and the arguments, which the methods
// rewrite in place.
class AddressStatements : public testing::Test {
 protected:
  void SetUp() override {
    // The object's methods find their database through this thread-wide string, so it has to be
    // set before any of them runs. Setting it again later moves the same object to another
    // backend, as the step test below does for each case.
    frame::state().CurrentConnectionString = db.connectionString();
    a = orvane::create("Orvane.address");
  }
  // With this flag on, a failing method returns 0 or False and describes the failure in LastError.
  // With it off, the same failure leaves the method as an orvane::Error.
  void trap() { frame::state().CurrentSysDebug = true; }
  std::string lastSql() { return a->get("LastSql").toString(); }
  std::string lastError() { return a->get("LastError").toString(); }
  // The statements that write, in order.
  std::vector<std::string> writes() {
    std::vector<std::string> found;
    for (const std::string& sql : db.statements()) {
      // Whatever does not begin with upper-case SELECT counts as a write, so BEGIN TRANSACTION,
      // COMMIT and ROLLBACK are in the list, and so are batches that open with SET NOCOUNT ON.
      if (!sql.starts_with("SELECT")) found.push_back(sql);
    }
    return found;
  }

  // Members are destroyed in reverse order of declaration: the object goes first, then the backend
  // it talks to, and the saved thread state last.
  orvane::test::FirstUseState fresh;
  RecordingBackend db;
  orvane::ObjectRef a;
};

// Covers the cleaning of input on the longest path. Texts are trimmed, empty ones become null, the
// postcode is put in upper case, and an empty Display is built from the first address line, the
// town and the upper-case county: "1 High St", " Leeds " and "west yorks" give "1 High St, Leeds,
// WEST YORKS".
TEST_F(AddressStatements, PersonInsertSendsTheLocationLinkAndMemberStatements) {
  // A CountryRef outranks the Country passed with it: the text found for 44 replaces "England" in
  // the insert and in the caller's argument.
  db.answer("SELECT lookup_full_desc FROM lookup WHERE lookup_ref = 44",
            Table::value("United Kingdom"));
  // The 77 answered here must turn up three times: as location_ref in the link, as both locations
  // of the member, and as the method's result.
  db.answer(kIdentityBatch, Table::value(77, "IDENT"));
  // One member without an invoice location is enough to have the member updated, although
  // IsInvoiceAddress is passed as false; the argument then comes back true. The count of main
  // links has no answer registered, which the insert takes as none, so the empty Main becomes 'Y'.
  db.answer("SELECT count(*) FROM member", Table::value(1));
  auto call = callNamed(a, "InsertIndividualAddress",
                        {{"individualRef", 5},
                         {"Display", ""},
                         {"Differentiator", " Home "},
                         {"Address1", "1 High St"},
                         {"Address2", ""},
                         {"Town", " Leeds "},
                         {"County", "west yorks"},
                         {"Postcode", " ab1 2cd "},
                         {"Country", "England"},
                         {"CountryRef", 44},
                         {"AddressType", 3},
                         {"Region2", Variant(std::int16_t{2})},
                         {"Main", ""},
                         {"EditLink", Variant(std::uint8_t{5})},
                         {"IsInvoiceAddress", false},
                         {"Comments", "O'Neil's side door"}});

  // An edit link of 5 is stored as 1, and the quote in the comment is doubled so that it stays
  // inside its SQL literal.
  const std::string link =
      "INSERT INTO individual_loc (individual_ref, differentiator, type, location_ref, "
      "valid_from, main_location, edit_link, comments) VALUES (5, 'Home', 3, 77, getdate(), 'Y', "
      "1, 'O''Neil''s side door')";
  // The order matters. The country is looked up before the transaction opens, and the owner's row
  // is then locked until COMMIT, so a second insert for the same person has to wait and cannot
  // count main links between this one's count and its link. Old main links are cleared before the
  // new one is written, since clearing them afterwards would clear the new one too.
  const std::vector<std::string> expected{
      "SELECT lookup_full_desc FROM lookup WHERE lookup_ref = 44",
      "BEGIN TRANSACTION",
      "SELECT individual_ref FROM individual WITH (UPDLOCK, HOLDLOCK) WHERE individual_ref = 5",
      std::string(kIdentityBatch) +
          "INSERT INTO LOCATION (display_name, address1, address2, address3, town, county, "
          "postcode, country, country_ref, region1, region2) VALUES ('1 High St, Leeds, WEST "
          "YORKS', '1 High St', null, null, 'Leeds', 'west yorks', 'AB1 2CD', 'United Kingdom', "
          "44, null, 2)" +
          kIdentitySelect,
      "SELECT count(*) FROM individual_loc WHERE main_location = 'Y' and  individual_ref = 5",
      "UPDATE individual_loc SET main_location = NULL WHERE individual_ref = 5",
      link,
      "SELECT count(*) FROM member WHERE individual_ref = 5 AND invoice_location IS NULL",
      "UPDATE member SET receipt_location = 77, invoice_location = 77 WHERE individual_ref = 5",
      "COMMIT"};
  EXPECT_EQ(db.statements(), expected);
  EXPECT_EQ(call.result, Variant(77));
  // LastSql keeps the link insert, not the member update or the COMMIT that were sent after it.
  EXPECT_EQ(lastSql(), link);
  EXPECT_EQ(call["Display"], Variant("1 High St, Leeds, WEST YORKS"));
  EXPECT_EQ(call["Country"], Variant("United Kingdom"));
  // Main comes back as the SQL literal that was put into the statement, quotes included, and not
  // as a bare Y.
  EXPECT_EQ(call["Main"], Variant("'Y'"));
  EXPECT_EQ(call["EditLink"], Variant(std::uint8_t{1}));
  EXPECT_EQ(call["IsInvoiceAddress"], Variant(true));
}

// Unlike the person insert, this method neither trims the differentiator nor reduces the edit link
// to 1: ' O''Brien ' keeps its outer spaces and 5 stays 5. Quotes are still doubled.
TEST_F(AddressStatements, OrganisationLinkKeepsTheDifferentiatorAndEditLinkAsGiven) {
  // The organisation already has a main link and Main is "N", so the new link gets Null and no
  // statement clears the old one.
  db.answer("SELECT count(*) FROM organisation_loc", Table::value(1));
  db.answer(kIdentityBatch, Table::value(31, "IDENT"));
  auto call = callNamed(a, "CreateOrganisationLinkAddress",
                        {{"organisationRef", 9},
                         {"LocationRef", 77},
                         {"AddressType", 2},
                         {"Main", "N"},
                         {"EditLink", Variant(std::uint8_t{5})},
                         {"Differentiator", " O'Brien "}});
  const std::string link =
      "INSERT INTO organisation_loc (organisation_ref, type, location_ref, valid_from, "
      "main_location, differentiator, edit_link) VALUES (9, 2, 77, getdate(), Null, ' O''Brien ', "
      "5)";
  // The member count has no answer here and IsInvoiceAddress is not passed, so no member update
  // comes between that count and the COMMIT.
  const std::vector<std::string> expected{
      "BEGIN TRANSACTION",
      "SELECT organisation_ref FROM organisation WITH (UPDLOCK, HOLDLOCK) WHERE organisation_ref = "
      "9",
      "SELECT count(*) FROM organisation_loc WHERE main_location = 'Y' and  organisation_ref = 9",
      kIdentityBatch + link + kIdentitySelect,
      "SELECT count(*) FROM member WHERE organisation_ref = 9 AND invoice_location IS NULL",
      "COMMIT"};
  EXPECT_EQ(db.statements(), expected);
  // The result is the key of the new link, 31, and not the location's 77, which the caller already
  // had.
  EXPECT_EQ(call.result, Variant(31));
  EXPECT_EQ(call["Main"], Variant("Null"));
  // LastSql holds the bare insert, without the identity lines that were sent around it.
  EXPECT_EQ(lastSql(), link);
}

TEST_F(AddressStatements, PersonUpdateIsOneBatch) {
  // The caller names only the link, 12. The person it belongs to, 5, is read from the link row,
  // and the lock, the clearing of main links and the member update all depend on it.
  db.answer("SELECT individual_ref FROM individual_loc WHERE ind_loc_ref = 12", Table::value(5));
  auto call = callNamed(a, "UpdateIndividualAddress",
                        {{"LocationRef", 77},
                         {"IndLocRef", 12},
                         {"Display", "Home"},
                         {"Address1", " 1 High St "},
                         {"Town", "Leeds"},
                         {"Postcode", "ls1 1aa"},
                         {"AddressType", 3},
                         {"Region1", 4},
                         {"Main", "Y"},
                         {"ValidFrom", "GetDate()"},
                         {"ValidTo", "31/12/2026"},
                         {"IsInvoiceAddress", true}});
  // The clearing of main links stands before the link's own update; the other way round it would
  // wipe the 'Y' just written. "GetDate()" is recognised and goes in as an unquoted function call,
  // whereas "31/12/2026" is quoted as a literal.
  const std::string batch =
      "UPDATE location SET display_name = 'Home', address1 = '1 High St', address2 = null, "
      "address3 = null, town = 'Leeds', county = null, postcode = 'LS1 1AA', country = null, "
      "country_ref = null, region1 = 4, region2 = null WHERE location_ref = 77\r\n"
      "UPDATE individual_loc SET main_location = NULL WHERE individual_ref = 5\r\n"
      "UPDATE individual_loc SET type = 3, differentiator = Null, main_location = 'Y', "
      "valid_from = getdate(), valid_to = '31/12/2026', comments = Null WHERE ind_loc_ref = 12";
  // The member update is joined to the same batch, but LastSql, checked below, ends before it.
  EXPECT_EQ(writes(),
            (std::vector<std::string>{
                "BEGIN TRANSACTION",
                batch + "\r\nUPDATE member SET invoice_location = 77 WHERE individual_ref = 5",
                "COMMIT"}));
  // writes() leaves out SELECT statements, so the lock on the owner's row is checked separately.
  EXPECT_EQ(db.statementsStartingWith("SELECT individual_ref FROM individual "),
            std::vector<std::string>{
                "SELECT individual_ref FROM individual WITH (UPDLOCK, HOLDLOCK) WHERE "
                "individual_ref = 5"});
  EXPECT_EQ(lastSql(), batch);
  EXPECT_EQ(call.result, Variant(77));
  EXPECT_EQ(call["Main"], Variant("'Y'"));
}

// Without a link reference there is no owner to lock or look up, so the location update goes out
// alone, with no transaction and with its trailing line break, and IsInvoiceAddress has no effect.
// Display falls back to "Unit 4", as there is no town or county to add.
TEST_F(AddressStatements, UpdateOfALocationAloneTouchesNoLinkAndNoMember) {
  auto call = callNamed(
      a, "UpdateOrganisationAddress",
      {{"LocationRef", 77}, {"Address1", "Unit 4"}, {"Main", "N"}, {"IsInvoiceAddress", true}});
  EXPECT_EQ(db.statements(),
            std::vector<std::string>{
                "UPDATE location SET display_name = 'Unit 4', address1 = 'Unit 4', address2 = "
                "null, address3 = null, town = null, county = null, postcode = null, country = "
                "null, country_ref = null, region1 = null, region2 = null WHERE location_ref = "
                "77\r\n"});
  // With no link to write, "N" comes back as 'N'; the contact update below, which does write one,
  // turns it into Null.
  EXPECT_EQ(call["Main"], Variant("'N'"));
}

TEST_F(AddressStatements, ContactUpdateFindsItsLocationFromTheLinkAndReportsSuccess) {
  // The contact and the location are two separate reads of the same link row, so each needs its
  // own answer.
  db.answer("SELECT contact_ref FROM contact_loc WHERE cont_loc_ref = 4", Table::value(8));
  db.answer("SELECT location_ref FROM contact_loc WHERE cont_loc_ref = 4", Table::value(77));
  trap();
  auto call = callNamed(a, "UpdateContactAddress",
                        {{"ContLocRef", 4}, {"Address1", "Unit 4"}, {"Main", "N"}});
  // Stops the test here if nothing was written, because the next check reads the first element. A
  // single write also shows that this update opens no transaction.
  ASSERT_EQ(writes().size(), 1u);
  EXPECT_TRUE(writes()[0].ends_with(
      "WHERE location_ref = 77\r\nUPDATE contact_loc SET differentiator = Null, main_location = "
      "Null, comments = Null WHERE cont_loc_ref = 4"))
      << writes()[0];
  EXPECT_EQ(call.result, Variant(77));
  EXPECT_EQ(call["Main"], Variant("Null"));
  // A call that succeeds leaves number 0 and an empty description in the "number: description"
  // form of LastError.
  EXPECT_EQ(lastError(), "0: ");
}

// No answer is registered, so the search for link 4 finds no row, and reading its location fails
// with ADO's error 3021. That happens before any update is sent, and LastSql still shows the
// search that came back empty.
TEST_F(AddressStatements, ContactUpdateOfAnUnknownLinkFailsBeforeWriting) {
  trap();
  auto call = callNamed(a, "UpdateContactAddress", {{"ContLocRef", 4}, {"Address1", "Unit 4"}});
  EXPECT_EQ(call.result, Variant(0));
  EXPECT_EQ(lastError(),
            "3021: Either BOF or EOF is True, or the current record has been deleted. Requested "
            "operation requires a current record.");
  EXPECT_EQ(lastSql(), "SELECT location_ref FROM contact_loc WHERE cont_loc_ref = 4");
  EXPECT_TRUE(writes().empty());

  // The same call with the flag off has to throw instead of returning 0.
  frame::state().CurrentSysDebug = false;
  Variant link(4);
  std::vector<Variant*> args{&link};
  EXPECT_THROW(a->invoke("UpdateContactAddress", args), orvane::Error);
}

// A reference of 0 means that no link of that kind was given and is skipped. The second argument
// is the organisation link, so 12 gives a single update; the row stays and only gets an end date.
TEST_F(AddressStatements, InvalidateEndsOnlyTheLinksGiven) {
  Variant none(0), twelve(12);
  std::vector<Variant*> args{&none, &twelve};
  EXPECT_TRUE(a->invoke("InvalidateLocation", args).isEmpty());
  EXPECT_EQ(db.statements(),
            std::vector<std::string>{
                "UPDATE organisation_loc SET valid_to = getdate() WHERE org_loc_ref = 12"});
}

// NewOwnerRef is the key of a link row, not of a person: 3 is compared with ind_loc_ref. The link
// is counted first, so that an unknown one cannot leave the location with no editor. Editing is
// then taken away in all three link tables before it is given to one, since the clearing of
// individual_loc would otherwise undo the grant.
TEST_F(AddressStatements, ChangeOwnerTakesEditingFromEveryLinkThenGivesItToOne) {
  db.answer("SELECT count(*) FROM individual_loc WHERE ind_loc_ref = 3", Table::value(1));
  auto call = callNamed(a, "ChangeLocationOwner",
                        {{"LocationRef", 77}, {"NewOwnerRef", 3}, {"EntityType", "individual"}});
  const std::vector<std::string> expected{
      "SELECT count(*) FROM individual_loc WHERE ind_loc_ref = 3",
      "UPDATE contact_loc SET edit_link = 0 WHERE location_ref = 77",
      "UPDATE organisation_loc SET edit_link = 0 WHERE location_ref = 77",
      "UPDATE individual_loc SET edit_link = 0 WHERE location_ref = 77",
      "UPDATE individual_loc SET edit_link = 1 WHERE ind_loc_ref = 3"};
  EXPECT_EQ(db.statements(), expected);
  EXPECT_EQ(call.result, Variant(true));
  EXPECT_EQ(lastSql(), expected.back());
}

// An unknown or empty kind is turned down before any statement is sent. "Org" is accepted for an
// organisation, but the count of its link has no answer, so the method stops after that one read.
TEST_F(AddressStatements, ChangeOwnerWritesNothingForAnUnknownKindOrLink) {
  a->put("LastSql", "earlier");
  for (const char* kind : {"X", ""}) {
    auto call = callNamed(a, "ChangeLocationOwner",
                          {{"LocationRef", 77}, {"NewOwnerRef", 3}, {"EntityType", kind}});
    EXPECT_EQ(call.result, Variant(false)) << kind;
  }
  EXPECT_TRUE(db.statements().empty());
  auto call = callNamed(a, "ChangeLocationOwner",
                        {{"LocationRef", 77}, {"NewOwnerRef", 3}, {"EntityType", "Org"}});
  EXPECT_EQ(call.result, Variant(false));
  EXPECT_EQ(db.statements(), std::vector<std::string>{
                                 "SELECT count(*) FROM organisation_loc WHERE org_loc_ref = 3"});
  // The earlier text is gone and the count is not recorded in its place: LastSql is empty when
  // nothing was updated.
  EXPECT_EQ(lastSql(), "");
}

// "C" stands for a contact. The contact_loc update goes through, the organisation_loc one is
// refused, and the individual_loc one must not be sent after that. LastSql names the refused
// update, which tells the reader where it stopped.
TEST_F(AddressStatements, TrappedChangeOwnerReportsTheUpdateThatFailed) {
  db.answer("SELECT count(*) FROM contact_loc", Table::value(1));
  db.fail("UPDATE organisation_loc SET edit_link = 0",
          orvane::Error(orvane::err::StatementRejected, "refused", "Mock"));
  trap();
  auto call = callNamed(a, "ChangeLocationOwner",
                        {{"LocationRef", 77}, {"NewOwnerRef", 3}, {"EntityType", "C"}});
  EXPECT_EQ(call.result, Variant(false));
  EXPECT_EQ(lastError(), "-2147217900: refused");
  EXPECT_EQ(lastSql(), "UPDATE organisation_loc SET edit_link = 0 WHERE location_ref = 77");
  EXPECT_TRUE(db.statementsStartingWith("UPDATE individual_loc").empty());
}

// The insert reports its failures in a form of its own, with the description, the source and the
// step reached, separated by <br>. Each case makes one statement fail by its opening words and
// expects the number of the step that sends it: 1 for the country lookup, 3 for the count of main
// links, 4 for the link, 5 for the member.
TEST_F(AddressStatements, TrappedPersonInsertTellsHowFarItGot) {
  struct Case {
    const char* failing;
    int result;
    const char* step;
  };
  const Case cases[] = {
      {"SELECT lookup_full_desc", 0, "1"},
      {"SELECT count(*) FROM individual_loc", 0, "3"},
      {"INSERT INTO individual_loc", 0, "4"},
      // The location rolls back with the failure, so there is no key to give.
      {"UPDATE member", 0, "5"},
  };
  for (const Case& c : cases) {
    // A new backend for each case keeps the failure registered in one from reaching the next. The
    // name hides the fixture's member, which this loop does not use.
    RecordingBackend fresh;
    frame::state().CurrentConnectionString = fresh.connectionString();
    // Without a key for the location the insert would stop early, and the link and member steps
    // would not be reached.
    fresh.answer(kIdentityBatch, Table::value(77, "IDENT"));
    fresh.fail(c.failing, orvane::Error(orvane::err::StatementRejected, "refused", "Mock"));
    // Has to be set again in every round, because the second half of the round switches it off.
    trap();
    auto call = callNamed(a, "InsertIndividualAddress",
                          {{"individualRef", 5},
                           {"Address1", "1 High St"},
                           {"CountryRef", 44},
                           {"IsInvoiceAddress", true}});
    EXPECT_EQ(call.result, Variant(c.result)) << c.failing;
    EXPECT_EQ(lastError(),
              std::string("Description: refused<br>Source: Mock<br>Step: ") + c.step + " of 6");

    frame::state().CurrentSysDebug = false;
    EXPECT_THROW(callNamed(a, "InsertIndividualAddress",
                           {{"individualRef", 5}, {"CountryRef", 44}, {"IsInvoiceAddress", true}}),
                 orvane::Error)
        << c.failing;
  }
}

// The identity batch has no answer, so there is no key to link to. The method rolls back and
// returns 0 without throwing, even though the test has not switched trapping on.
TEST_F(AddressStatements, InsertStopsWhenTheLocationHasNoKey) {
  auto call = callNamed(a, "InsertOrganisationAddress",
                        {{"organisationRef", 9}, {"Address1", "Unit 4"}, {"Main", "Y"}});
  EXPECT_EQ(call.result, Variant(0));
  ASSERT_EQ(db.statements().size(), 4u);
  EXPECT_EQ(db.statements()[0], "BEGIN TRANSACTION");
  EXPECT_TRUE(db.statements()[2].starts_with(std::string(kIdentityBatch) + "INSERT INTO LOCATION"));
  EXPECT_EQ(db.statements()[3], "ROLLBACK");
  // Main is still the caller's bare Y, so the method stopped before it turned the argument into a
  // SQL literal.
  EXPECT_EQ(call["Main"], Variant("Y"));
}

// The amendment counts the owner's main links in its own spelling before the insert it calls
// counts them in the insert's; traces of the sites show both.
TEST_F(AddressStatements, AmendmentAndTheInsertItCallsEachCountMainLinksInTheirOwnSpelling) {
  db.answer(kIdentityBatch, Table::value(77, "IDENT"));
  // A link reference of 0 asks for a new address, which sends the amendment to the organisation
  // insert.
  auto call = callNamed(a, "AmmendLocation",
                        {{"sfEntityType", "organisation"},
                         {"sfSysRef", 9},
                         {"sfEntLocRef", 0},
                         {"sfAddress1", "Unit 4"},
                         {"sfMain", ""}});
  // The texts differ only in "AND" against "and" followed by two spaces. The comparison is exact,
  // so tidying either spelling fails this test.
  EXPECT_EQ(db.statementsStartingWith("SELECT count(*) FROM organisation_loc"),
            (std::vector<std::string>{
                "SELECT count(*) FROM organisation_loc WHERE main_location = 'Y' AND "
                "organisation_ref = 9",
                "SELECT count(*) FROM organisation_loc WHERE main_location = 'Y' and  "
                "organisation_ref = 9"}));
  EXPECT_EQ(call["sfMain"], Variant("'Y'"));
}

// The validator text is a list of entries separated by |, each a field name with an optional label
// after a comma. Without a label the field name itself is used, as for POSTCODE. Names match in
// any case ("cref"), while unknown names and empty entries are passed over. Each message begins
// with its own |, and the result is -1 if there is at least one.
TEST_F(AddressStatements, AmendmentValidationListsEveryMissingFieldAndWritesNothing) {
  // With this setting at "1" the display name counts as a field that users fill in, so leaving it
  // out is reported.
  db.answer("SELECT setting FROM web_config WHERE global_config = 'globalDisplayAsReadOnly'",
            Table::value("1"));
  struct Case {
    const char* validator;
    int result;
    const char* messages;
  };
  const Case cases[] = {
      {"ADD1,Address line 1|TOWN,Town", -1,
       "|Address line 1 is a mandatory field.|Town is a mandatory field."},
      {"POSTCODE", -1, "|POSTCODE is a mandatory field."},
      {"cref,Country|DisplayName,Name", -1,
       "|Country is a mandatory field.|Name is a mandatory field."},
      {"ADD2,Line 2|NOSUCH,Whatever||", 0, "untouched"},
      {"", 0, "untouched"},
  };
  for (const Case& c : cases) {
    // Validation that passes does not touch LastError, so the marker shows whether a message was
    // written and has to be put back for each case.
    a->put("LastError", "untouched");
    auto call = callNamed(a, "AmmendLocation",
                          {{"sfEntityType", "INDIVIDUAL"},
                           {"sfSysRef", 5},
                           {"sfAddress2", "Leeds Road"},
                           {"sfValidator", c.validator},
                           {"sfCheckOnly", true}});
    EXPECT_EQ(call.result, Variant(c.result)) << c.validator;
    EXPECT_EQ(lastError(), c.messages) << c.validator;
  }
  // Reading the setting is the only traffic allowed, even for the cases that pass, because
  // sfCheckOnly ends the call after validation.
  for (const std::string& sql : db.statements()) {
    EXPECT_TRUE(sql.starts_with("SELECT setting FROM web_config")) << sql;
  }
}

// The setting has no answer here, so the display name is not the user's to enter: its validator
// entry is ignored, and the "Home" that was passed is blanked in the caller's argument.
TEST_F(AddressStatements, DisplayNameIsOnlyMandatoryWhereTheSiteHasItEntered) {
  a->put("LastError", "untouched");
  auto call = callNamed(a, "AmmendLocation",
                        {{"sfEntityType", "INDIVIDUAL"},
                         {"sfSysRef", 5},
                         {"sfDisplayName", "Home"},
                         {"sfValidator", "DISPLAYNAME,Name"},
                         {"sfCheckOnly", true}});
  EXPECT_EQ(call.result, Variant(0));
  EXPECT_EQ(lastError(), "untouched");
  EXPECT_EQ(call["sfDisplayName"], Variant(""));
}

}  // namespace
