#pragma once

#include <functional>
#include <string>
#include <utility>

#include "db/backend.hpp"
#include "frame/trap.hpp"
#include "orvane/framed_object.hpp"

// Pieces shared by the list loading and the recipient methods of `MailMerge`.
namespace orvane::mailmerge {

// Runs the statement on the thread's current connection and hands each row to `each` as it
// arrives, so that a failure at one row keeps what was done for the rows before it.
void forEachRow(const std::string& statement, const std::function<void(const db::Rows&)>& each);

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
