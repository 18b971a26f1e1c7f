/*
 * Checks how a Variant turns into text, numbers, booleans and dates, and which error number a
 * failed conversion carries. Most tests walk a table of inputs and expected results; failures are
 * run through failureOf, which gives the number to compare. Text is read as well as written, so
 * the forms accepted here and the forms printed are both fixed by these cases.
 */
#include "orvane/variant.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "fixtures/failure.hpp"
#include "orvane/error.hpp"

using orvane::Date;
using orvane::Error;
using orvane::Variant;

using orvane::test::failureOf;

namespace {

TEST(VariantText, ConvertsEveryKindToText) {
  struct Case {
    Variant value;
    std::string text;
  };
  // A third shows 15 significant digits, a date at midnight leaves out its time, and serial 0
  // shows the time alone.
  const Case cases[] = {
      {Variant(), ""},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(std::uint8_t{7}), "7"},
      {Variant(std::int16_t{-12}), "-12"},
      {Variant(42), "42"},
      {Variant(1.5), "1.5"},
      {Variant(1.0 / 3), "0.333333333333333"},
      {Variant(1e20), "1E+20"},
      {Variant(0.0), "0"},
      {Variant("abc"), "abc"},
      {Variant(orvane::makeDate(2026, 12, 22)), "22/12/2026"},
      {Variant(orvane::makeDate(2026, 12, 22, 9, 5, 7)), "22/12/2026 09:05:07"},
      {Variant(Date{0}), "00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toString(), c.text) << c.value.typeName();
    // The copy is a temporary, so toString runs here on an rvalue and must give the same text.
    EXPECT_EQ(Variant(c.value).toString(), c.text) << "a value about to go, " << c.value.typeName();
  }
}

TEST(VariantNumbers, ReadTextAndRoundHalfToEven) {
  EXPECT_EQ(Variant("  42 ").toLong(), 42);
  // A half goes to the even neighbour: 4.5 gives 4, 5.5 gives 6 and -2.5 gives -2.
  EXPECT_EQ(Variant("4.5").toLong(), 4);
  EXPECT_EQ(Variant("5.5").toLong(), 6);
  EXPECT_EQ(Variant("-2.5").toInteger(), -2);
  EXPECT_EQ(Variant(true).toLong(), -1);
  EXPECT_EQ(Variant().toLong(), 0);
  EXPECT_DOUBLE_EQ(Variant("1e3").toDouble(), 1000);
  EXPECT_DOUBLE_EQ(Variant("+.5").toDouble(), 0.5);
}

// Whole numbers are read without the C library, and must read exactly as it reads them.
TEST(VariantNumbers, WholeNumbersReadAsTheCLibraryReadsThem) {
  for (const char* text : {"0", "-0", "+7", "-12", " 000123 ", "123456789012345",
                           "1234567890123456", "-99999999999999999999", "2147483647"}) {
    const double read = Variant(text).toDouble();
    const double expected = std::strtod(text, nullptr);
    EXPECT_EQ(read, expected) << text;
    // 0 and -0 compare equal, so only the sign bit shows that the minus was kept.
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
  }
  // A sign needs a digit after it, and spaces are accepted around a number but not inside it.
  EXPECT_EQ(failureOf([] { (void)Variant("+").toLong(); }).number, 13);
  EXPECT_EQ(failureOf([] { (void)Variant("1 2").toLong(); }).number, 13);
}

TEST(VariantNumbers, FailWithTheNumbersCallersTestFor) {
  struct Case {
    std::function<void()> action;
    long number;
  };
  // 13 is for text that cannot be read, 6 for a number outside the target's range (40000 is above
  // 32767) and 94 for Null. Empty text fails, while an empty Variant reads as 0.
  const Case cases[] = {
      {[] { (void)Variant("abc").toLong(); }, 13},
      {[] { (void)Variant("").toInteger(); }, 13},
      {[] { (void)Variant("1e").toDouble(); }, 13},
      {[] { (void)Variant("12abc").toDouble(); }, 13},
      {[] { (void)Variant(40000).toInteger(); }, 6},
      {[] { (void)Variant(256).toByte(); }, 6},
      {[] { (void)Variant(-1).toByte(); }, 6},
      {[] { (void)Variant(3e9).toLong(); }, 6},
      {[] { (void)Variant::null().toString(); }, 94},
      {[] { (void)Variant::null().toLong(); }, 94},
      {[] { (void)Variant("maybe").toBoolean(); }, 13},
      {[] { (void)Variant("31/02/2026").toDate(); }, 13},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(failureOf(cases[i].action).number, cases[i].number) << "case " << i;
  }
}

TEST(VariantBoolean, ReadsWordsInAnyCaseAndNumbers) {
  EXPECT_TRUE(Variant("TRUE").toBoolean());
  EXPECT_FALSE(Variant(" false ").toBoolean());
  EXPECT_TRUE(Variant("2").toBoolean());
  EXPECT_FALSE(Variant("0").toBoolean());
  EXPECT_FALSE(Variant().toBoolean());
  EXPECT_TRUE(Variant(-1).toBoolean());
}

TEST(VariantDates, ParseTheAcceptedFormsToTheSameDay) {
  const Date expected = orvane::makeDate(2026, 3, 4);
  // The slashed form is day first: 04/03/2026 is 4 March.
  for (const char* text : {"2026-03-04", "04/03/2026", "4 Mar 2026", "04 march 2026"}) {
    EXPECT_EQ(orvane::parseDate(text), expected) << text;
  }
  EXPECT_EQ(orvane::parseDate("2026-03-04T10:30:15"), orvane::makeDate(2026, 3, 4, 10, 30, 15));
  // A time without a date falls on 30 December 1899, the day of serial 0.
  EXPECT_EQ(orvane::parseDate("10:30"), orvane::makeDate(1899, 12, 30, 10, 30));
}

TEST(VariantDates, SplitRoundTripsAcrossTheEpoch) {
  for (const auto& [y, m, d] : {std::tuple{1899, 12, 29}, {1900, 3, 1}, {2000, 2, 29}}) {
    const auto parts = orvane::splitDate(orvane::makeDate(y, m, d, 6, 0, 0));
    EXPECT_EQ(std::tuple(parts.year, parts.month, parts.day, parts.hour), std::tuple(y, m, d, 6));
  }
  // Before the epoch the fraction still counts forward from midnight: day -1 at 6:00 is -1.25, not
  // -0.75.
  EXPECT_DOUBLE_EQ(orvane::makeDate(1899, 12, 29, 6).serial, -1.25);
}

}  // namespace
