/*
 * Opens report connections from the thread's current connection string and keeps a per-thread slot
 * through which nested parameter queries share one connection.
 */
#include "reports/report_connection.hpp"

#include <utility>

#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace orvane::general {

std::string GetCurrentConnectionString() { return frame::state().CurrentConnectionString; }

}  // namespace orvane::general

namespace orvane::reports {
namespace {

// The report connection slot of the thread; empty between operations.
db::Connection*& slot() {
  thread_local db::Connection* parked = nullptr;
  return parked;
}

}  // namespace

db::PooledConnection openReportConnection() {
  return db::borrow(general::GetCurrentConnectionString());
}

// The connection is borrowed before the slot is changed, so a failed borrow leaves the slot as it
// was.
ParkedConnection::ParkedConnection()
    : connection_(openReportConnection()), previous_(std::exchange(slot(), &*connection_)) {}

// The slot is put back before connection_ is destroyed, so it does not point at a connection
// already given up. Nested objects must end in reverse order.
ParkedConnection::~ParkedConnection() { slot() = previous_; }

db::Connection& ReportParameterConnection() {
  if (slot() == nullptr) throw err::standard(err::ObjectNotSet);
  return *slot();
}

}  // namespace orvane::reports
