// The report records as page scripts see them: defaults, and which texts read in display form.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fixtures/failure.hpp"
#include "fixtures/variant_print.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "orvane/keyed_list.hpp"
#include "orvane/report_page_instance.hpp"
#include "orvane/report_parameter.hpp"

namespace {

using orvane::Variant;
using orvane::test::failureOf;

TEST(ReportRecords, StartWithTheirDefaults) {
  // Records are created and read by name, the way a page script reaches them, so the test also
  // covers the names themselves.
  const struct {
    const char* progId;
    const char* property;
    Variant value;
  } cases[] = {
      {"Orvane.ReportParameter", "ParameterRef", Variant(std::int16_t{0})},
      {"Orvane.ReportParameter", "ParameterUserDefined", Variant(false)},
      {"Orvane.ReportParameter", "ParameterValue", Variant("")},
      {"Orvane.ReportParameter", "ParameterDataType", Variant(std::int32_t{7})},
      {"Orvane.ReportParameter", "ParameterDefValueType", Variant(std::int32_t{7})},
      {"Orvane.ReportParameter", "ParameterUserContext", Variant("")},
      {"Orvane.ReportOriginalParameter", "ParameterValueType", Variant(std::int32_t{0})},
      {"Orvane.ReportOriginalParameter", "ParameterOrder", Variant(std::int16_t{0})},
      {"Orvane.ReportPageInstanceTpParam", "ParameterKey", Variant("")},
      {"Orvane.ReportPageInstanceTpParam", "ParameterValue", Variant("")},
  };
  for (const auto& c : cases) {
    // A new record for each row keeps every read a true default.
    EXPECT_EQ(orvane::create(c.progId)->get(c.property), c.value) << c.progId << "." << c.property;
  }
}

TEST(ReportRecords, TextsReadInDisplayFormWhereTheRecordSaysSo) {
  // Display form turns each doubled apostrophe into one: "O''Neil '''' x " reads as "O'Neil '' x
  // ". The same property name can behave differently by record: ParameterName is converted in
  // ReportParameter but read as stored in ReportOriginalParameter.
  const struct {
    const char* progId;
    const char* property;
    const char* reads;
  } cases[] = {
      {"Orvane.ReportParameter", "ParameterName", "O'Neil '' x "},
      {"Orvane.ReportParameter", "ParameterPrompt", "O'Neil '' x "},
      {"Orvane.ReportParameter", "ParameterDefName", "O'Neil '' x "},
      {"Orvane.ReportParameter", "ParameterDefPrompt", "O'Neil '' x "},
      {"Orvane.ReportParameter", "ParameterUserContext", "O'Neil '' x "},
      // The value alone is also trimmed.
      {"Orvane.ReportParameter", "ParameterValue", "O'Neil '' x"},
      {"Orvane.ReportParameter", "ParameterDefPassName", "O''Neil '''' x "},
      {"Orvane.ReportParameter", "ParameterDefDefaultValue", "O''Neil '''' x "},
      {"Orvane.ReportOriginalParameter", "ParameterName", "O''Neil '''' x "},
      {"Orvane.ReportOriginalParameter", "ParameterPassName", "O''Neil '''' x "},
      {"Orvane.ReportOriginalParameter", "ParameterDefaultValue", "O''Neil '''' x "},
      {"Orvane.ReportOriginalParameter", "ParameterPrompt", "O''Neil '''' x "},
      {"Orvane.ReportPageInstanceTpParam", "ParameterKey", "O''Neil '''' x "},
      {"Orvane.ReportPageInstanceTpParam", "ParameterValue", "O''Neil '''' x "},
  };
  for (const auto& c : cases) {
    const orvane::ObjectRef record = orvane::create(c.progId);
    record->put(c.property, Variant("O''Neil '''' x "));
    EXPECT_EQ(record->get(c.property), Variant(c.reads)) << c.progId << "." << c.property;
    // Conversion happens on reading and must not be stored. Otherwise a second read would halve
    // the apostrophes again and give "O'Neil ' x ".
    EXPECT_EQ(record->get(c.property), Variant(c.reads)) << "a read changes nothing";
  }
}

TEST(ReportParameter, ValueReadsAsTrimmedText) {
  // Only spaces are trimmed, so the tab stays. Numbers and booleans read as their text, and an
  // empty Variant as an empty string.
  const struct {
    Variant held;
    const char* reads;
  } cases[] = {
      {Variant("  two words  "), "two words"},
      {Variant("tab\t"), "tab\t"},
      {Variant(std::int32_t{12}), "12"},
      {Variant(2.5), "2.5"},
      {Variant(true), "True"},
      {Variant(), ""},
  };
  for (const auto& c : cases) {
    orvane::ReportParameter parameter;
    parameter.setParameterValue(c.held);
    EXPECT_EQ(parameter.ParameterValue(), Variant(c.reads)) << c.reads;
  }
}

// Setting accepts both values, and the failure comes only on reading. Null and an object give
// different error numbers, which callers can tell apart.
TEST(ReportParameter, ValueWithoutTextFailsToRead) {
  orvane::ReportParameter parameter;
  parameter.setParameterValue(Variant::null());
  EXPECT_EQ(failureOf([&] { parameter.ParameterValue(); }).number, orvane::err::InvalidUseOfNull);
  parameter.setParameterValue(Variant(orvane::create("Orvane.Helper")));
  EXPECT_EQ(failureOf([&] { parameter.ParameterValue(); }).number, orvane::err::TypeMismatch);
}

TEST(ReportPageInstance, TemporaryParametersAreReplacedByKeyInAnyLetterCase) {
  orvane::ReportPageInstance page;
  // The third pair has the key of the first in another letter case. It replaces that entry, takes
  // over the new spelling and moves to the end, hence "b=2 A=3" below.
  for (auto [key, value] : {std::pair{"a", "1"}, {"b", "2"}, {"A", "3"}}) {
    std::string k = key;
    std::string v = value;
    page.AddTempParameter(k, v);
  }
  std::string seen;
  // Positions count from 1.
  for (int i = 1; i <= 2; ++i) {
    Variant position(i);
    const auto parameter = page.PageInstanceTempParameterItem(position);
    seen += parameter->ParameterKey + "=" + parameter->ParameterValue + " ";
  }
  EXPECT_EQ(seen, "b=2 A=3 ");

  // Two entries remain, so position 2 exists while 3 and 0 do not. Asking about Null answers false
  // instead of failing.
  const struct {
    Variant index;
    bool exists;
  } lookups[] = {
      {Variant("a"), true}, {Variant("B"), true}, {Variant("zzz"), false},  {Variant(2), true},
      {Variant(3), false},  {Variant(0), false},  {Variant::null(), false},
  };
  for (const auto& c : lookups) {
    Variant index = c.index;
    EXPECT_EQ(page.CheckInstanceTempParameterExists(index), c.exists)
        << testing::PrintToString(index);
    if (!c.exists) {
      // Reading and removing fail exactly where the existence check says no. Only a nonzero error
      // is required here, because the number differs with the kind of index.
      EXPECT_NE(failureOf([&] { page.PageInstanceTempParameterItem(index); }).number, 0);
      EXPECT_NE(failureOf([&] { page.RemoveTempParameter(index); }).number, 0);
    }
  }
  Variant missing("zzz");
  EXPECT_EQ(failureOf([&] { page.RemoveTempParameter(missing); }).number,
            orvane::err::SubscriptOutOfRange);
  Variant first(1);
  page.RemoveTempParameter(first);
  // Removing the first entry closes the gap, so the same index now reaches "A", which was second.
  EXPECT_EQ(page.PageInstanceTempParameterItem(first)->ParameterKey, "A");
}

TEST(KeyedList, FindsEntriesByPositionOrByKeyInAnyLetterCase) {
  orvane::KeyedList<std::string> list;
  list.add("a", std::make_shared<std::string>("first"));
  list.add("Été", std::make_shared<std::string>("second"));
  list.add("3", std::make_shared<std::string>("third"));
  // Letter case is ignored for accented letters too, not just for plain ASCII ones.
  EXPECT_TRUE(list.contains("éTÉ"));
  EXPECT_FALSE(list.contains("b"));
  EXPECT_EQ(*list.item(Variant("A")), "first");
  EXPECT_EQ(*list.item(Variant("ÉTÉ")), "second");
  // A number is a position and a text is a key. The third entry has the key "3", so this line and
  // the next reach it by the two different routes.
  EXPECT_EQ(*list.item(Variant(std::int16_t{3})), "third");
  EXPECT_EQ(*list.item(Variant("3")), "third");
  // A fractional index is brought to a whole position, here 1.
  EXPECT_EQ(*list.item(Variant(1.4)), "first");

  list.remove(Variant("été"));
  EXPECT_EQ(list.size(), 2u);
  // The later entries move up after a removal: "third" goes from position 3 to 2.
  EXPECT_EQ(*list.item(Variant(2)), "third");
  list.remove(Variant(1));
  EXPECT_EQ(*list.items().front(), "third");
}

TEST(KeyedList, RefusesMissingEntriesAndTakenKeys) {
  orvane::KeyedList<std::string> list;
  list.add("a", std::make_shared<std::string>("first"));
  // The list holds one entry with the key "a". The text "1" fails although position 1 is filled,
  // because texts are looked up as keys only. An empty Variant counts as a missing entry, but Null
  // has an error of its own.
  const struct {
    Variant index;
    long number;
  } cases[] = {
      {Variant(0), orvane::err::SubscriptOutOfRange},
      {Variant(2), orvane::err::SubscriptOutOfRange},
      {Variant(-1), orvane::err::SubscriptOutOfRange},
      {Variant("b"), orvane::err::SubscriptOutOfRange},
      {Variant("1"), orvane::err::SubscriptOutOfRange},
      {Variant(), orvane::err::SubscriptOutOfRange},
      {Variant::null(), orvane::err::InvalidUseOfNull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { list.item(c.index); }).number, c.number);
    // A failed removal must take nothing away, or the rows after it would run against an empty
    // list.
    EXPECT_EQ(failureOf([&] { list.remove(c.index); }).number, c.number);
  }
  // "A" is already taken by "a", so the add is refused and the null pointer is not stored.
  EXPECT_EQ(failureOf([&] { list.add("A", nullptr); }).number, orvane::err::DuplicateKey);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
