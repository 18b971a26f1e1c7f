#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "orvane/checked.hpp"
#include "orvane/object.hpp"

// The generic adapter between late-bound calls and the typed C++ members: each argument is
// converted to the declared type (an omitted one is the type's zero value), the typed member runs,
// then every by-reference argument is written back into the caller's Variant.
namespace orvane::frame {

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<std::string> {
  static constexpr VarType type = VarType::String;
  static std::string from(const Variant& v) { return v.toString(); }
};
template <>
struct ValueTraits<std::int32_t> {
  static constexpr VarType type = VarType::Long;
  static std::int32_t from(const Variant& v) { return v.toLong(); }
};
template <>
struct ValueTraits<std::int16_t> {
  static constexpr VarType type = VarType::Integer;
  static std::int16_t from(const Variant& v) { return v.toInteger(); }
};
template <>
struct ValueTraits<std::uint8_t> {
  static constexpr VarType type = VarType::Byte;
  static std::uint8_t from(const Variant& v) { return v.toByte(); }
};
template <>
struct ValueTraits<bool> {
  static constexpr VarType type = VarType::Boolean;
  static bool from(const Variant& v) { return v.toBoolean(); }
};
template <>
struct ValueTraits<double> {
  static constexpr VarType type = VarType::Double;
  static double from(const Variant& v) { return v.toDouble(); }
};
template <>
struct ValueTraits<Date> {
  static constexpr VarType type = VarType::Date;
  static Date from(const Variant& v) { return v.toDate(); }
};
template <>
struct ValueTraits<Variant> {
  static constexpr VarType type = VarType::Empty;
  static Variant from(const Variant& v) { return v; }
};
template <>
struct ValueTraits<ObjectRef> {
  static constexpr VarType type = VarType::Object;
  static ObjectRef from(const Variant& v) { return v.isEmpty() ? nullptr : v.toObject(); }
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};

template <class T>
struct OptionalInner;
template <class T>
struct OptionalInner<Optional<T>> {
  using type = T;
};

// How one declared parameter type P travels.
template <class P>
struct Parameter {
  using Plain = std::remove_cvref_t<P>;
  static constexpr bool tracked = IsOptional<Plain>::value;
  static constexpr bool byReference =
      std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
  using Value =
      typename std::conditional_t<tracked, OptionalInner<Plain>, std::type_identity<Plain>>::type;

  static Plain load(std::span<Variant* const> args, std::size_t index) {
    Variant* arg = index < args.size() ? args[index] : nullptr;
    if constexpr (tracked) {
      if (arg == nullptr) return Plain{};
      return Plain(ValueTraits<Value>::from(*arg));
    } else {
      if (arg == nullptr) return Plain{};
      return ValueTraits<Plain>::from(*arg);
    }
  }

  static void store(std::span<Variant* const> args, std::size_t index, const Plain& local) {
    if constexpr (byReference) {
      Variant* arg = index < args.size() ? args[index] : nullptr;
      if (arg == nullptr) return;
      if constexpr (tracked) {
        *arg = Variant(local.value);
      } else {
        *arg = Variant(local);
      }
    }
  }

