#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvane/export.hpp"
#include "orvane/variant.hpp"

namespace orvane {

// An optional argument whose omission has an effect of its own: `given` tells an omitted argument
// from one passed with the zero value.
template <class T>
struct Optional {
  bool given = false;
  T value{};

  // An omitted argument.
  Optional() = default;
  // A given argument; implicit so that callers pass plain values.
  Optional(T v) : given(true), value(std::move(v)) {}
  // The value, or `fallback` when the caller left the argument out.
  T valueOr(T fallback) const { return given ? value : std::move(fallback); }
};

class Object;
struct Error;

// One parameter of a member as late binding sees it.
struct ParameterInfo {
  std::string name;
  VarType type;          // the declared type; Empty stands for Variant (any value)
  bool byReference;      // written back to the caller after the call
  bool omissionTracked;  // an Optional<T> argument
};

// A method or property of a class, registered once per class.
struct ORVANE_EXPORT MemberInfo {
  enum class Kind { Method, Property };
  std::string name;
  Kind kind = Kind::Method;
  std::vector<ParameterInfo> parameters;
  std::size_t required = 0;  // leading parameters that may not be omitted
  // Calls the member with the caller's arguments (by reference; nullptr = omitted).
  std::function<Variant(Object&, std::span<Variant* const>)> call;
  // Assigns a property; empty for methods and read-only properties.
  std::function<void(Object&, const Variant&)> put;
  // The position of the argument that becomes the calling thread's connection string, or npos.
  std::size_t connectionParameter = static_cast<std::size_t>(-1);
  // For a member bound to a checked public member: where that member sits in an object, by which
  // the typed call finds its binding; empty for others.
  std::function<const void*(const Object&)> checkedMember;

  // The 0-based place of the parameter of that name in any letter case, or npos: the one rule by
  // which named arguments find their parameter.
  std::size_t parameterIndex(std::string_view name) const;
};

// The members of one class, found by name without regard to letter case.
class ORVANE_EXPORT ClassInfo {
 public:
  explicit ClassInfo(std::string name);
  // The class name without "Orvane.", as registered.
  const std::string& name() const { return name_; }
  // Adds a member; a second member of the same name (in any case) replaces nothing and throws.
  void add(MemberInfo member);
  // The member of that name, or nullptr.
  const MemberInfo* find(std::string_view name) const;
  // Every member in the order the class registered them.
  std::vector<const MemberInfo*> members() const;
  // Makes a member already added the default member: the one a call without a member name
  // reaches, as page scripts reach it by indexing the object (`rpt(1)`). Throws for a name the
  // class does not have.
  void setDefaultMember(std::string_view name);
  // The default member, or nullptr for a class without one.
  const MemberInfo* defaultMember() const { return find(defaultMember_); }
  // Makes a read-only property already added the enumerator: the object it gives (with `Count`
  // and `Item(position)` from 1) is what a for-each over an object of the class walks. Throws for
  // a name the class does not have.
  void setEnumerator(std::string_view name);
  // The enumerator property, or nullptr for a class that cannot be walked.
  const MemberInfo* enumerator() const { return find(enumerator_); }

 private:
  const MemberInfo& existing(std::string_view name) const;

  std::string name_;
  std::unordered_map<std::string, MemberInfo> members_;
  std::vector<std::string> order_;  // the keys of members_ as they were added
  std::string defaultMember_;
  std::string enumerator_;
};

// One argument of a named call: the parameter's name, in any letter case, and the argument, passed
// by reference as invoke's are (nullptr = omitted).
struct NamedArgument {
  std::string_view name;
  Variant* value = nullptr;
};

// A library object, created by name and called late-bound. It is bound to the thread that created
// it: a call from any other thread fails with -2147417842.
class ORVANE_EXPORT Object : public std::enable_shared_from_this<Object> {
 public:
  // Binds the object to the calling thread.
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The class's registered members.
  virtual const ClassInfo& classInfo() const = 0;

  // Calls a method, or reads a property, by name in any letter case; an empty name calls the
  // class's default member. Arguments pass by reference (a nullptr is an omitted argument) and
  // are written back after the call. Unknown member, or no default member: 438; more arguments
  // than declared: 450; a required one omitted: 449.
  Variant invoke(std::string_view member, std::span<Variant* const> arguments = {});
  // Calls a method, or reads a property, with arguments by parameter name (letter case ignored,
  // as page scripts write them) after any given by position; every other parameter is omitted.
  // A name the member has no parameter of: 448; a parameter named twice, or named and given by
  // position too: 5. Otherwise as invoke, by-reference write-back included.
  Variant invokeNamed(std::string_view member, std::span<const NamedArgument> named,
                      std::span<Variant* const> positional = {});
  // Reads a property (or calls a method without result use): the same as invoke.
  Variant get(std::string_view property, std::span<Variant* const> arguments = {});
  // Assigns a property; 450 for a read-only property, 438 when there is no such property.
  void put(std::string_view property, const Variant& value);

  // "Orvane." followed by the class name.
  std::string progId() const;

 private:
  void checkThread() const;
  const MemberInfo& member(std::string_view name) const;
  Error noSuchMember(std::string_view name) const;
  Variant call(const MemberInfo& info, std::span<Variant* const> arguments);
  std::thread::id creator_;
};

}  // namespace orvane
