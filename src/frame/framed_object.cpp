#include "orvane/framed_object.hpp"

#include "frame/thread_state.hpp"

namespace orvane {

void FramedObject::sysDebugWork(bool& bDebug) { frame::state().CurrentSysDebug = bDebug; }

void FramedObject::onErrorOnlyWork(bool& bErrOnly) { frame::state().CurrentOnErrorOnly = bErrOnly; }

void FramedObject::remoteHostIPWork(std::string& IPAddress) {
  frame::state().CurrentRemoteHostIP = IPAddress;
}

void FramedObject::connectionWork(std::string& connectionString) {
  frame::state().CurrentConnectionString = connectionString;
}

void FramedObject::textIDWork(std::int32_t& TxtID) { frame::state().CurrentTextID = TxtID; }

}  // namespace orvane