  static ParameterInfo info(std::string name) {
    return ParameterInfo{std::move(name), ValueTraits<Value>::type, byReference, tracked};
  }
};

template <class R>
Variant resultOf(R&& value) {
  if constexpr (std::is_same_v<std::remove_cvref_t<R>, Variant>) {
    return std::forward<R>(value);
  } else {
    return Variant(std::forward<R>(value));
  }
}

// Runs a typed member on the caller's arguments: each is converted to its declared type, `invoke`
// runs the member on them, then every by-reference argument is written back.
template <class R, class... A, class Invoke, std::size_t... I>
Variant callTyped(Invoke invoke, std::span<Variant* const> args, std::index_sequence<I...>) {
  auto locals = std::tuple<typename Parameter<A>::Plain...>{Parameter<A>::load(args, I)...};
  if constexpr (std::is_void_v<R>) {
    invoke(std::get<I>(locals)...);
    (Parameter<A>::store(args, I, std::get<I>(locals)), ...);
    return Variant();
  } else {
    Variant result = resultOf(invoke(std::get<I>(locals)...));
    (Parameter<A>::store(args, I, std::get<I>(locals)), ...);
    return result;
  }
}

inline constexpr std::size_t kNoConnection = static_cast<std::size_t>(-1);
// Stands for a list that marks more than one connection string, which does not compile.
inline constexpr std::size_t kSeveralConnections = kNoConnection - 1;

// A parameter name that also marks its argument as the per-thread connection string: a non-empty
// text passed there becomes the calling thread's current connection string before the member
// runs.
struct ConnectionName {
  const char* name;
};

// Marks the parameter of that name as the connection string (see ConnectionName).
constexpr ConnectionName connection(const char* name) { return {name}; }

template <class N>
concept ParameterName = std::is_convertible_v<N, const char*> || std::is_same_v<N, ConnectionName>;

constexpr const char* nameOf(const char* name) { return name; }
constexpr const char* nameOf(ConnectionName name) { return name.name; }

// The position of the connection mark among names of types N, kNoConnection or
// kSeveralConnections.
template <class... N>
constexpr std::size_t connectionMark() {
  constexpr bool marks[] = {std::is_same_v<N, ConnectionName>..., false};
  std::size_t found = kNoConnection;
  for (std::size_t i = 0; i < sizeof...(N); ++i) {
    if (marks[i]) found = found == kNoConnection ? i : kSeveralConnections;
  }
  return found;
}

// The mark of a whole list: `required` is that of its first `count` names, `omissible` that of
// the names after them.
constexpr std::size_t joinedMark(std::size_t required, std::size_t count, std::size_t omissible) {
  if (omissible == kNoConnection) return required;
  if (required != kNoConnection) return kSeveralConnections;
  return omissible == kSeveralConnections ? omissible : count + omissible;
}

// The parameter names of a member in order: first those a caller must pass (left out, the call
// fails with 449 before the member runs), then those it may leave out; Connection is the position
// of the one marked as the connection string. Counts and mark are part of the type, so a list
// that does not match the member's parameters fails to compile.
template <std::size_t R, std::size_t O, std::size_t Connection = kNoConnection>
struct ParameterNames {
  std::array<const char*, R> required;
  std::array<const char*, O> omissible;

