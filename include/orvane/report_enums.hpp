#pragma once

#include <cstdint>

namespace orvane {

// The type of a report parameter value. The values travel to and from the database as plain
// integers, and a property of this type holds any 32-bit integer: nothing checks membership.
enum ReportParameterDataType : std::int32_t {
  rpdtNumber = 1,
  rpdtDateTime = 2,
  rpdtText = 3,
  rpdtBoolean = 4,
  rpdtCurrency = 5,
  rpdtDate = 6,
  rpdtUnknown = 7,
  rpdtSQL = 8,
};

// The status of a report page instance, carried and stored as a plain integer.
enum ReportPageInstanceStatus : std::int32_t {
  rpisActive = 1,
  rpisPaused = 2,
  rpisDeleted = 3,
  rpisNotConfigured = 4,
};

// The status of a report, carried and stored as a plain integer; a cleared report is "unknown".
enum ReportStatusEnum : std::int32_t {
  rsRepStatusActive = 1,
  rsRepStatusPaused = 2,
  rsRepStatusDeleted = 3,
  rsRepStatusUnknown = 99,
};

}  // namespace orvane
