#pragma once

#include <cstdint>
#include <string>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// The frame members that `address` and `MailMerge` share: five methods that set the calling
// thread's state (seen by every object on the thread, never read back) and the trace texts.
class ORVANE_EXPORT FramedObject : public Object {
 public:
  // Turns the debug trap of the trapped methods on or off for this thread.
  void SysDebug(bool& bDebug);
  // With true, trapped methods write LastError only when they fail (no success report).
  void OnErrorOnly(bool& bErrOnly);
  // The client's address, for label display restricted to one client.
  void RemoteHostIP(std::string& IPAddress);
  // The thread's connection string, replaced also when empty.
  void Connection(std::string& connectionString);
  // The text set whose labels are shown.
  void TextID(std::int32_t& TxtID);

  // The last statement a writing method ran, or the one running when a trapped failure struck.
  std::string LastSql;
  // The last failure text, validation message list or success report.
  std::string LastError;
};

}  // namespace orvane
