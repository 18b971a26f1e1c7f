// The typed C++ methods are an entry to the library as much as late-bound calls: text that is not
// well-formed UTF-8 is refused with 5 before a method does anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "fixtures/temp_folder.hpp"
#include "frame/class_definition.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/helper.hpp"
#include "orvane/iniprefs.hpp"
#include "orvane/mailmerge.hpp"
#include "orvane/report_page_instance.hpp"

namespace {

using orvane::test::failureOf;

// Reaches the concrete class behind the reference that create returns. The cast is unchecked, so C
// must be the class that the ProgID stands for, and the result is good only while the object
// lives.
template <class C>
C& typed(const orvane::ObjectRef& object) {
  return static_cast<C&>(*object);
}

// One method of each of four classes is given the same broken text, in either the first or the
// second argument.
TEST(TypedBoundary, EveryClassRefusesTextThatIsNotUtf8) {
  orvane::test::FirstUseState fresh;
  // The byte C3 opens a two-byte UTF-8 sequence, and the string ends where the second byte should
  // be.
  const std::string illFormed = "caf\xC3";
  std::string text = illFormed;
  std::string other = "key";
  const auto helper = orvane::create("Orvane.Helper");
  const auto merge = orvane::create("Orvane.MailMerge");
  const auto search = orvane::create("Orvane.dedupe");
  const auto page = orvane::create("Orvane.ReportPageInstance");
  const struct {
    const char* method;
    std::function<void()> call;
  } cases[] = {
      {"Helper.returnSQLFriendlyString",
       [&] { typed<orvane::Helper>(helper).returnSQLFriendlyString(illFormed); }},
      {"MailMerge.CheckEmailAddress",
       [&] { typed<orvane::MailMerge>(merge).CheckEmailAddress(text); }},
      {"dedupe.addColumns", [&] { typed<orvane::dedupe>(search).addColumns(other, text); }},
      {"ReportPageInstance.AddTempParameter",
       [&] { typed<orvane::ReportPageInstance>(page).AddTempParameter(text, other); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.call).number, orvane::err::InvalidProcedureCall) << c.method;
  }
  // The calls were given text itself, so it must come back from the refusals byte for byte.
  EXPECT_EQ(text, illFormed);
  // The first argument of addColumns was well-formed. SQL equal to that of a newly created object
  // shows that the refused call did not keep half of its work.
  EXPECT_EQ(typed<orvane::dedupe>(search).SearchSQL(),
            typed<orvane::dedupe>(orvane::create("Orvane.dedupe")).SearchSQL());
}

TEST(TypedBoundary, TextWithANulIsRefusedBeforeAnythingIsWritten) {
  orvane::test::TempFolder folder;
  orvane::InIPrefs prefs;
  std::string section = "Site";
  std::string key = "Name";
  // The length is given because a plain literal would end at the NUL: 3 characters, the NUL and 3
  // more make 7.
  std::string withNul("one\0two", 7);
  std::string illFormed = "caf\xC3";
  std::string path = folder.file("prefs.ini");
  // Pointers let the loop pass the two strings themselves; a list of strings would hold const
  // copies.
  for (std::string* value : {&withNul, &illFormed}) {
    EXPECT_EQ(failureOf([&] { prefs.ProfileSaveItem(section, key, *value, path); }).number,
              orvane::err::InvalidProcedureCall);
  }
  // The path lies in this test's own folder, so a file here could only come from one of the two
  // refused calls.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A class of the test's own, so that its members can fail as no library class would.
class Probe : public orvane::Object {
 private:
  // Counts the calls that get as far as the body, which is how a test tells a refused call from
  // one that ran.
  std::string joinWork(std::string& first, std::int32_t& count, std::string& connectionString) {
    ++calls;
    return first + std::to_string(count) + connectionString;
  }
  // Kinds 1 to 3 each throw a different sort of exception; any other kind returns normally.
  void failWork(std::int32_t& kind) {
    if (kind == 1) throw std::out_of_range("past the end");
    if (kind == 2) throw std::runtime_error("broken");
    if (kind == 3) throw orvane::Error(457, "own error");
  }

 public:
  static constexpr std::string_view className = "Probe";
  const orvane::ClassInfo& classInfo() const override {
    using orvane::frame::connection;
    using orvane::frame::required;
    // The parameter names stand in the order of the parameters of joinWork and failWork. The third
    // one of Join is marked as the connection string.
    return orvane::frame::defineClass<Probe>([](orvane::frame::ClassBuilder<Probe>& members) {
      members
          .method("Join", &Probe::Join, required("first", "count", connection("connectionString")))
          .method("Fail", &Probe::Fail, required("kind"));
    });
  }

  // These wrappers make the private functions callable as probe.Join(...) and probe.Fail(...).
  // They must stay below joinWork and failWork, since a member's type can name only what the class
  // has already declared.
  orvane::Checked<&Probe::joinWork> Join{this};
  orvane::Checked<&Probe::failWork> Fail{this};
  int calls = 0;
};

orvane::Variant lateBound(Probe& probe, std::string_view member,
                          std::vector<orvane::Variant> values) {
  // The pointers refer to the elements of values, this function's own copy, so they hold until it
  // returns, and a change made to an argument does not reach the caller.
  std::vector<orvane::Variant*> args;
  args.reserve(values.size());
  for (orvane::Variant& value : values) args.push_back(&value);
  return probe.invoke(member, args);
}

TEST(TypedBoundary, AStandardExceptionArrivesAsALibraryError) {
  Probe probe;
  // The out_of_range becomes a subscript error, the runtime_error an invalid call, and the
  // library's own Error keeps its 457.
  const struct {
    std::int32_t kind;
    long number;
  } cases[] = {
      {1, orvane::err::SubscriptOutOfRange}, {2, orvane::err::InvalidProcedureCall}, {3, 457}};
  for (const auto& c : cases) {
    // The table is const and failWork takes a non-const reference, so the typed call needs a
    // variable of its own.
    std::int32_t kind = c.kind;
    EXPECT_EQ(failureOf([&] { probe.Fail(kind); }).number, c.number) << "typed " << c.kind;
    EXPECT_EQ(failureOf([&] { lateBound(probe, "Fail", {orvane::Variant(c.kind)}); }).number,
              c.number)
        << "late-bound " << c.kind;
  }
  std::int32_t none = 0;
  EXPECT_NO_THROW(probe.Fail(none));
}

TEST(TypedBoundary, TheMarkedConnectionStringAppliesOnEveryPath) {
  const struct {
    const char* path;
    std::function<std::string(Probe&, std::string)> call;
  } paths[] = {
      {"typed",
       [](Probe& probe, std::string connectionString) {
         // joinWork takes its arguments by non-const reference, to which literals would not bind.
         std::string first = "a";
         std::int32_t count = 1;
         return probe.Join(first, count, connectionString);
       }},
      {"late-bound",
       [](Probe& probe, std::string connectionString) {
         return lateBound(probe, "Join",
                          {orvane::Variant(std::string("a")), orvane::Variant(std::int32_t{1}),
                           orvane::Variant(std::move(connectionString))})
             .toString();
       }},
  };
  for (const auto& p : paths) {
    // Made anew for each path: a connection string left over from the typed pass would let the
    // late-bound pass meet the first state check without applying anything.
    orvane::test::FirstUseState fresh;
    Probe probe;
    EXPECT_EQ(p.call(probe, "sqlite:one.db"), "a1sqlite:one.db") << p.path;
    EXPECT_EQ(orvane::frame::state().CurrentConnectionString, "sqlite:one.db") << p.path;
    // An empty one leaves the thread's connection string as it was.
    EXPECT_EQ(p.call(probe, ""), "a1") << p.path;
    EXPECT_EQ(orvane::frame::state().CurrentConnectionString, "sqlite:one.db") << p.path;
    // A refused argument stops the call before the connection string is applied.
    EXPECT_EQ(failureOf([&] { p.call(probe, std::string("sqlite:\0two.db", 14)); }).number,
              orvane::err::InvalidProcedureCall)
        << p.path;
    EXPECT_EQ(orvane::frame::state().CurrentConnectionString, "sqlite:one.db") << p.path;
    // Two of the three calls reached joinWork, the one with a connection string and the one with
    // an empty one. The third was refused for the NUL among its 14 characters (7, the NUL and 6).
    EXPECT_EQ(probe.calls, 2) << p.path;
  }
}

TEST(TypedBoundary, OnlyTheGovernedConnectionArgumentsAreMarked) {
  // The per-thread rule governs these connection strings; the document and search classes keep a
  // DNSConnectionString of their own and leave the thread's alone.
  const auto marked = [](const char* progId, const char* member) {
    const orvane::MemberInfo* info = orvane::create(progId)->classInfo().find(member);
    // connectionParameter is an index into parameters, and npos means that no parameter is marked,
    // which the lambda reports as an empty name.
    return info->connectionParameter == std::string::npos
               ? std::string()
               : info->parameters[info->connectionParameter].name;
  };
  EXPECT_EQ(marked("Orvane.address", "BuildUser"), "connectionString");
  // The name is compared letter for letter with the one the class declares, so its spelling here
  // has to follow the declaration.
  EXPECT_EQ(marked("Orvane.address", "AddIndividual"), "ConectionString");
  EXPECT_EQ(marked("Orvane.Report", "LoadReport"), "theConnectionString");
  EXPECT_EQ(marked("Orvane.address", "GetInitials"), "");
  EXPECT_EQ(marked("Orvane.LikelyDuplicates", "FindPairs"), "connectionString");
}

}  // namespace
