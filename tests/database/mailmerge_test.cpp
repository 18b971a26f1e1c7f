// Merge-field lists, recipients and merged e-mail text on every backend.
#include "orvane/mailmerge.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/variant_print.hpp"
#include "frame/thread_state.hpp"

namespace {

using orvane::Optional;
using orvane::Variant;
using orvane::general::SqlLiteral;
using orvane::test::failureOf;
namespace frame = orvane::frame;

// The description half of the text expected in LastError when a key is added twice; the test puts
// "457: " in front of it.
const std::string kDuplicate = "This key is already associated with an element of this collection";

// Compared whole with LastSql, so its spacing counts, the blank before the first comma included.
// The ORDER BY is what puts a group's options in description order.
std::string fieldsStatement(int group) {
  return "SELECT m.merge_field , m.merge_description FROM web_mailmerge m JOIN "
         "web_mailmerge_permission p ON p.web_mailmerge_ref = m.web_mailmerge_ref AND "
         "web_mailmerge_group_ref = " +
         std::to_string(group) + " ORDER BY m.merge_description";
}

// Rows go in through the helpers and the tests then work on one MailMerge object, so its lists and
// flags carry over from call to call within a test. The helpers take their arguments by value and
// hand the merge object named copies, which keeps anything written back away from the caller
// unless it is returned.
class MailMergeTest : public orvane::test::DatabaseTest {
 protected:
  // The flag that trap() raises lives in the frame state, not in this fixture. Left on, it could
  // make a later test find its failures trapped where it expects them to be raised.
  void TearDown() override {
    frame::state().CurrentSysDebug = false;
    DatabaseTest::TearDown();
  }

  // A merge field permitted for each of the groups.
  void field(int ref, const std::string& name, const std::string& description,
             const std::string& sql, std::initializer_list<int> groups) {
    // SqlLiteral quotes the merge statement as a text value, so a statement with quotes of its
    // own, such as SELECT 'first', can be stored.
    exec(
        "INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) "
        "VALUES (" +
        std::to_string(ref) + ", " + SqlLiteral(name) + ", " + SqlLiteral(description) + ", " +
        SqlLiteral(sql) + ")");
    // One permission row per group: {5, 6} puts the field in both groups' lists. Naming a group
    // twice would return the field twice from the join.
    for (int group : groups) {
      exec(
          "INSERT INTO web_mailmerge_permission (web_mailmerge_ref, web_mailmerge_group_ref) "
          "VALUES (" +
          std::to_string(ref) + ", " + std::to_string(group) + ")");
    }
  }
  void email(int ref, const std::string& individual, const std::string& organisation,
             const std::string& address) {
    exec(
        "INSERT INTO email (email_ref, individual_ref, organisation_ref, email_address, type) "
        "VALUES (" +
        std::to_string(ref) + ", " + individual + ", " + organisation + ", " + address + ", 30)");
  }

  // Unless clear is true the fields are added to those already held, so a second load of the same
  // group meets its own keys.
  void load(std::int32_t group, bool clear = false, std::string connection = "") {
    merge.GetMergeFields(group, clear, connection);
  }
  std::string options() { return merge.ReturnMergeOptionsList(); }
  std::string addresses(std::string refs) {
    std::string connection;
    return merge.GetEmailAddresses(refs, connection);
  }
  // The merged text, with the body as it was written back.
  std::pair<std::string, std::string> merged(std::string body, std::int32_t emailRef,
                                             std::int32_t group,
                                             Optional<bool> whenValueMissing = {}) {
    std::string connection;
    // The body is both input and output here: fields are replaced in it even when the returned
    // text is empty. It is therefore read only after the call.
    std::string result = merge.BuildEmailText(body, emailRef, group, whenValueMissing, connection);
    return {result, body};
  }
  // From here on a failing call returns instead of throwing, and leaves "number: description" in
  // LastError and a statement in LastSql. Tests that want both behaviours check the thrown failure
  // first.
  void trap() { frame::state().CurrentSysDebug = true; }

