/*
 * Binds FramedObject's own methods and properties into the builder of a class derived from it, so
 * the `address` and `MailMerge` descriptions share one list and a member added here appears in
 * both.
 */
#pragma once

#include "frame/member_binding.hpp"
#include "orvane/framed_object.hpp"

namespace orvane::frame {

// Adds the frame members that every FramedObject (`address`, `MailMerge`) shares.
template <class C>
void addFrameMembers(ClassBuilder<C>& builder) {
  builder.method("SysDebug", &FramedObject::SysDebug, required("bDebug"))
      .method("OnErrorOnly", &FramedObject::OnErrorOnly, required("bErrOnly"))
      .method("RemoteHostIP", &FramedObject::RemoteHostIP, required("IPAddress"))
      .method("Connection", &FramedObject::Connection, required("connectionString"))
      .method("TextID", &FramedObject::TextID, required("TxtID"))
      .property("LastSql", &FramedObject::LastSql)
      .property("LastError", &FramedObject::LastError);
}

}  // namespace orvane::frame
