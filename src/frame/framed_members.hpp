#pragma once

#include "frame/member_binding.hpp"
#include "orvane/framed_object.hpp"

namespace orvane::frame {

// Registers the frame members shared by `address` and `MailMerge`.
template <class C>
void addFrameMembers(ClassBuilder<C>& builder) {
  builder.method("SysDebug", &FramedObject::SysDebug, {"bDebug"}, 1)
      .method("OnErrorOnly", &FramedObject::OnErrorOnly, {"bErrOnly"}, 1)
      .method("RemoteHostIP", &FramedObject::RemoteHostIP, {"IPAddress"}, 1)
      .method("Connection", &FramedObject::Connection, {"connectionString"}, 1)
      .method("TextID", &FramedObject::TextID, {"TxtID"}, 1)
      .property("LastSql", &FramedObject::LastSql)
      .property("LastError", &FramedObject::LastError);
}

}  // namespace orvane::frame
