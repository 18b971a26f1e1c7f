/*
 * Checks fCheckCC, which takes a card number, a type code and an expiry and returns "True" or the
 * failed tests joined by semicolons. The fixture holds the clock at a fixed date, because the
 * expiry test compares against the current month. Tables of cases then cover the number and type,
 * the expiry limits, and input that cannot be converted and fails with an error instead of a
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/failure.hpp"
#include "frame/clock.hpp"
#include "orvane/cccheck.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::frame::FixedClock;
using orvane::test::failureOf;

// Every case runs on 18 December 2025, so that the current month is 12/2025.
class CardCheck : public testing::Test {
 protected:
  // Month and year are taken by value, so fCheckCC works on copies that belong to this call.
  std::string check(const std::string& number, const std::string& type, std::string month,
                    std::string year) {
    return card.fCheckCC(number, type, month, year);
  }

  FixedClock clock{orvane::makeDate(2025, 12, 18, 21, 50)};
  orvane::cccheck card;
};

// The order of messages is fixed: type, length, checksum, unknown type, expiry. The checksum needs
// a sum divisible by 10: 4111111111111111 gives 30 and passes, and a final 2 makes it 31. An empty
// number sums to 0, so it fails on type and length but not on the checksum.
TEST_F(CardCheck, ReportsEveryFailedTestInOrder) {
  const struct {
    const char* number;
    const char* type;
    const char* month;
    const char* year;
    const char* result;
  } cases[] = {
      {"5555555555554444", "M", "1", "2027", "True"},
      {"5555 5555 5555 4444", "M", "1", "2027", "True"},
      {"5555-5555-5555-4444", "m", "1", "2027", "True"},
      {"4111111111111111", "V", "1", "2027", "True"},
      {"4222222222222", "V", "1", "2027", "True"},
      {"400000000000006", "V", "1", "2027", "Wrong length"},
      {"4111111111111111", "DE", "1", "2027", "True"},
      {"378282246310005", "A", "1", "2027", "True"},
      {"30569309025904", "C", "1", "2027", "True"},
      {"6011111111111117", "D", "1", "2027", "True"},
      {"201400000000009", "E", "1", "2027", "True"},
      {"214900000000003", "E", "1", "2027", "True"},
      {"3530111333300000", "J", "1", "2027", "True"},
      {"378282246310005", "J", "1", "2027", "True"},
      {"213100000000001", "J", "1", "2027", "True"},
      {"1800000000000000", "J", "1", "2027", "True"},
      {"9000000000000001", "SW", "1", "2027", "True"},
      {"90000000000000001", "SW", "1", "2027", "Wrong length"},
      {"4111111111111111", "M", "1", "2027", "Wrong card type"},
      {"4111111111111112", "V", "1", "2027", "Wrong checksum"},
      {"4111111111111111", "X", "1", "2027", "Wrong card type;Wrong length;Unknown cardtype"},
      {"4111111111111111", " V", "1", "2027", "Wrong card type;Wrong length;Unknown cardtype"},
      {"1", "X", "1", "2001",
       "Wrong card type;Wrong length;Wrong checksum;Unknown cardtype;Invalid expiry date"},
      {"", "M", "1", "2027", "Wrong card type;Wrong length"},
      {"4111111111111112", "V", "", "", "Wrong checksum;Invalid expiry date"},
      // Type "O" looks at nothing else, so not even a year that is no number fails.
      {"", "O", "", "", "True"},
      {"not a number", "o", "abc", "abc", "True"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check(c.number, c.type, c.month, c.year), c.result)
        << c.number << " " << c.type << " " << c.month << "/" << c.year;
  }
}

// The year is compared first, and the month only has to be no less than the current one, so 13
// passes in 2025. An empty month or year is invalid, not an error.
TEST_F(CardCheck, ExpiryCountsTheCurrentMonthAsValid) {
  const struct {
    const char* month;
    const char* year;
    bool valid;
  } cases[] = {
      {"12", "2025", true},
      {"11", "2025", false},
      {"1", "2026", true},
      {"12", "2024", false},
      {"", "2027", false},
      {"1", "", false},
      {"13", "2025", true},
      {" 12 ", "2025", true},
      // Two digits are a year long past.
      {"25", "25", false},
      // The month counts only in the current year.
      {"99", "2026", true},
      {"abc", "2026", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check("5555555555554444", "M", c.month, c.year),
              c.valid ? "True" : "Invalid expiry date")
        << c.month << "/" << c.year;
  }
}

// The year is always converted, and 40000 is more than a 16-bit integer holds. The month is
// converted only when the year is the current one, so "xx" fails with 2025 while "abc" passed with
// 2026 above.
TEST_F(CardCheck, ExpiryThatIsNoNumberFails) {
  const struct {
    const char* month;
    const char* year;
    long number;
  } cases[] = {
      {"1", "abc", orvane::err::TypeMismatch},
      {"1", "40000", orvane::err::Overflow},
      {"xx", "2025", orvane::err::TypeMismatch},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { check("5555555555554444", "M", c.month, c.year); }).number, c.number)
        << c.month << "/" << c.year;
  }
}

TEST_F(CardCheck, TheClockDecidesTheCurrentMonth) {
  // This clock takes over from the fixture's while it is in scope, so 12/2025, valid in the other
  // tests, has now expired.
  const FixedClock nextYear{orvane::makeDate(2026, 1, 2)};
  EXPECT_EQ(check("5555555555554444", "M", "12", "2025"), "Invalid expiry date");
  EXPECT_EQ(check("5555555555554444", "M", "1", "2026"), "True");
}

}  // namespace
