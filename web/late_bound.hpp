#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/object.hpp"
#include "orvane/variant.hpp"

// The site reaches the library as page scripts do: objects created by class name and members
// called by name, arguments passed by reference.
namespace orvane::web {

// The arguments of one late-bound call. Each is passed by reference, so after the call it holds
// what the member wrote back.
class Arguments {
 public:
  Arguments() = default;
  Arguments(std::initializer_list<Variant> values);
  // Appends an argument with a value.
  Arguments& add(Variant value);
  // Appends an argument the caller leaves out.
  Arguments& omit();
  // The argument at that position, as the call left it.
  Variant& operator[](std::size_t position) { return values_.at(position); }
  // One pointer per argument, nullptr for an omitted one, as Object::invoke takes them.
  std::vector<Variant*> references();

 private:
  std::deque<Variant> values_;
  std::vector<bool> given_;
};

// One library object of the calling thread, created by its class name ("Orvane.address").
class LibraryObject {
 public:
  explicit LibraryObject(std::string_view progId);
  // An object a member returned (Variant::toObject gives it, 13 when the value holds none).
  explicit LibraryObject(ObjectRef object) : object_(std::move(object)) {}
  // Calls a method (or reads a property with arguments) and gives its result.
  Variant call(std::string_view member, Arguments& arguments);
  Variant call(std::string_view member, Arguments&& arguments = {});
  // Reads a property.
  Variant get(std::string_view property);
  // Assigns a property.
  void put(std::string_view property, const Variant& value);

 private:
  ObjectRef object_;
};

// Gives the calling thread the library state of one request: the site's connection string, the
// session's text set, the client's address and both debug switches off, whatever an earlier
// request served by the same worker thread left behind.
void beginRequestState(const std::string& connectionString, std::int32_t textId,
                       const std::string& remoteAddress);

// The text as a SQL string literal: between single quotes, its quotes doubled by
// Helper.returnSQLFriendlyString.
std::string sqlText(std::string_view text);

}  // namespace orvane::web
