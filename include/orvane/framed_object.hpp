#pragma once

#include <cstdint>
#include <string>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// The frame members that `address` and `MailMerge` share: five methods that set the calling
// thread's state (seen by every object on the thread, never read back) and the trace texts.
class ORVANE_EXPORT FramedObject : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void sysDebugWork(bool& bDebug);
  void onErrorOnlyWork(bool& bErrOnly);
  void remoteHostIPWork(std::string& IPAddress);
  void connectionWork(std::string& connectionString);
  void textIDWork(std::int32_t& TxtID);

 public:
  // Turns the debug trap of the trapped methods on or off for this thread.
  Checked<&FramedObject::sysDebugWork> SysDebug{this};
  // With true, trapped methods write LastError only when they fail (no success report).
  Checked<&FramedObject::onErrorOnlyWork> OnErrorOnly{this};
  // The client's address, for label display restricted to one client.
  Checked<&FramedObject::remoteHostIPWork> RemoteHostIP{this};
  // The thread's connection string, replaced also when empty.
  Checked<&FramedObject::connectionWork> Connection{this};
  // The text set whose labels are shown.
  Checked<&FramedObject::textIDWork> TextID{this};

  // The last statement a writing method ran, or the one running when a trapped failure struck.
  std::string LastSql;
  // The last failure text, validation message list or success report.
  std::string LastError;
};

}  // namespace orvane
