#pragma once

#include <string>
#include <utility>

#include "frame/trap.hpp"
#include "orvane/framed_object.hpp"

// Pieces shared by the list loading and the recipient methods of `MailMerge`.
namespace orvane::mailmerge {

// The trap of the methods that run a statement of their own: a failure leaves "number:
// description" in LastError and the statement being run (empty before there is one) in LastSql.
template <class Body>
void trapWithStatement(FramedObject& object, const std::string& statement, Body&& body) {
  frame::trapped(std::forward<Body>(body), [&](const Error& failure) {
    object.LastError = frame::numberAndDescription(failure);
    object.LastSql = statement;
  });
}

}  // namespace orvane::mailmerge
