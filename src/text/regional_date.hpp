#pragma once

#include <string>
#include <string_view>

#include "orvane/variant.hpp"

// Dates and times written as the server's regional setting writes them.
namespace orvane::text {

// The locale of the setting ORVANE_LOCALE (default "en_GB").
std::string serverLocale();

// The locale's short date, a space and its time with seconds ("18/12/2025 21:50:00" in en_GB,
// "12/18/25 9:50:00 PM" in en_US, where the locale puts a no-break space before "PM").
std::string shortDateTime(Date value, std::string_view locale);

}  // namespace orvane::text
