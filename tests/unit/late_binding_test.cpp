#include <gtest/gtest.h>

#include <array>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/class_list.hpp"
#include "core/ascii_case.hpp"
#include "fixtures/failure.hpp"
#include "frame/class_definition.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

using orvane::test::failureOf;

namespace {

using orvane::Error;
using orvane::Optional;
using orvane::Variant;

// A class with one member of each calling shape the library's classes use.
class Probe : public orvane::Object {
 public:
  static constexpr std::string_view className = "Probe";
  const orvane::ClassInfo& classInfo() const override {
    using orvane::frame::optional;
    using orvane::frame::required;
    return orvane::frame::defineClass<Probe>([](orvane::frame::ClassBuilder<Probe>& b) {
      b.method("Twice", &Probe::Twice, required("text").optional("count"))
          .method("Told", &Probe::Told, optional("maybe"))
          .method("ByValue", &Probe::ByValue, optional("text"))
          .method("Throw", &Probe::Throw, required("kind"))
          .readOnlyProperty("Count", &Probe::Count)
          .property("Note", &Probe::Note);
    });
  }

  // Doubles the text in place and bumps the count, so write-back of both kinds shows.
  std::string Twice(std::string& text, std::int16_t& count) {
    text += text;
    ++count;
    return text;
  }
  // An Optional parameter records whether it was passed, so an empty text that was given yields
  // "given:" while a missing one yields "omitted".
  std::string Told(Optional<std::string>& maybe) {
    return maybe.given ? "given:" + maybe.value : "omitted";
  }
  std::string ByValue(std::string text) {
    // Changes only the member's own copy. The caller's Variant must still hold "keep" afterwards.
    text = "changed";
    return text;
  }
  // Fails with the standard exception of that kind, as a failing allocation or container would.
  std::int32_t Throw(std::int32_t& kind) {
    // The kinds must stay in step with the table in StandardExceptionsReachCallersAsLibraryErrors,
    // where kind 4 reaches the default branch.
    switch (kind) {
      case 0:
        throw std::bad_alloc();
      case 1:
        throw std::length_error("basic_string::_M_create");
      case 2:
        throw std::out_of_range("vector::_M_range_check");
      case 3:
        throw std::overflow_error("overflow");
      default:
        // The message is a C++ type name on purpose: the test expects "Invalid procedure call or
        // argument" in its place.
        throw std::runtime_error("std::runtime_error");
    }
  }
  std::int32_t Count() { return 3; }
  std::string Note;
};

// The span only views the array behind the braced list, which lives as long as the call, so
// nothing may keep it afterwards. A nullptr entry stands for an argument left out at that
// position.
Variant call(orvane::Object& o, std::string_view name, std::initializer_list<Variant*> args) {
  return o.invoke(name, std::span<Variant* const>(args.begin(), args.size()));
}

TEST(LateBinding, WritesByReferenceArgumentsBackInTheirDeclaredType) {
  Probe probe;
  Variant text("ab");
  // The count goes in as the text "4", is converted to 16 bits for the call, raised to 5 and
  // written back as a 16-bit number, not as text.
  Variant count("4");
  EXPECT_EQ(call(probe, "twice", {&text, &count}), Variant("abab"));
  EXPECT_EQ(text, Variant("abab"));
  EXPECT_EQ(count, Variant(std::int16_t{5}));
}

TEST(LateBinding, ByValueArgumentsAreNotWrittenBack) {
  Probe probe;
  Variant text("keep");
  EXPECT_EQ(call(probe, "ByValue", {&text}), Variant("changed"));
  EXPECT_EQ(text, Variant("keep"));
}

TEST(LateBinding, OmittedArgumentsArriveAsZeroValuesUnlessOmissionIsTracked) {
  Probe probe;
  Variant text("x");
  EXPECT_EQ(call(probe, "Twice", {&text, nullptr}), Variant("xx"));
  // The text carries over from the call above, which left "xx" in it, so this one doubles it to
  // "xxxx". A null pointer and a shorter list both count as leaving count out.
  EXPECT_EQ(call(probe, "Twice", {&text}), Variant("xxxx"));

  Variant empty("");
  EXPECT_EQ(call(probe, "Told", {}), Variant("omitted"));
  EXPECT_EQ(call(probe, "Told", {nullptr}), Variant("omitted"));
  EXPECT_EQ(call(probe, "Told", {&empty}), Variant("given:"));
}

TEST(LateBinding, MemberNamesIgnoreLetterCaseAndPropertiesGetAndPut) {
  Probe probe;
  // Note is a string, so the number is converted on the way in and reads back as the text "12".
  probe.put("NOTE", Variant(std::int16_t{12}));
  EXPECT_EQ(probe.get("note"), Variant("12"));
  EXPECT_EQ(probe.get("cOuNt"), Variant(3));
}

TEST(LateBinding, CallingErrorsCarryTheLateBindingNumbers) {
  Probe probe;
  Variant a("a"), b(std::int16_t{1}), c("c"), bad("abc");
  struct Case {
    std::function<void()> action;
    long number;
  };
  // 438 is expected for a name that cannot be used that way, 449 for a required argument left out,
  // 450 for too many arguments or a put to a read-only property, and 13 for a value that does not
  // convert.
  const Case cases[] = {
      {[&] { call(probe, "Missing", {}); }, 438},
      {[&] { call(probe, "Twice", {}); }, 449},
      {[&] {
         // A null pointer in a required position counts as missing even though a later argument is
         // given.
         call(probe, "Twice", {nullptr, &b});
       },
       449},
      {[&] {
         call(probe, "Twice", {&a, &b, &c});
       },
       450},
      {[&] {
         call(probe, "Twice", {&a, &bad});
       },
       13},
      {[&] { probe.put("Count", Variant(1)); }, 450},
      {[&] { probe.put("Twice", Variant(1)); }, 438},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(failureOf(cases[i].action).number, cases[i].number) << "case " << i;
  }
}

// Named arguments: letter case ignored, mixed with positional ones, the rest omitted; a name that
// is no parameter gives 448; one parameter given twice, by name or by name and position, gives 5.
TEST(LateBinding, NamedCallsBindEachNameToItsParameterOnce) {
  using orvane::NamedArgument;
  Probe probe;
  struct Case {
    std::string_view member;
    std::vector<std::string> positional;  // texts given by position
    std::vector<std::string> names;       // each given the text "ab"
    Variant result;                       // Empty: the call fails with `number`
    long number = 0;
  };
  const Case cases[] = {
      {"Twice", {}, {"TEXT"}, Variant("abab")},  {"twice", {}, {"count", "text"}, Variant("abab")},
      {"Twice", {"xy"}, {}, Variant("xyxy")},    {"Told", {}, {"Maybe"}, Variant("given:ab")},
      {"Told", {}, {}, Variant("omitted")},      {"Twice", {}, {"count"}, Variant(), 449},
      {"Twice", {}, {"txt"}, Variant(), 448},    {"Twice", {}, {"text", "Text"}, Variant(), 5},
      {"Twice", {"xy"}, {"text"}, Variant(), 5}, {"Nothing", {}, {"text"}, Variant(), 438},
  };
  for (const Case& c : cases) {
    std::vector<Variant> values(c.positional.begin(), c.positional.end());
    std::vector<Variant*> positional;
    for (Variant& value : values) positional.push_back(&value);
    std::vector<Variant> namedValues(c.names.size(), Variant(std::string("ab")));
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      if (c.names[i] == "count") namedValues[i] = Variant(std::int16_t{1});
    }
    std::vector<NamedArgument> named;
    for (std::size_t i = 0; i < c.names.size(); ++i) named.push_back({c.names[i], &namedValues[i]});
    const std::string label = std::string(c.member) + " with " + std::to_string(c.names.size()) +
                              " named, " + std::to_string(c.positional.size()) + " positional";
    if (c.number == 0) {
      EXPECT_EQ(probe.invokeNamed(c.member, named, positional), c.result) << label;
    } else {
      EXPECT_EQ(failureOf([&] { probe.invokeNamed(c.member, named, positional); }).number, c.number)
          << label;
    }
  }
}

