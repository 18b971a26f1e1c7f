/*
 * Checks the settings that objects of different classes share on one thread, and the error trap
 * that those settings control. Methods such as SysDebug and Connection, called on one object,
 * write to frame::state(), where objects created later find the values. With the debug switch on,
 * a failing call is caught and its text kept in LastError; with it off, the error reaches the
 * caller. Further tests cover the quoting of text for SQL.
 */
#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "db/sql_text.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "frame/thread_state.hpp"
#include "frame/trap.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

using orvane::test::failureOf;

namespace {

using orvane::Variant;
namespace frame = orvane::frame;

// Calls a method by name with pointers to its arguments, passed on as they are, null included. The
// span refers to the list's temporary array, which lives until the caller's full expression ends,
// long enough for invoke.
Variant call(const orvane::ObjectRef& o, std::string_view name,
             std::initializer_list<Variant*> args) {
  return o->invoke(name, std::span<Variant* const>(args.begin(), args.size()));
}

class FrameTest : public testing::Test {
 protected:
  // A new fixture is built for each test, so this member is constructed before each body runs. The
  // bodies count on starting values, such as the debug switch being off when the trap test makes
  // its first call.
  orvane::test::FirstUseState fresh;
};

TEST_F(FrameTest, FrameMethodsSetTheThreadStateSeenByEveryObject) {
  auto first = orvane::create("Orvane.address");
  Variant on(true), ip("10.0.0.7"), conn("sqlite:x.db"), text(2);
  call(first, "SysDebug", {&on});
  call(first, "OnErrorOnly", {&on});
  call(first, "RemoteHostIP", {&ip});
  call(first, "Connection", {&conn});
  call(first, "TextID", {&text});

  // A reference, not a copy, so the checks further down also see what the second object stores.
  const auto& s = frame::state();
  EXPECT_TRUE(s.CurrentSysDebug);
  EXPECT_TRUE(s.CurrentOnErrorOnly);
  EXPECT_EQ(s.CurrentRemoteHostIP, "10.0.0.7");
  EXPECT_EQ(s.CurrentConnectionString, "sqlite:x.db");
  EXPECT_EQ(s.CurrentTextID, 2);

  // An empty string is stored like any other value and replaces the earlier connection; it doesn't
  // mean "leave unchanged".
  Variant empty("");
  auto later = orvane::create("Orvane.MailMerge");
  call(later, "Connection", {&empty});
  EXPECT_EQ(s.CurrentConnectionString, "");
}

TEST_F(FrameTest, ThreadsNeverSeeEachOthersState) {
  frame::state().CurrentConnectionString = "sqlite:main.db";
  std::string seenOnOther = "unset";
  std::thread other([&] {
    seenOnOther = frame::state().CurrentConnectionString;
    frame::state().CurrentConnectionString = "sqlite:other.db";
  });
  // Joining first makes it safe to read seenOnOther, which the other thread writes.
  other.join();
  EXPECT_EQ(seenOnOther, "");
  EXPECT_EQ(frame::state().CurrentConnectionString, "sqlite:main.db");
}

TEST_F(FrameTest, TracePropertiesStartEmptyAndKeepWhatCallersAssign) {
  for (const char* cls : {"Orvane.address", "Orvane.MailMerge"}) {
    auto o = orvane::create(cls);
    EXPECT_EQ(o->get("LastSql"), Variant(""));
    EXPECT_EQ(o->get("LastError"), Variant(""));
    // Property names ignore case: the value put under "lasterror" is read back as "LastError".
    o->put("lasterror", Variant("earlier failure"));
    EXPECT_EQ(o->get("LastError"), Variant("earlier failure"));
  }
  auto merge = orvane::create("Orvane.MailMerge");
  EXPECT_EQ(merge->get("clearSqlMergeObj"), Variant(true));
  EXPECT_EQ(merge->get("clearMergeObj"), Variant(true));
}

TEST_F(FrameTest, TrapIsArmedOnlyByTheSwitchAsReadAtTheStart) {
  const orvane::Error failure(-2147217900, "Invalid object name 'x'.", "SQLite");
  std::string caught;
  auto fail = [&] { throw failure; };
  auto record = [&](const orvane::Error& e) { caught = frame::numberAndDescription(e); };

  // With the switch off the error passes straight through and the handler isn't run, so caught
  // stays empty.
  EXPECT_THROW(frame::trapped(fail, record), orvane::Error);
  EXPECT_EQ(caught, "");

  frame::state().CurrentSysDebug = true;
  frame::trapped(fail, record);
  EXPECT_EQ(caught, "-2147217900: Invalid object name 'x'.");

  // Cleared because the next run expects the same text as the last one. The body turns the switch
  // off before failing, yet the error is still caught: trapped() reads the switch once, before it
  // runs the body.
  caught.clear();
  frame::trapped(
      [&] {
        frame::state().CurrentSysDebug = false;
        fail();
      },
      record);
  EXPECT_EQ(caught, "-2147217900: Invalid object name 'x'.");

  frame::state().CurrentSysDebug = true;
  // Standard exceptions are trapped as well; running out of memory is turned into error number 7.
  frame::trapped([] { throw std::bad_alloc(); }, record);
  EXPECT_EQ(caught, "7: Out of memory");
}

// The third argument is appended straight after the step, so " of 6" needs its own leading blank.
// An error built without a source reports Orvane.
TEST_F(FrameTest, StepTextsFollowTheirMethodsFormat) {
  const orvane::Error failure(94, "Invalid use of Null");
  EXPECT_EQ(frame::describeWithStep(failure, "3", " of 6"),
            "Description: Invalid use of Null<br>Source: Orvane<br>Step: 3 of 6");
  EXPECT_EQ(frame::describeWithStep(failure, "7"),
            "Description: Invalid use of Null<br>Source: Orvane<br>Step: 7");
}

TEST_F(FrameTest, SuccessReportNeedsDebugOnAndErrorsOnlyOff) {
  auto& s = frame::state();
  const std::tuple<bool, bool, bool> cases[] = {
      {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
  for (const auto& [debug, errorsOnly, wanted] : cases) {
    s.CurrentSysDebug = debug;
    s.CurrentOnErrorOnly = errorsOnly;
    EXPECT_EQ(frame::successReportWanted(), wanted) << debug << errorsOnly;
  }
}

TEST_F(FrameTest, DebugSwitchSetThroughOneClassArmsTheTrapOfAnother) {
  Variant on(true);
  // The switch belongs to the thread, not to the object, so this short-lived object is enough to
  // arm the trap for the one below.
  call(orvane::create("Orvane.MailMerge"), "SysDebug", {&on});

  // No connection string on this thread, so the list's query cannot connect.
  auto a = orvane::create("Orvane.address");
  Variant types("1,2"), none(0), no(false), filter(""), conn("");
  EXPECT_EQ(call(a, "AddressDropDownList", {&types, &none, nullptr, &no, &filter, &conn}),
            Variant());
  const std::string trapped = a->get("LastError").toString();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(trapped.rfind("-2147467259: ", 0), 0u) << trapped;

  // A later untrapped call that succeeds leaves the failure text alone.
  Variant name("john paul");
  EXPECT_EQ(call(a, "GetInitials", {&name}), Variant("J P"));
  EXPECT_EQ(a->get("LastError"), Variant(trapped));
}

TEST_F(FrameTest, AnEmptiedConnectionStringLeavesLaterCallsNothingToConnectWith) {
  auto a = orvane::create("Orvane.address");
  Variant conn("sqlite::memory:"), empty("");
  call(a, "Connection", {&conn});
  call(a, "Connection", {&empty});
  Variant title("Dr"), surname("Jones");
  // The debug switch is off here, so the failure comes out of the call as an error instead of
  // ending up in LastError.
  EXPECT_EQ(failureOf([&] {
              call(a, "GetSalutationName", {&title, &surname});
            }).number,
            orvane::err::ConnectionFailed);
}

// Quotes that are already doubled are doubled again, so text must be escaped exactly once.
TEST(SqlEscape, DoublesEverySingleQuoteAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"O'Neil", "O''Neil"}, {"''", "''''"}, {"plain; -- text", "plain; -- text"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(orvane::general::SqlEscape(in), out) << in;
}

TEST(Helper, DoublesAndUndoublesSingleQuotesPassingByValue) {
  auto helper = orvane::create("Orvane.Helper");
  struct Case {
    const char* method;
    const char* in;
    const char* out;
  };
  // Undoubling works on pairs from the left: in three quotes the first two become one and the odd
  // one stays, leaving two.
  const Case cases[] = {
      {"returnSQLFriendlyString", "O'Neil", "O''Neil"},
      {"returnSQLFriendlyString", "''", "''''"},
      {"returnSQLFriendlyString", "plain", "plain"},
      {"returnDisplayFriendlyStringFromSQL", "O''Neil", "O'Neil"},
      {"returnDisplayFriendlyStringFromSQL", "'''", "''"},
  };
  for (const auto& c : cases) {
    Variant arg(c.in);
    EXPECT_EQ(call(helper, c.method, {&arg}), Variant(c.out)) << c.method << " " << c.in;
    EXPECT_EQ(arg, Variant(c.in));
  }
}

}  // namespace
