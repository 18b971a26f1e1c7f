#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/export.hpp"

// Signed render links. With ORVANE_REPORT_SIGNATURE=hmac-sha256, Report::ReportRenderURL appends
// to its query "&ReportRef=r&PageRef=p&Expires=T&KeyId=k&Signature=S": T is the second since 1970
// at which the link expires (ORVANE_REPORT_LINK_LIFETIME seconds on, 900 by default), k names the
// key of ORVANE_REPORT_HMAC_KEYS ("id:key,id:key"; the first signs, every one verifies) and S is
// the lower-case hexadecimal HMAC-SHA256, under that key, of the query up to "&Signature". A link
// whose parameters are dropped, renamed, swapped or repeated no longer verifies.
namespace orvane {

// What a report page learns from the signed fields of a render link.
struct ReportLinkCheck {
  // Empty when the link verifies; otherwise the check that failed, in words a page can show.
  std::string failure;
  std::int32_t reportRef = 0;
  std::int32_t pageRef = 0;
  // The query before the signed fields: the parameters, their checksums and "ParamCount=n".
  std::string parameters;
  bool valid() const { return failure.empty(); }
};

// Whether ReportRenderURL signs its links: ORVANE_REPORT_SIGNATURE is "hmac-sha256". Unset or
// empty is off; any other value fails with error 5 naming the setting.
ORVANE_EXPORT bool reportLinksSigned();

// Checks a render link's query (the text after "?") at `now`, seconds since 1970: its signed
// fields are whole, its key is one of ORVANE_REPORT_HMAC_KEYS, its signature matches, and it has
// not expired, in that order. A missing or malformed key setting fails with error 5 naming it; no
// key ever shows in a failure.
ORVANE_EXPORT ReportLinkCheck checkReportLink(std::string_view query, std::int64_t now);

}  // namespace orvane
