#include "orvane/object.hpp"

#include "frame/boundary.hpp"
#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane {

ClassInfo::ClassInfo(std::string name) : name_(std::move(name)) {}

void ClassInfo::add(MemberInfo member) {
  std::string key = text::asciiLower(member.name);
  const std::string name = member.name;
  const bool inserted = members_.emplace(std::move(key), std::move(member)).second;
  if (!inserted) throw Error(err::DuplicateKey, "member registered twice: " + name);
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

Variant Object::invoke(std::string_view member, std::span<Variant* const> arguments) {
  checkThread();
  const MemberInfo* info = member.empty() ? classInfo().defaultMember() : classInfo().find(member);
  if (info == nullptr) throw err::standard(err::NoSuchMember);
  if (arguments.size() > info->parameters.size()) throw err::standard(err::WrongArguments);
  for (std::size_t i = 0; i < info->required; ++i) {
    if (i >= arguments.size() || arguments[i] == nullptr) {
      throw err::standard(err::ArgumentNotOptional);
    }
  }
  for (const Variant* argument : arguments) {
    if (argument != nullptr) frame::requireText(*argument);
  }
  return frame::entryPoint([&] { return info->call(*this, arguments); });
}

Variant Object::get(std::string_view property, std::span<Variant* const> arguments) {
  return invoke(property, arguments);
}

void Object::put(std::string_view property, const Variant& value) {
  checkThread();
  const MemberInfo* info = classInfo().find(property);
  if (info == nullptr || info->kind != MemberInfo::Kind::Property) {
    throw err::standard(err::NoSuchMember);
  }
  if (!info->put) throw err::standard(err::WrongArguments);
  // An assigned text is checked as an argument is: a property holds it until a later call
  // stores it.
  frame::entryPoint([&] { info->put(*this, value); }, value);
}

std::string Object::progId() const { return "Orvane." + classInfo().name(); }

}  // namespace orvane
