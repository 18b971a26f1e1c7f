/*
 * Calls library members by name and passes their arguments by pointer. Arguments stores the
 * values, references() points into that store, and LibraryObject::call hands the pointers to
 * invoke, so what a member changes is read back from the same Arguments. The free functions each
 * create an object of their own for one task.
 */
#include "web/late_bound.hpp"

#include "orvane/catalogue.hpp"

namespace orvane::web {

Arguments::Arguments(std::initializer_list<Variant> values) {
  for (const Variant& value : values) add(value);
}

Arguments& Arguments::add(Variant value) {
  values_.push_back(std::move(value));
  given_.push_back(true);
  return *this;
}

// An empty Variant still fills the place, so positions stay in step: add, omit, add leaves the
// second value at position 2.
Arguments& Arguments::omit() {
  values_.emplace_back();
  given_.push_back(false);
  return *this;
}

std::vector<Variant*> Arguments::references() {
  std::vector<Variant*> pointers;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    pointers.push_back(given_[i] ? &values_[i] : nullptr);
  }
  return pointers;
}

LibraryObject::LibraryObject(std::string_view progId) : object_(create(progId)) {}

Variant LibraryObject::call(std::string_view member, Arguments& arguments) {
  const std::vector<Variant*> references = arguments.references();
  return object_->invoke(member, references);
}

// The named parameter is an lvalue, so this reaches the overload above; what the member writes
// back is lost with the temporary.
Variant LibraryObject::call(std::string_view member, Arguments&& arguments) {
  return call(member, arguments);
}

Variant LibraryObject::get(std::string_view property) { return object_->get(property); }

void LibraryObject::put(std::string_view property, const Variant& value) {
  object_->put(property, value);
}

void beginRequestState(const std::string& connectionString, std::int32_t textId,
                       const std::string& remoteAddress) {
  LibraryObject frame("Orvane.address");
  frame.call("Connection", {connectionString});
  frame.call("TextID", {textId});
  frame.call("RemoteHostIP", {remoteAddress});
  frame.call("SysDebug", {false});
  frame.call("OnErrorOnly", {false});
}

// O'Brien comes back as 'O''Brien' with the outer quotes included, so a caller adds none.
std::string sqlText(std::string_view text) {
  LibraryObject helper("Orvane.Helper");
  return "'" + helper.call("returnSQLFriendlyString", {text}).toString() + "'";
}

}  // namespace orvane::web
