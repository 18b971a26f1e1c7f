#include "orvane/object.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ascii_case.hpp"
#include "frame/boundary.hpp"
#include "orvane/error.hpp"

namespace orvane {

std::size_t MemberInfo::parameterIndex(std::string_view name) const {
  const std::string key = text::asciiLower(name);
  const auto found =
      std::find_if(parameters.begin(), parameters.end(),
                   [&](const ParameterInfo& p) { return text::asciiLower(p.name) == key; });
  return found == parameters.end() ? std::string::npos
                                   : static_cast<std::size_t>(found - parameters.begin());
}

ClassInfo::ClassInfo(std::string name) : name_(std::move(name)) {}

void ClassInfo::add(MemberInfo member) {
  std::string key = text::asciiLower(member.name);
  const std::string name = member.name;
  const bool inserted = members_.emplace(key, std::move(member)).second;
  if (!inserted) throw Error(err::DuplicateKey, "member registered twice: " + name);
  order_.push_back(std::move(key));
}

std::vector<const MemberInfo*> ClassInfo::members() const {
  std::vector<const MemberInfo*> all;
  all.reserve(order_.size());
  for (const std::string& key : order_) all.push_back(&members_.at(key));
  return all;
}

const MemberInfo* ClassInfo::find(std::string_view name) const {
  const auto it = members_.find(text::asciiLower(name));
  return it == members_.end() ? nullptr : &it->second;
}

const MemberInfo& ClassInfo::existing(std::string_view name) const {
  const MemberInfo* member = find(name);
  if (member == nullptr) throw Error(err::NoSuchMember, "no member " + std::string(name));
  return *member;
}

void ClassInfo::setDefaultMember(std::string_view name) { defaultMember_ = existing(name).name; }

void ClassInfo::setEnumerator(std::string_view name) {
  const MemberInfo& member = existing(name);
  if (member.kind != MemberInfo::Kind::Property || !member.parameters.empty() || member.put) {
    throw Error(err::WrongArguments, "an enumerator is a read-only property: " + member.name);
  }
  enumerator_ = member.name;
}

Object::Object() : creator_(std::this_thread::get_id()) {}

Object::~Object() = default;

void Object::checkThread() const {
  if (std::this_thread::get_id() != creator_) throw err::standard(err::WrongThread);
}

Error Object::noSuchMember(std::string_view name) const {
  Error error = err::standard(err::NoSuchMember);
  error.message = error.description + ": " + progId() +
                  (name.empty() ? std::string(" has no default member")
                                : " has no member '" + std::string(name) + "'");
  return error;
}

const MemberInfo& Object::member(std::string_view name) const {
  checkThread();
  const MemberInfo* info = name.empty() ? classInfo().defaultMember() : classInfo().find(name);
  if (info == nullptr) throw noSuchMember(name);
  return *info;
}

Variant Object::call(const MemberInfo& info, std::span<Variant* const> arguments) {
  if (arguments.size() > info.parameters.size()) throw err::standard(err::WrongArguments);
  for (std::size_t i = 0; i < info.required; ++i) {
    if (i >= arguments.size() || arguments[i] == nullptr) {
      throw err::standard(err::ArgumentNotOptional);
    }
  }
  // The member's own call checks its text arguments (ClassBuilder): here only what converting
  // the arguments may throw is turned into orvane::Error.
  return frame::entryPoint([&] { return info.call(*this, arguments); });
}

Variant Object::invoke(std::string_view member, std::span<Variant* const> arguments) {
  return call(this->member(member), arguments);
}

Variant Object::invokeNamed(std::string_view member, std::span<const NamedArgument> named,
                            std::span<Variant* const> positional) {
  const MemberInfo& info = this->member(member);
  std::vector<Variant*> arguments(positional.begin(), positional.end());
  std::vector<bool> givenByName(info.parameters.size(), false);
  for (const NamedArgument& argument : named) {
    const std::size_t index = info.parameterIndex(argument.name);
    if (index == std::string::npos) throw err::standard(err::NamedArgumentNotFound);
    if (index < positional.size() || givenByName[index]) {
      throw err::invalidArgument("the argument " + info.parameters[index].name + " is given twice");
    }
    givenByName[index] = true;
    if (index >= arguments.size()) arguments.resize(index + 1, nullptr);
    arguments[index] = argument.value;
  }
  return call(info, arguments);
}

Variant Object::get(std::string_view property, std::span<Variant* const> arguments) {
  return invoke(property, arguments);
}

void Object::put(std::string_view property, const Variant& value) {
  checkThread();
  const MemberInfo* info = classInfo().find(property);
  if (info == nullptr || info->kind != MemberInfo::Kind::Property) throw noSuchMember(property);
  if (!info->put) throw err::standard(err::WrongArguments);
  // An assigned text is checked as an argument is: a property holds it until a later call
  // stores it.
  frame::entryPoint([&] { info->put(*this, value); }, value);
}

std::string Object::progId() const { return "Orvane." + classInfo().name(); }

}  // namespace orvane
