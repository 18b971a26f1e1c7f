#include <gtest/gtest.h>

#include <array>
#include <thread>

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
  const orvane::ClassInfo& classInfo() const override {
    using orvane::frame::optional;
    using orvane::frame::required;
    return orvane::frame::defineClass<Probe>("Probe", [](orvane::frame::ClassBuilder<Probe>& b) {
      b.method("Twice", &Probe::Twice, required("text").optional("count"))
          .method("Told", &Probe::Told, optional("maybe"))
          .method("ByValue", &Probe::ByValue, optional("text"))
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
  std::string Told(Optional<std::string>& maybe) {
    return maybe.given ? "given:" + maybe.value : "omitted";
  }
  std::string ByValue(std::string text) {
    text = "changed";
    return text;
  }
  std::int32_t Count() { return 3; }
  std::string Note;
};

Variant call(orvane::Object& o, std::string_view name, std::initializer_list<Variant*> args) {
  return o.invoke(name, std::span<Variant* const>(args.begin(), args.size()));
}

TEST(LateBinding, WritesByReferenceArgumentsBackInTheirDeclaredType) {
  Probe probe;
  Variant text("ab");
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
  EXPECT_EQ(call(probe, "Twice", {&text}), Variant("xxxx"));

  Variant empty("");
  EXPECT_EQ(call(probe, "Told", {}), Variant("omitted"));
  EXPECT_EQ(call(probe, "Told", {nullptr}), Variant("omitted"));
  EXPECT_EQ(call(probe, "Told", {&empty}), Variant("given:"));
}

TEST(LateBinding, MemberNamesIgnoreLetterCaseAndPropertiesGetAndPut) {
  Probe probe;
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
  const Case cases[] = {
      {[&] { call(probe, "Missing", {}); }, 438},
      {[&] { call(probe, "Twice", {}); }, 449},
      {[&] {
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

TEST(LateBinding, ObjectsAnswerOnlyOnTheThreadThatCreatedThem) {
  Probe probe;
  long number = 0;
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
  }
}

}  // namespace
