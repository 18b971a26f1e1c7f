#pragma once

#include <string_view>

namespace orvane::frame {

// Writes one entry to the event log an administrator reads, for what would otherwise need a user:
// the library runs unattended, so nothing ever waits for one. The entry goes to syslog (facility
// user, ident "Orvane") unless ORVANE_EVENT_LOG names a file, to which it is appended as one line
// with the local time. Line breaks and other control characters in the title and message become
// spaces, so one entry is always one line. Writing never fails the caller: a file that cannot be
// written gives way to syslog, and a syslog that cannot be reached to standard error.
void writeEventLog(std::string_view title, std::string_view message);

}  // namespace orvane::frame
