/*
 * Carries out attribute reads, assignments, calls and iteration from Python on library objects.
 * The object's class description supplies the member; a plain property is read at once, while a
 * method or a property with arguments comes back as a BoundMember for callMember to run. A call
 * takes three steps: arguments become Variants while the GIL is held, the library runs without it,
 * and results turn into Python values once it is held again.
 */
#include "late_binding.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.hpp"
#include "orvane/catalogue.hpp"

namespace orvane::python {
namespace {

// The arguments of one call, converted while the GIL is held, so that the library runs without
// it and touches no Python object. Keywords stay names: the library binds them to parameters.
class CallArguments {
 public:
  // Positional arguments take the first slots and keywords the rest. For f(a, MISSING, key=r) with
  // r a Ref, values_ has 3 slots, pointers_ is {&values_[0], nullptr}, and key loads into slot 2,
  // which refs_ records with r.
  CallArguments(const MemberInfo& member, const py::args& positional, const py::kwargs& named)
      : member_(member) {
    // Sized in full before the first load, because load hands out addresses of elements and later
    // growth would leave them dangling.
    values_.resize(positional.size() + named.size());
    pointers_.resize(positional.size(), nullptr);
    for (std::size_t i = 0; i < positional.size(); ++i) {
      pointers_[i] = load(i, positional[i], declaredType(i));
    }
    std::size_t slot = positional.size();
    for (const auto& [key, value] : named) {
      names_.push_back(py::cast<std::string>(key));
      const std::size_t index = member_.parameterIndex(names_.back());
      const VarType declared = index == std::string::npos ? VarType::Empty : declaredType(index);
      named_.push_back({{}, load(slot++, value, declared)});
    }
    // Names are attached only once names_ has stopped growing, since growth moves the strings and
    // a view of one would dangle.
    for (std::size_t i = 0; i < named_.size(); ++i) named_[i].name = names_[i];
  }

  std::span<Variant* const> positional() const { return pointers_; }
  std::span<const NamedArgument> named() const { return named_; }

  // Every Ref takes the value its argument holds after the call.
  void writeBack() const {
    // The library writes through the pointers it was given, so values_ now holds the results. A
    // Ref passed twice ends with the value of its later slot.
    for (const auto& [index, ref] : refs_) {
      ref.cast<Ref&>().value = toPython(values_[index]);
    }
  }

 private:
  // Beyond the declared parameters the library answers 450 itself.
  VarType declaredType(std::size_t index) const {
    return index < member_.parameters.size() ? member_.parameters[index].type : VarType::Empty;
  }

  // Converts one argument into values_[slot]; nullptr for an omitted one.
  Variant* load(std::size_t slot, py::handle argument, VarType declared) {
    if (py::isinstance<Missing>(argument)) return nullptr;
    py::handle value = argument;
    if (py::isinstance<Ref>(argument)) {
      // Keeps the Ref itself, not just its value, so that it stays alive and writeBack can reach
      // it.
      refs_.emplace_back(slot, py::reinterpret_borrow<py::object>(argument));
      value = argument.cast<const Ref&>().value;
    }
    values_[slot] = toVariant(value, declared);
    return &values_[slot];
  }

  const MemberInfo& member_;
  std::vector<Variant> values_;
  std::vector<Variant*> pointers_;
  std::vector<std::string> names_;
  std::vector<NamedArgument> named_;
  std::vector<std::pair<std::size_t, py::object>> refs_;
};

const MemberInfo& findMember(const LateObject& self, const std::string& name) {
  const MemberInfo* member = self.object->classInfo().find(name);
  if (member == nullptr) throw NoSuchMember(self.object->progId(), name);
  return *member;
}

}  // namespace

py::object getMember(const LateObject& self, const std::string& name) {
  // Python and its tools probe for names such as __deepcopy__ and take AttributeError to mean
  // absent.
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
  // Called for its exception alone: an unknown name fails as MemberError before the value is
  // converted.
  findMember(self, name);
  // No type is declared here, so an int must fit 32 bits (2147483648 fails with overflow) and None
  // becomes Null.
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
    result =
        bound.object->invokeNamed(bound.member->name, arguments.named(), arguments.positional());
  }
  arguments.writeBack();
  return toPython(result);
}

py::list memberNames(const LateObject& self) {
  py::list names;
  for (const MemberInfo* member : self.object->classInfo().members()) names.append(member->name);
  return names;
}

std::string describeObject(const LateObject& self) {
  return describeClass(self.object->classInfo());
}

std::string describeBound(const BoundMember& bound) {
  return "Orvane." + bound.object->classInfo().name() + "." +
         describeMember(bound.object->classInfo(), *bound.member);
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
    // The whole walk runs in one stretch without the GIL, so entries gather as Variants and become
    // Python objects afterwards.
    py::gil_scoped_release unlocked;
    const ObjectRef entriesObject = self.object->get(member->name).toObject();
    const long count = entriesObject->get("Count").toLong();
    // Item counts from 1: a Count of 3 asks for 1, 2 and 3, and a Count of 0 gives an empty
    // iterator.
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
