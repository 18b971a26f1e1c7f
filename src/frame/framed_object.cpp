/*
 * Stores the settings in frame::state() rather than in the object, so a later call replaces the
 * earlier value even when it comes through another object using the same state.
 */
#include "orvane/framed_object.hpp"

#include "frame/boundary.hpp"
#include "frame/thread_state.hpp"

namespace orvane {

void FramedObject::SysDebug(bool& bDebug) { frame::state().CurrentSysDebug = bDebug; }

void FramedObject::OnErrorOnly(bool& bErrOnly) { frame::state().CurrentOnErrorOnly = bErrOnly; }

void FramedObject::RemoteHostIP(std::string& IPAddress) {
  // The text is checked before the body runs, so a refused address leaves the previous one in
  // place.
  frame::entryPoint([&]() { frame::state().CurrentRemoteHostIP = IPAddress; }, IPAddress);
}

void FramedObject::Connection(std::string& connectionString) {
  frame::entryPoint([&]() { frame::state().CurrentConnectionString = connectionString; },
                    connectionString);
}

void FramedObject::TextID(std::int32_t& TxtID) { frame::state().CurrentTextID = TxtID; }

}  // namespace orvane
