#include "late_binding.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.hpp"

namespace orvane::python {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// The arguments of one call, converted while the GIL is held, so that the library runs without
// it and touches no Python object.
class CallArguments {
 public:
  CallArguments(const MemberInfo& member, const py::args& positional, const py::kwargs& named)
      : member_(member) {
    std::vector<py::handle> given(positional.size());
    for (std::size_t i = 0; i < positional.size(); ++i) given[i] = positional[i];
    for (const auto& [key, value] : named) {
      const std::size_t index = parameterIndex(py::cast<std::string>(key));
      if (index >= given.size()) given.resize(index + 1);
      if (given[index]) {
        throw py::type_error(member_.name + "() got the argument " +
                             member_.parameters[index].name + " twice");
      }
      given[index] = value;
    }
    values_.resize(given.size());
    pointers_.resize(given.size(), nullptr);
    for (std::size_t i = 0; i < given.size(); ++i) load(i, given[i]);
  }

  std::span<Variant* const> pointers() const { return pointers_; }

  // Every Ref takes the value its argument holds after the call.
  void writeBack() const {
    for (const auto& [index, ref] : refs_) {
      ref.cast<Ref&>().value = toPython(values_[index]);
    }
  }

 private:
  std::size_t parameterIndex(const std::string& keyword) const {
    const auto& parameters = member_.parameters;
    const auto found =
        std::find_if(parameters.begin(), parameters.end(),
                     [&](const ParameterInfo& p) { return sameName(p.name, keyword); });
    if (found == parameters.end()) {
      throw py::type_error(member_.name + "() has no parameter named " + keyword);
    }
    return static_cast<std::size_t>(found - parameters.begin());
  }

  // Beyond the declared parameters the library answers 450 itself.
  VarType declaredType(std::size_t index) const {
    return index < member_.parameters.size() ? member_.parameters[index].type : VarType::Empty;
  }

  void load(std::size_t index, py::handle argument) {
    if (!argument || py::isinstance<Missing>(argument)) return;
    py::handle value = argument;
    if (py::isinstance<Ref>(argument)) {
      refs_.emplace_back(index, py::reinterpret_borrow<py::object>(argument));
      value = argument.cast<const Ref&>().value;
    }
    values_[index] = toVariant(value, declaredType(index));
    pointers_[index] = &values_[index];
  }

  const MemberInfo& member_;
  std::vector<Variant> values_;
  std::vector<Variant*> pointers_;
  std::vector<std::pair<std::size_t, py::object>> refs_;
};

const MemberInfo& findMember(const LateObject& self, const std::string& name) {
  const MemberInfo* member = self.object->classInfo().find(name);
  if (member == nullptr) throw NoSuchMember(name);
  return *member;
}

}  // namespace

py::object getMember(const LateObject& self, const std::string& name) {
  if (name.starts_with('_')) throw py::attribute_error(name);
  const MemberInfo& member = findMember(self, name);
  if (member.kind == MemberInfo::Kind::Method || !member.parameters.empty()) {
    return py::cast(BoundMember{self.object, &member});
  }
  Variant value;
  {
    py::gil_scoped_release unlocked;
    value = self.object->get(member.name);
  }
  return toPython(value);
}

void putMember(const LateObject& self, const std::string& name, py::handle value) {
  if (name.starts_with('_')) throw py::attribute_error(name);
  findMember(self, name);
  const Variant converted = toVariant(value, VarType::Empty);
  py::gil_scoped_release unlocked;
  self.object->put(name, converted);
}

py::object callMember(const BoundMember& bound, const py::args& positional,
                      const py::kwargs& named) {
  const CallArguments arguments(*bound.member, positional, named);
  Variant result;
  {
    py::gil_scoped_release unlocked;
    result = bound.object->invoke(bound.member->name, arguments.pointers());
  }
  arguments.writeBack();
  return toPython(result);
}

py::object callDefault(const LateObject& self, const py::args& positional,
                       const py::kwargs& named) {
  const MemberInfo* member = self.object->classInfo().defaultMember();
  if (member == nullptr) {
    throw py::type_error(self.object->progId() +
                         " objects are not callable: the class has no "
                         "default member");
  }
  return callMember(BoundMember{self.object, member}, positional, named);
}

py::iterator iterate(const LateObject& self) {
  const MemberInfo* member = self.object->classInfo().enumerator();
  if (member == nullptr) {
    throw py::type_error(self.object->progId() +
                         " objects are not iterable: the class has no "
                         "enumerator");
  }
  py::list entries;
  std::vector<Variant> walked;
  {
    py::gil_scoped_release unlocked;
    const ObjectRef entriesObject = self.object->get(member->name).toObject();
    const long count = entriesObject->get("Count").toLong();
    for (long position = 1; position <= count; ++position) {
      Variant index(static_cast<std::int32_t>(position));
      Variant* arguments[] = {&index};
      walked.push_back(entriesObject->invoke("Item", arguments));
    }
  }
  for (const Variant& entry : walked) entries.append(toPython(entry));
  return py::iter(entries);
}

}  // namespace orvane::python