  // These names followed by `names`, which a caller may leave out.
  template <ParameterName... N>
  requires(O == 0) constexpr auto optional(N... names) const {
    constexpr std::size_t at = joinedMark(Connection, R, connectionMark<N...>());
    return ParameterNames<R, sizeof...(N), at>{required, {nameOf(names)...}};
  }
};

// Names of parameters that a caller must pass; `.optional(...)` adds those it may leave out.
template <ParameterName... N>
constexpr auto required(N... names) {
  return ParameterNames<sizeof...(N), 0, connectionMark<N...>()>{{nameOf(names)...}, {}};
}

// Names of parameters that a caller may all leave out.
template <ParameterName... N>
constexpr auto optional(N... names) {
  return ParameterNames<0, sizeof...(N), connectionMark<N...>()>{{}, {nameOf(names)...}};
}

// Adds the members of class C to its description.
template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string className) : info_(std::move(className)) {}

  // A method without parameters.
  template <class B, class R>
  ClassBuilder& method(std::string name, R (B::*fn)()) {
    return add(std::move(name), MemberInfo::Kind::Method, fn, ParameterNames<0, 0>{});
  }

  // A method with its parameter names in order.
  template <class B, class R, class... A, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& method(std::string name, R (B::*fn)(A...), ParameterNames<NR, NO, NC> names) {
    return add(std::move(name), MemberInfo::Kind::Method, fn, names);
  }

  // A checked public member without parameters.
  template <class B, class F, F W>
  ClassBuilder& method(std::string name, boundary::CheckedMember<F, W> B::*field) {
    return addChecked(std::move(name), MemberInfo::Kind::Method, field, ParameterNames<0, 0>{});
  }

  // A checked public member with its parameter names in order; the late-bound call goes through
  // the member itself, so both paths share one boundary.
  template <class B, class F, F W, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& method(std::string name, boundary::CheckedMember<F, W> B::*field,
                       ParameterNames<NR, NO, NC> names) {
    return addChecked(std::move(name), MemberInfo::Kind::Method, field, names);
  }

  // A read-only property computed by a checked public member without parameters.
  template <class B, class F, F W>
  ClassBuilder& readOnlyProperty(std::string name, boundary::CheckedMember<F, W> B::*field) {
    return addChecked(std::move(name), MemberInfo::Kind::Property, field, ParameterNames<0, 0>{});
  }

  // A read-only property computed by a checked public member of index arguments.
  template <class B, class F, F W, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& readOnlyProperty(std::string name, boundary::CheckedMember<F, W> B::*field,
                                 ParameterNames<NR, NO, NC> names) {
    return addChecked(std::move(name), MemberInfo::Kind::Property, field, names);
  }

  // A read-only property computed by a member function without parameters.
  template <class B, class R>
  ClassBuilder& readOnlyProperty(std::string name, R (B::*fn)()) {
    return add(std::move(name), MemberInfo::Kind::Property, fn, ParameterNames<0, 0>{});
  }

  // A read-only property computed by a member function of index arguments.
  template <class B, class R, class... A, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& readOnlyProperty(std::string name, R (B::*fn)(A...),
                                 ParameterNames<NR, NO, NC> names) {
    return add(std::move(name), MemberInfo::Kind::Property, fn, names);
  }

  // A read and write property backed by a data member.
  template <class B, class T>
  ClassBuilder& property(std::string name, T B::*field) {
    static_assert(std::is_base_of_v<B, C>);
    MemberInfo member;
    member.name = std::move(name);
    member.kind = MemberInfo::Kind::Property;
    member.call = [field](Object& o, std::span<Variant* const>) {
      return Variant(static_cast<C&>(o).*field);
    };
    member.put = [field](Object& o, const Variant& value) {
      static_cast<C&>(o).*field = ValueTraits<T>::from(value);
    };
    info_.add(std::move(member));
    return *this;
  }

  // A read-only property read by a const member function without parameters.
  template <class B, class R>
  ClassBuilder& readOnlyProperty(std::string name, R (B::*get)() const) {
    static_assert(std::is_base_of_v<B, C>);
    info_.add(accessor(std::move(name), get));
    return *this;
  }

  // A read and write property whose reads and writes go through member functions, for a class
  // that converts what it holds when it is read.
  template <class B, class R, class S>
  ClassBuilder& property(std::string name, R (B::*get)() const, void (B::*set)(S)) {
    static_assert(std::is_base_of_v<B, C>);
    MemberInfo member = accessor(std::move(name), get);
    member.put = [set](Object& o, const Variant& value) {
      (static_cast<C&>(o).*set)(ValueTraits<std::remove_cvref_t<S>>::from(value));
    };
    info_.add(std::move(member));
    return *this;
  }

  // Makes a member added before it the class's default member (ClassInfo::setDefaultMember).
  ClassBuilder& defaultMember(std::string_view name) {
    info_.setDefaultMember(name);
    return *this;
  }

  // Makes a read-only property added before it the class's enumerator (ClassInfo::setEnumerator).
  ClassBuilder& enumerator(std::string_view name) {
    info_.setEnumerator(name);
    return *this;
  }

  ClassInfo build() { return std::move(info_); }

 private:
  template <class B, class R>
  static MemberInfo accessor(std::string name, R (B::*get)() const) {
    MemberInfo member;
    member.name = std::move(name);
    member.kind = MemberInfo::Kind::Property;
    member.call = [get](Object& o, std::span<Variant* const>) {
      return resultOf((static_cast<const C&>(o).*get)());
    };
    return member;
  }

  // True when no parameter a caller must pass is an Optional<T>, whose omission has a meaning.
  template <std::size_t NR, class... A, std::size_t... I>
  static constexpr bool onlyOmissibleTracked(std::index_sequence<I...>) {
    return ((I >= NR || !Parameter<A>::tracked) && ...);
  }

  // The description of a member of parameters A... and result R, named by `names`; `invoke`
  // runs it on an object and the converted arguments.
  template <class R, class... A, std::size_t NR, std::size_t NO, std::size_t NC, class Invoke>
  MemberInfo describe(std::string name, MemberInfo::Kind kind, ParameterNames<NR, NO, NC> names,
                      Invoke invoke) {
    static_assert(NR + NO == sizeof...(A), "one name for each parameter of the member");
    static_assert(onlyOmissibleTracked<NR, A...>(std::index_sequence_for<A...>{}),
                  "an Optional<T> parameter is one a caller may leave out");
    static_assert(NC != kSeveralConnections, "one connection string parameter");
    if constexpr (NC != kNoConnection) {
      using Marked = std::tuple_element_t<NC, std::tuple<A...>>;
      static_assert(std::is_same_v<std::remove_cvref_t<Marked>, std::string>,
                    "the connection string is a text parameter");
    }
    MemberInfo member;
    member.name = std::move(name);
    member.kind = kind;
    member.required = NR;
    member.connectionParameter = NC;
    std::array<const char*, sizeof...(A)> all{};
    std::copy(names.required.begin(), names.required.end(), all.begin());
    std::copy(names.omissible.begin(), names.omissible.end(), all.begin() + NR);
    std::size_t index = 0;
    (member.parameters.push_back(Parameter<A>::info(all[index++])), ...);
    member.call = [invoke](Object& o, std::span<Variant* const> args) {
      return callTyped<R, A...>([&](auto&... locals) { return invoke(o, locals...); }, args,
                                std::index_sequence_for<A...>{});
    };
    return member;
  }

  // A plain member function: the late-bound call runs it behind the same boundary as a checked
  // member.
  template <class B, class R, class... A, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& add(std::string name, MemberInfo::Kind kind, R (B::*fn)(A...),
                    ParameterNames<NR, NO, NC> names) {
    static_assert(std::is_base_of_v<B, C>);
    info_.add(describe<R, A...>(std::move(name), kind, names, [fn](Object& o, auto&... locals) {
      return boundary::checkedCall(
          NC, [&]() -> R { return (static_cast<C&>(o).*fn)(locals...); }, locals...);
    }));
    return *this;
  }

  // A checked public member: the late-bound call runs the member itself.
  template <class B, class F, F W, std::size_t NR, std::size_t NO, std::size_t NC>
  ClassBuilder& addChecked(std::string name, MemberInfo::Kind kind,
                           boundary::CheckedMember<F, W> B::*field,
                           ParameterNames<NR, NO, NC> names) {
    static_assert(std::is_base_of_v<B, C>);
    // The member's parameters and result, read from the callable it is.
    const boundary::CheckedMember<F, W>* signature = nullptr;
    addChecked(std::move(name), kind, field, names, signature);
    return *this;
  }

  template <class B, class M, std::size_t NR, std::size_t NO, std::size_t NC, class O, auto W,
            class R, class... A>
  void addChecked(std::string name, MemberInfo::Kind kind, M B::*field,
                  ParameterNames<NR, NO, NC> names,
                  const boundary::CheckedCallable<O, W, R, A...>*) {
    MemberInfo member = describe<R, A...>(
        std::move(name), kind, names,
        [field](Object& o, auto&... locals) { return (static_cast<C&>(o).*field)(locals...); });
    member.checkedMember = [field](const Object& o) -> const void* {
      return &(static_cast<const C&>(o).*field);
    };
    info_.add(std::move(member));
  }

  ClassInfo info_;
};

}  // namespace orvane::frame
