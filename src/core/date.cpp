/*
 * Converts between date text, calendar parts and a serial number that counts days from 30 December
 * 1899, with the time of day as a fraction. parseDate reads the text through Reader, checks the
 * ranges and hands the parts to makeDate, which checks nothing itself. formatDate goes the other
 * way through splitDate. Both directions share a day count based on 1970-01-01, which kEpoch
 * shifts to the serial's own day zero.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/ascii_case.hpp"
#include "orvane/error.hpp"
#include "orvane/variant.hpp"

namespace orvane {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// Days from 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
  // Years run from March here, so January and February count with the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
  // era -1, not 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 1532 / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing, so the last day of an era stays in year 399: (146096
  // - 100 + 4 - 1) / 365 = 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long year = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(year + (m <= 2));
}

const long kEpoch = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be 1 to 12, as it indexes the table.
  return month == 2 && leap ? 29 : days[month - 1];
}

// A small reader over the date text; every failure is a type mismatch.
struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  bool atEnd() const { return pos >= text.size(); }
  void skipSpaces() {
    while (!atEnd() && text[pos] == ' ') ++pos;
  }
  // Stops after maxDigits and leaves further digits unread: "12345" with a limit of 4 gives 1234
  // and the 5 remains. Without a digit the position does not move.
  std::optional<int> number(std::size_t maxDigits) {
    std::size_t start = pos;
    int value = 0;
    while (!atEnd() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
  }
  bool accept(char c) {
    if (!atEnd() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  std::optional<int> monthName() {
    std::size_t start = pos;
    while (!atEnd() && std::isalpha(static_cast<unsigned char>(text[pos]))) ++pos;
    const std::string word = text::asciiLower(text.substr(start, pos - start));
    if (word.size() < 3) return std::nullopt;
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
      const std::string_view full = kMonthNames[i];
      // Only the full name or exactly three letters match, so "sep" gives 9 and "sept" gives
      // nothing.
      if (word == full || (word.size() == 3 && full.substr(0, 3) == word)) {
        return static_cast<int>(i + 1);
      }
    }
    return std::nullopt;
  }
};

// Never returns, which is why callers may dereference an optional right after testing it.
[[noreturn]] void mismatch() { throw err::standard(err::TypeMismatch); }

void readTime(Reader& r, int& hour, int& minute, int& second) {
  auto h = r.number(2);
  if (!h || !r.accept(':')) mismatch();
  auto mi = r.number(2);
  if (!mi) mismatch();
  int s = 0;
  if (r.accept(':')) {
    auto sv = r.number(2);
    if (!sv) mismatch();
    s = *sv;
    // Fractions of a second are read past and dropped.
    if (r.accept('.')) r.number(9);
  }
  if (*h > 23 || *mi > 59 || s > 59) mismatch();
  hour = *h;
  minute = *mi;
  second = s;
}

}  // namespace

Date makeDate(int year, int month, int day, int hour, int minute, int second) {
  const long days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch;
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // The fraction counts forward within its day even before day zero, so it is subtracted there: 29
  // December 1899 06:00 is -1.25.
  return Date{days >= 0 ? days + time : days - time};
}

DateParts splitDate(Date value) {
  double whole = std::trunc(value.serial);
  long seconds = std::lround(std::fabs(value.serial - whole) * 86400.0);
  // Rounding can reach a full day: 1.999999 gives 86400 seconds and becomes day 2 at 00:00:00.
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += value.serial >= 0 ? 1 : -1;
  }
  DateParts parts{};
  civilFromDays(static_cast<long>(whole) + kEpoch, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);
  return parts;
}

std::string formatDate(Date value) {
  const DateParts p = splitDate(value);
  char buffer[40];
  const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
  // Day zero stands for a time without a date, so 0.5 prints as "12:00:00" and 0 as "00:00:00".
  if (value.serial == 0 || (std::trunc(value.serial) == 0 && hasTime)) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  } else if (!hasTime) {
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", p.day, p.month, p.year);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year,
                  p.hour, p.minute, p.second);
  }
  return buffer;
}

Date parseDate(std::string_view text) {
  Reader r{text};
  r.skipSpaces();
  // Text with only a time keeps this date, which is serial day zero, so formatDate prints it as a
  // time again.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  const std::size_t start = r.pos;
  auto first = r.number(4);
  if (!first) mismatch();
  if (r.accept(':')) {
    // The number just read was the hour, so the reader goes back and readTime takes the time from
    // its start.
    r.pos = start;
    readTime(r, hour, minute, second);
  } else if (r.pos - start == 4 && r.accept('-')) {
    year = *first;
    auto m = r.number(2);
    if (!m || !r.accept('-')) mismatch();
    auto d = r.number(2);
    if (!d) mismatch();
    month = *m;
    day = *d;
  } else if (r.accept('/')) {
    auto m = r.number(2);
    if (!m || !r.accept('/')) mismatch();
    auto y = r.number(4);
    if (!y) mismatch();
    day = *first;
    month = *m;
    // Years below 100 are split at 30: 29 becomes 2029 and 30 becomes 1930.
    year = *y < 100 ? (*y < 30 ? 2000 + *y : 1900 + *y) : *y;
  } else {
    r.skipSpaces();
    auto m = r.monthName();
    if (!m) mismatch();
    r.skipSpaces();
    auto y = r.number(4);
    if (!y) mismatch();
    day = *first;
    month = *m;
    year = *y;
  }
  // The month is tested first because daysInMonth relies on it.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) mismatch();
  if (!r.atEnd() && (r.text[r.pos] == 'T' || r.text[r.pos] == ' ')) {
    ++r.pos;
    r.skipSpaces();
    if (!r.atEnd()) readTime(r, hour, minute, second);
  }
  r.skipSpaces();
  if (!r.atEnd()) mismatch();
  return makeDate(year, month, day, hour, minute, second);
}

}  // namespace orvane