TEST(LateBinding, NamedByReferenceArgumentsAreWrittenBack) {
  Probe probe;
  Variant text("ab");
  Variant count(std::int16_t{4});
  const orvane::NamedArgument named[] = {{"COUNT", &count}, {"text", &text}};
  EXPECT_EQ(probe.invokeNamed("Twice", named), Variant("abab"));
  EXPECT_EQ(text, Variant("abab"));
  EXPECT_EQ(count, Variant(std::int16_t{5}));
}

// A caller handles orvane::Error alone; a standard exception from inside the library reaches it
// as the error of the standard number, never as a C++ type name.
TEST(LateBinding, StandardExceptionsReachCallersAsLibraryErrors) {
  struct Case {
    std::int32_t kind;
    long number;
    const char* description;
  };
  const Case cases[] = {
      {0, 7, "Out of memory"},
      {1, 7, "Out of memory"},
      {2, 9, "Subscript out of range"},
      {3, 6, "Overflow"},
      {4, 5, "Invalid procedure call or argument"},
  };
  Probe probe;
  for (const Case& c : cases) {
    // Throw takes its argument by reference, so each case gets a fresh Variant.
    Variant kind(c.kind);
    Error e = failureOf([&] { call(probe, "Throw", {&kind}); });
    EXPECT_EQ(e.number, c.number) << c.kind;
    EXPECT_EQ(e.description, c.description) << c.kind;
  }
}

