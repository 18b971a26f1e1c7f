#include "text/regional_date.hpp"

#include <unicode/udat.h>

#include <cmath>
#include <memory>

#include "orvane/error.hpp"
#include "settings/settings.hpp"
#include "text/unicode.hpp"

namespace orvane::text {
namespace {

struct FormatCloser {
  void operator()(UDateFormat* format) const { udat_close(format); }
};

// Days from the zero date (30 December 1899) to the Unix epoch.
constexpr double kUnixEpochSerial = 25569;

// A date is local wall time; formatting it in UTC writes those very fields.
std::u16string formatted(Date value, std::string_view locale, UDateFormatStyle time,
                         UDateFormatStyle date) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string name(locale);
  std::unique_ptr<UDateFormat, FormatCloser> format(
      udat_open(time, date, name.c_str(), u"UTC", -1, nullptr, 0, &status));
  if (U_FAILURE(status)) throw Error(err::InvalidProcedureCall, "the locale cannot write dates");
  // Whole seconds, so that a serial a hair below the second does not write the second before.
  const UDate millis = std::round((value.serial - kUnixEpochSerial) * 86400.0) * 1000.0;
  UChar buffer[128];
  const int32_t length = udat_format(format.get(), millis, buffer, 128, nullptr, &status);
  if (U_FAILURE(status)) throw Error(err::InvalidProcedureCall, "the locale cannot write dates");
  return std::u16string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string serverLocale() { return settings::get("ORVANE_LOCALE", "en_GB"); }

std::string shortDateTime(Date value, std::string_view locale) {
  return toUtf8(formatted(value, locale, UDAT_NONE, UDAT_SHORT) + u" " +
                formatted(value, locale, UDAT_MEDIUM, UDAT_NONE));
}

}  // namespace orvane::text
