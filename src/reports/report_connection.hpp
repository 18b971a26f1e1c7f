#pragma once

#include <string>

#include "db/pool.hpp"

namespace orvane::general {

// A copy of the thread's current connection string, the one every report operation opens with.
std::string GetCurrentConnectionString();

}  // namespace orvane::general

namespace orvane::reports {

// A connection for the thread's current connection string, lent for one report operation.
db::PooledConnection openReportConnection();

// The connection of one load or add operation of a parameter set, parked in the thread's report
// connection slot for as long as it lives, so that privAddParameter runs its query on it. The slot
// holds what it held before once this is gone.
class ParkedConnection {
 public:
  ParkedConnection();
  ~ParkedConnection();
  ParkedConnection(const ParkedConnection&) = delete;
  ParkedConnection& operator=(const ParkedConnection&) = delete;

 private:
  db::PooledConnection connection_;
  db::Connection* previous_;
};

// The connection in the thread's report connection slot; 91 when none is parked there (a
// privAddParameter called on its own).
db::Connection& ReportParameterConnection();

}  // namespace orvane::reports