// SQLite would store ill-formed text as it came and PostgreSQL as U+FFFD, and no database stores a
// NUL, so such text is refused before the member runs or converts anything; so is such a text
// assigned to a property, which holds it until a later call stores it.
TEST(LateBinding, TextThatIsNotUtf8OrHoldsANulIsRefusedBeforeTheMemberRuns) {
  Probe probe;
  // The last text is built with its length of 3, because without it the constructor would stop at
  // the NUL and leave just "a".
  for (const std::string& illFormed :
       {std::string("\xFF"), std::string("a\xC3\x28"), std::string("\xC0\xAF"),
        std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80"), std::string("abc\xE2\x82"),
        std::string("\x80"), std::string("a\0b", 3)}) {
    Variant text(illFormed);
    Variant count(1);
    Error e = failureOf([&] { call(probe, "Twice", {&text, &count}); });
    EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall) << illFormed;
    // Had Twice run, the text would be doubled and the count would be 2, so unchanged arguments
    // show that the refusal came first.
    EXPECT_EQ(text, Variant(illFormed));
    EXPECT_EQ(count, Variant(1));
    EXPECT_EQ(failureOf([&] { probe.put("Note", text); }).number,
              orvane::err::InvalidProcedureCall);
    EXPECT_EQ(probe.get("Note"), Variant(""));
  }
  for (const std::string& wellFormed :
       {std::string("\xEF\xBF\xBD"), std::string("\xF0\x9F\x98\x80"), std::string("caf\xC3\xA9")}) {
    Variant text(wellFormed);
    EXPECT_EQ(call(probe, "ByValue", {&text}), Variant("changed"));
  }
}

TEST(LateBinding, ObjectsAnswerOnlyOnTheThreadThatCreatedThem) {
  Probe probe;
  long number = 0;
  // The failure is caught inside the thread, since an exception leaving a thread function ends the
  // process. The number may be read only after join.
  std::thread other([&] { number = failureOf([&] { probe.get("Count"); }).number; });
  other.join();
  EXPECT_EQ(number, -2147417842);
  EXPECT_EQ(probe.get("Count"), Variant(3));
}

TEST(Catalogue, CreatesByNameInAnyCaseAndRefusesUnknownNames) {
  auto helper = orvane::create("orvane.HELPER");
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->progId(), "Orvane.Helper");
  EXPECT_NE(orvane::create("Orvane.Helper"), helper);
  for (const char* name : {"Orvane.NoSuchClass", "Helper", "Other.Helper", ""}) {
    EXPECT_EQ(failureOf([&] { orvane::create(name); }).number, -2147221005) << name;
    EXPECT_FALSE(orvane::isLibraryClass(name)) << name;
  }
}

// Each listed class is listed once and creatable under its name, with a description that builds.
TEST(Catalogue, EveryListedClassIsCreatableUnderItsOneName) {
  std::set<std::string> names;
  for (const orvane::catalogue::ClassEntry& entry : orvane::catalogue::libraryClasses()) {
    const std::string progId = "Orvane." + std::string(entry.name);
    EXPECT_TRUE(names.insert(orvane::text::asciiLower(entry.name)).second) << progId;
    EXPECT_TRUE(orvane::isLibraryClass(progId)) << progId;
    EXPECT_EQ(orvane::create(progId)->progId(), progId);
  }
}

}  // namespace