  orvane::MailMerge merge;
};

// The web_text row for [Name] replaces the description from the table, and its markup reaches the
// option unescaped. [Title] and [Town] have no such row and show their own descriptions, while
// [Fee] belongs to group 6 alone and stays out.
TEST_P(MailMergeTest, AGroupsFieldsBecomeOptionsInDescriptionOrder) {
  field(1, "[Town]", "Town", "", {5});
  field(2, "[Title]", "Courtesy title", "", {5, 6});
  field(3, "[Fee]", "Annual fee", "", {6});
  field(4, "[Name]", "Name", "", {5});
  exec(
      "INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
      "('MailMerge', '[Name]', 0, 'Full <b>name</b>')");
  EXPECT_EQ(options(), "");
  load(5);
  EXPECT_EQ(options(),
            "<option value=\"[Title]\">Courtesy title</option>"
            "<option value=\"[Name]\">Full <b>name</b></option>"
            "<option value=\"[Town]\">Town</option>");
  // A group without fields adds nothing.
  load(9);
  // Still the one row inserted above: looking up labels for [Title] and [Town], which have none,
  // did not create any.
  EXPECT_EQ(count("web_text"), 1);
}

// Title sorts before Town, so the second load stops at [Title] with 457. Nothing is added or lost
// by the failure, thrown or trapped, and a load with clear set empties the list first and so
// succeeds.
TEST_P(MailMergeTest, LoadingAgainWithoutClearingFailsAtTheFirstField) {
  field(1, "[Town]", "Town", "", {5});
  field(2, "[Title]", "Title", "", {5});
  load(5);
  const std::string loaded = options();
  EXPECT_EQ(failureOf([&] { load(5); }).number, 457);
  EXPECT_EQ(options(), loaded);

  trap();
  load(5);
  EXPECT_EQ(merge.LastError, "457: " + kDuplicate);
  // The duplicate comes up while the rows of this statement are being added, so it is the
  // statement reported.
  EXPECT_EQ(merge.LastSql, fieldsStatement(5));
  EXPECT_EQ(options(), loaded);

  load(5, true);
  EXPECT_EQ(options(), loaded);
}

TEST_P(MailMergeTest, AFrozenListIsLeftAloneUntilClearedOnPurpose) {
  field(1, "[Town]", "Town", "", {5});
  field(2, "[Fee]", "Fee", "", {7});
  load(5);
  // With this flag false a load without clear does nothing at all. A load with clear set goes
  // ahead regardless and turns the flag back to true, as the end of the test checks.
  merge.clearMergeObj = false;
  // Nothing runs: not even the connection string is taken.
  load(7, false, "sqlite:/nonexistent/folder/none.db");
  // Had the call got as far as taking its connection string, the nonexistent path would stand
  // here.
  EXPECT_EQ(frame::state().CurrentConnectionString, connectionString());
  EXPECT_EQ(options(), "<option value=\"[Town]\">Town</option>");

  load(7, true);
  EXPECT_TRUE(merge.clearMergeObj);
  EXPECT_EQ(options(), "<option value=\"[Fee]\">Fee</option>");
}

// Both fields have the key [Name]. The option list takes "A name", then fails at "B name" with 457
// and keeps what it has. The merge gathers its statements separately and lets the first one stand,
// so [Name] becomes "first" with no failure.
TEST_P(MailMergeTest, AFieldPermittedTwiceFailsTheListButNotTheMerge) {
  // The stored statements select from member, with [/MEM] replaced by the recipient's member
  // number, here 50. Without this row they would find no value.
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (50, 7)");
  email(1, "7", "NULL", "'ann@example.com'");
  field(1, "[Name]", "A name", "SELECT 'first' FROM member WHERE member_ref = [/MEM]", {5});
  field(2, "[Name]", "B name", "SELECT 'second' FROM member WHERE member_ref = [/MEM]", {5});
  EXPECT_EQ(failureOf([&] { load(5); }).number, 457);
  EXPECT_EQ(options(), "<option value=\"[Name]\">A name</option>");
  EXPECT_EQ(merged("[Name]", 1, 5).first, "first");
}

// Keys are compared exactly, so [Surname] and [surname] are two entries, and options follow the
// order of adding rather than the alphabet. The refused duplicate neither replaces the first
// description nor stops later additions.
TEST_P(MailMergeTest, FieldsAddedByHandKeepTheirOrderAndExactKeys) {
  Variant description("Surname"), key("[Surname]");
  merge.addMergeField(description, key);
  Variant other("Other"), lowered("[surname]");
  merge.addMergeField(other, lowered);
  Variant again("Again");
  EXPECT_EQ(failureOf([&] { merge.addMergeField(again, key); }).number, 457);
  Variant first("First name"), forename("[Forename]");
  merge.addMergeField(first, forename);
  EXPECT_EQ(options(),
            "<option value=\"[Surname]\">Surname</option>"
            "<option value=\"[surname]\">Other</option>"
            "<option value=\"[Forename]\">First name</option>");
  // Clearing forgets the keys as well as the options, which is why [Surname] can be added again
  // below without a 457.
  merge.ClearMergeList();
  EXPECT_EQ(options(), "");
  merge.addMergeField(description, key);
  EXPECT_EQ(options(), "<option value=\"[Surname]\">Surname</option>");
}

TEST_P(MailMergeTest, RecipientsShowWhatTheirRecordHolds) {
  exec("INSERT INTO individual (individual_ref, forenames, surname) VALUES (7, 'Bob', 'Young')");
  exec("INSERT INTO individual (individual_ref, forenames, surname) VALUES (8, 'Ann', 'Abbott')");
  exec("INSERT INTO organisation (organisation_ref, company_name) VALUES (20, 'Brook Ltd')");
  exec("INSERT INTO organisation (organisation_ref, company_name) VALUES (21, 'Mercer & Sons')");
  email(1, "7", "20", "'bob@brook.example'");
  email(2, "NULL", "21", "'info@mercer.example'");
  email(3, "8", "NULL", "'ann\"@example.com'");
  email(4, "7", "NULL", "NULL");
  Variant description("Town"), key("[Town]");
  merge.addMergeField(description, key);

  // Blanks around a ref are accepted and 99, which has no record, is passed over. The options do
  // not follow the order of the refs: 1, 2, 3 come back as 3, 2, 1. Names and addresses are
  // escaped, so & becomes &amp; and a double quote becomes &quot;.
  EXPECT_EQ(addresses("1,2, 3 ,99"),
            "<option>Ann Abbott (ann&quot;@example.com)</option>"
            "<option>Mercer &amp; Sons (info@mercer.example)</option>"
            "<option>Brook Ltd Bob Young (bob@brook.example)</option>");
  // Listing recipients also empties the merge-field list, so the field added just before is gone.
  EXPECT_EQ(options(), "");

  merge.addMergeField(description, key);
  // Emptied first so that the message checked below can only come from the next call, which
  // returns no options but still clears the field list.
  merge.LastError = "";
  EXPECT_EQ(addresses("1"), "");
  EXPECT_EQ(merge.LastError, "No email refs entered");
  EXPECT_EQ(options(), "");

  // A record without an address fails the list at its row.
  EXPECT_EQ(failureOf([&] { addresses("4,2"); }).number, 94);
  trap();
  // The option finished before the failing row is still returned: record 2 comes first, then
  // record 4 raises 94 on its Null address.
  EXPECT_EQ(addresses("2,4"), "<option>Mercer &amp; Sons (info@mercer.example)</option>");
  EXPECT_EQ(merge.LastError, "94: Invalid use of Null");
  EXPECT_NE(merge.LastSql.find("WHERE e.email_ref IN (2,4)"), std::string::npos) << merge.LastSql;
}

TEST_P(MailMergeTest, RecordLookUps) {
  email(1, "7", "NULL", "'ann@example.com'");
  email(2, "NULL", "20", "'info@example.info'");
  email(3, "8", "NULL", "NULL");
  // A record without an individual and a ref without a record both give 0, and a Null address
  // gives empty text. Record 2 has an address but no individual, and empty text is expected for it
  // too.
  const struct {
    std::int32_t emailRef;
    std::int32_t individual;
    const char* address;
  } cases[] = {{1, 7, "ann@example.com"}, {2, 0, ""}, {3, 8, ""}, {99, 0, ""}};
  for (const auto& c : cases) {
    std::int32_t ref = c.emailRef;
    EXPECT_EQ(merge.GetIndividualRef(ref), c.individual) << c.emailRef;
    EXPECT_EQ(merge.GetEmailAddress(ref), c.address) << c.emailRef;
  }
}

TEST_P(MailMergeTest, MergedTextForEachKindOfRecipientAndValue) {
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (50, 7)");
  exec("INSERT INTO member (member_ref, organisation_ref) VALUES (60, 20)");
  email(1, "7", "20", "'ann@example.com'");
  email(2, "NULL", "20", "'info@example.com'");
  field(1, "[Member]", "Member", "SELECT member_ref FROM member WHERE member_ref = [/MEM]", {5});
  // No member has the number -1, so this field has no value whoever the recipient is.
  field(2, "[None]", "None", "SELECT account_name FROM member WHERE member_ref = -1", {5});
  // The statement does return a row here, but the text False counts as a missing value just as no
  // row does.
  field(3, "[Falsy]", "Falsy", "SELECT 'False' FROM member WHERE member_ref = [/MEM]", {5});
  const Optional<bool> omitted, yes(true), no(false);
  // Leaving whenValueMissing out acts like true: one missing value empties the result, though the
  // body still gets its replacements. For "[None] x" the result is "" and the body " x"; with
  // false both are " x". Email 1 has an individual as well as an organisation, and the
  // individual's member, 50, is used.
  const struct {
    const char* body;
    std::int32_t emailRef;
    Optional<bool> whenValueMissing;
    const char* result;
    const char* written;
  } cases[] = {
      {"No fields here", 1, omitted, "No fields here", "No fields here"},
      {"#[Member], #[Member] and #[Member]", 1, omitted, "#50, #50 and #50", "#50, #50 and #50"},
      {"#[Member]", 2, omitted, "#60", "#60"},  // no individual: the organisation's member
      {"#[Member].", 99, omitted, "", "#."},    // no record: member 0, which has no row
      {"[None] x", 1, omitted, "", " x"},
      {"[None] x", 1, yes, "", " x"},
      {"[None] x", 1, no, " x", " x"},
      {"[Falsy] x", 1, yes, "", " x"},
      {"[Falsy] x", 1, no, " x", " x"},
      {"[member] [MEMBER]", 1, omitted, "[member] [MEMBER]", "[member] [MEMBER]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // A new object for each case, so no statements or flags are left over from the case before.
    orvane::MailMerge fresh;
    std::string body = c.body, connection;
    std::int32_t emailRef = c.emailRef, group = 5;
    Optional<bool> whenValueMissing = c.whenValueMissing;
    EXPECT_EQ(fresh.BuildEmailText(body, emailRef, group, whenValueMissing, connection), c.result);
    EXPECT_EQ(body, c.written);
  }
}

// A merge runs the same statements for recipient after recipient with other numbers in them: each
// recipient gets its own values, a missing or empty one included, never those of the one before.
TEST_P(MailMergeTest, RecipientsInTurnEachGetTheirOwnValues) {
  exec("INSERT INTO individual (individual_ref, forenames, surname) VALUES (7, 'Ann', 'Abbott')");
  exec("INSERT INTO individual (individual_ref, forenames, surname) VALUES (8, 'Bob', NULL)");
  exec("INSERT INTO individual (individual_ref, forenames, surname) VALUES (9, '', 'Cole')");
  // Member numbers are ten times the individual's and email refs equal it, so 7 leads to member 70
  // and a value from the wrong recipient is easy to spot.
  for (int n : {7, 8, 9}) {
    exec("INSERT INTO member (member_ref, individual_ref) VALUES (" + std::to_string(n * 10) +
         ", " + std::to_string(n) + ")");
    email(n, std::to_string(n), "NULL", "'p" + std::to_string(n) + "@example.com'");
  }
  const std::string person =
      " FROM member m JOIN individual i ON i.individual_ref = "
      "m.individual_ref WHERE m.member_ref = [/MEM]";
  field(1, "[Forenames]", "F", "SELECT i.forenames" + person, {5});
  field(2, "[Surname]", "S", "SELECT i.surname" + person, {5});
  field(3, "[MemberNo]", "M", "SELECT m.member_ref FROM member m WHERE m.member_ref = [/MEM]", {5});
  // Null and empty text both count as missing. For 8, "Bob", a blank, no surname and " #80" make
  // "Bob  #80" with two blanks; 99 has no member, which leaves only "  #". Recipient 7 comes round
  // again last, to show that nothing of 99 remains.
  const struct {
    std::int32_t emailRef;
    const char* suppressed;  // the result when a missing value suppresses the text
    const char* kept;        // the result when it does not
  } cases[] = {
      {7, "Ann Abbott #70", "Ann Abbott #70"},
      {8, "", "Bob  #80"},
      {9, "", " Cole #90"},
      {99, "", "  #"},
      {7, "Ann Abbott #70", "Ann Abbott #70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emailRef);
    // Both calls use the fixture's one merge object, so anything it kept from an earlier recipient
    // would show up here.
    EXPECT_EQ(merged("[Forenames] [Surname] #[MemberNo]", c.emailRef, 5).first, c.suppressed);
    EXPECT_EQ(merged("[Forenames] [Surname] #[MemberNo]", c.emailRef, 5, false).first, c.kept);
  }
}

TEST_P(MailMergeTest, AFailingMergeStatementEndsTheMerge) {
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (50, 7)");
  email(1, "7", "NULL", "'ann@example.com'");
  field(1, "[Name]", "A", "SELECT 'Ann' FROM member WHERE member_ref = [/MEM]", {5});
  field(2, "[Bad]", "B", "SELECT nonsense FROM nowhere WHERE x = [/MEM]", {5});
  EXPECT_EQ(failureOf([&] { merged("[Name] [Bad]", 1, 5); }).number, -2147217900);

  trap();
  // [Name] was already replaced when [Bad] failed, so the body keeps "Ann" while the result is
  // empty.
  const auto [result, body] = merged("[Name] [Bad]", 1, 5);
  EXPECT_EQ(result, "");
  EXPECT_EQ(body, "Ann [Bad]");
  EXPECT_TRUE(merge.LastError.starts_with("-2147217900: ")) << merge.LastError;
  // LastSql holds the look-up that turned individual 7 into a member number, not the field
  // statement that failed.
  EXPECT_EQ(merge.LastSql, "SELECT member_ref FROM member WHERE individual_ref = 7");
}

TEST_P(MailMergeTest, ATrappedFailureToLoadMergeStatementsLeavesTheMergeToCarryOn) {
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (50, 7)");
  email(1, "7", "NULL", "'ann@example.com'");
  field(1, "[Name]", "A", "SELECT 'Ann' FROM member WHERE member_ref = [/MEM]", {5});
  // Written out because field() quotes its statement as text and so cannot store a Null one.
  exec(
      "INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) "
      "VALUES (2, '[Town]', 'B', NULL)");
  exec(
      "INSERT INTO web_mailmerge_permission (web_mailmerge_ref, web_mailmerge_group_ref) VALUES "
      "(2, 5)");
  trap();
  // [Name] was loaded before the Null statement of [Town] raised 94, so it is merged. [Town] has
  // no statement and stays in the text as it is; it does not count as a missing value, which would
  // have emptied the result.
  EXPECT_EQ(merged("[Name] of [Town]", 1, 5).first, "Ann of [Town]");
  EXPECT_EQ(merge.LastError, "94: Invalid use of Null");
  EXPECT_NE(merge.LastSql.find("m.merge_sql FROM web_mailmerge"), std::string::npos)
      << merge.LastSql;
}

TEST_P(MailMergeTest, StatementsGivenByHandServeWhileTheListIsFrozen) {
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (50, 7)");
  email(1, "7", "NULL", "'ann@example.com'");
  field(1, "[Name]", "A", "SELECT 'stored' FROM member WHERE member_ref = [/MEM]", {5});
  // The concatenation operator comes from the dialect so that the same statement runs on each
  // backend.
  Variant sql("SELECT 'by hand ' " + std::string(dialect().concat()) +
              " member_ref FROM member WHERE member_ref = [/MEM]"),
      key("[Name]");
  merge.addSqlField(sql, key);
  EXPECT_EQ(failureOf([&] { merge.addSqlField(sql, key); }).number, 457);
  // The statement given by hand is used, although a stored one with the same key is permitted for
  // group 5.
  EXPECT_EQ(merged("[Name]", 1, 5).first, "by hand 50");
  merge.ClearSqlList();
  // With the flag false the merge does not fetch stored statements, and the list has just been
  // emptied, so [Name] stays unmerged. Setting it to true lets the stored statement in again.
  merge.clearSqlMergeObj = false;
  EXPECT_EQ(merged("[Name]", 1, 5).first, "[Name]");
  merge.clearSqlMergeObj = true;
  EXPECT_EQ(merged("[Name]", 1, 5).first, "stored");
}

TEST_P(MailMergeTest, EveryStoredMergeStatementOfTheSampleRunsOnThisServer) {
  loadSample();
  // The person has no organisation value, which shows as the empty place between two bars. The
  // final false is needed for that: by default this one gap would empty the whole text.
  const auto [result, body] = merged(
      "[Title]|[Forenames]|[Surname]|[KnownAs]|[Salutation]|[MemberNo]|[AccountName]|"
      "[Organisation]|[Town]|[InvoicePostcode]",
      6001, 1, false);
  EXPECT_EQ(result,
            "Mrs|Margaret Ann|Whitfield|Margaret|Mrs Whitfield|101|Mrs M A Whitfield||Leeds|"
            "LS6 3QT");
  // An organisation as recipient. Missing values suppress the text here, so a result at all means
  // that both fields had one.
  EXPECT_EQ(merged("[Organisation]: [AccountName]", 6106, 1).first,
            "Brackenridge Engineering plc: Brackenridge Engineering plc");
}

// The TEST_P bodies above run only through this line, once for each backend listed.
INSTANTIATE_TEST_SUITE_P(Backends, MailMergeTest, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
