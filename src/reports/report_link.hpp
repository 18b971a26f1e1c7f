#pragma once

#include <cstdint>
#include <string>

// The signing half of signed render links (see include/orvane/report_link.hpp).
namespace orvane::reports {

// The signed fields that follow a render query's "ParamCount=n" when links are signed, for the
// report and page at `now` (seconds since 1970): "&ReportRef=...&Signature=S", S covering
// `query` and the fields before it. Empty text when links are not signed; error 5 naming the
// setting when a setting is missing or malformed.
std::string signedFields(const std::string& query, std::int32_t reportRef, std::int32_t pageRef,
                         std::int64_t now);

// Seconds since 1970 now.
std::int64_t unixNow();

}  // namespace orvane::reports
