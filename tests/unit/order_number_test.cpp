/*
 * Checks order ids built from five random hexadecimal digits followed by the current date and
 * time, written in the regional short form and stripped of separators. The suffix depends on two
 * outside inputs, the clock and the ORVANE_LOCALE setting, so each test fixes both before it calls
 * GetOrderId and keeps those objects alive until the id has been read.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "fixtures/scoped_setting.hpp"
#include "frame/clock.hpp"
#include "orvane/ordernumber.hpp"
#include "text/regional_date.hpp"

namespace {

using orvane::frame::FixedClock;
using orvane::test::ScopedSetting;

TEST(OrderNumber, FiveRandomDigitsThenDateAndTime) {
  const ScopedSetting locale("ORVANE_LOCALE", "en_GB");
  const FixedClock clock{orvane::makeDate(2025, 12, 18, 21, 50, 0)};
  orvane::orderNumber numbers;
  // regex_match has to cover the whole id, so this also fixes its length: 5 random digits, 8 for
  // the date and 6 for the time, 19 characters.
  const std::regex shape("[0-9A-F]{5}18122025215000");
  std::set<std::string> digits;
  for (int call = 0; call < 2000; ++call) {
    const std::string id = numbers.GetOrderId();
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    digits.insert(id.substr(0, 5));
  }
  // 2000 draws from 1,048,576 values repeat a few times at most; a stuck source repeats always.
  EXPECT_GT(digits.size(), 1990u);
}

TEST(OrderNumber, FollowsTheRegionalSettingWithoutSeparators) {
  const FixedClock clock{orvane::makeDate(2025, 12, 18, 21, 50, 7)};
  // Slashes, colons and spaces go, including the narrow no-break space before PM, but the German
  // dots stay: "18.12.25 21:50:07" gives "18.12.25215007".
  const struct {
    const char* locale;
    const char* dateTime;
    const char* suffix;
  } cases[] = {
      {"en_GB", "18/12/2025 21:50:07", "18122025215007"},
      {"en_US", "12/18/25 9:50:07\u202FPM", "12182595007PM"},
      {"de_DE", "18.12.25 21:50:07", "18.12.25215007"},
      {"ja_JP", "2025/12/18 21:50:07", "20251218215007"},
  };
  orvane::orderNumber numbers;
  for (const auto& c : cases) {
    // The full regional text is checked first, so a failure shows whether the formatting or the
    // stripping went wrong.
    EXPECT_EQ(orvane::text::shortDateTime(orvane::frame::localNow(), c.locale), c.dateTime)
        << c.locale;
    const ScopedSetting locale("ORVANE_LOCALE", c.locale);
    const std::string id = numbers.GetOrderId();
    EXPECT_EQ(id.substr(5), c.suffix) << c.locale;
  }
}

TEST(OrderNumber, MidnightStillCarriesItsTime) {
  const ScopedSetting locale("ORVANE_LOCALE", std::nullopt);
  // A date made without a time is midnight, and the suffix must still end in 000000. With the
  // setting absent, the day comes first.
  const FixedClock clock{orvane::makeDate(2026, 1, 2)};
  EXPECT_EQ(orvane::orderNumber().GetOrderId().substr(5), "02012026000000");
}

}  // namespace
