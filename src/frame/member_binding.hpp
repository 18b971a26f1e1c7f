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

template <class C, class Fn, class R, class... A, std::size_t... I>
Variant callTyped(Object& object, Fn fn, std::span<Variant* const> args,
                  std::index_sequence<I...>) {
  auto locals = std::tuple<typename Parameter<A>::Plain...>{Parameter<A>::load(args, I)...};
  C& self = static_cast<C&>(object);
  if constexpr (std::is_void_v<R>) {
    (self.*fn)(std::get<I>(locals)...);
    (Parameter<A>::store(args, I, std::get<I>(locals)), ...);
    return Variant();
  } else {
    Variant result = resultOf((self.*fn)(std::get<I>(locals)...));
    (Parameter<A>::store(args, I, std::get<I>(locals)), ...);
    return result;
  }
}

// The parameter names of a member in order: first those a caller must pass (left out, the call
// fails with 449 before the member runs), then those it may leave out. Both counts are part of the
// type, so a list that does not match the member's parameters fails to compile.
template <std::size_t R, std::size_t O>
struct ParameterNames {
  std::array<const char*, R> required;
  std::array<const char*, O> omissible;

  // These names followed by `names`, which a caller may leave out.
  template <class... N>
  requires(O == 0 && (std::is_convertible_v<N, const char*> &&
                      ...)) constexpr ParameterNames<R, sizeof...(N)> optional(N... names) const {
    return {required, {names...}};
  }
};

// Names of parameters that a caller must pass; `.optional(...)` adds those it may leave out.
template <class... N>
requires(std::is_convertible_v<N, const char*>&&...) constexpr ParameterNames<
    sizeof...(N), 0> required(N... names) {
  return {{names...}, {}};
}

// Names of parameters that a caller may all leave out.
template <class... N>
requires(std::is_convertible_v<N, const char*>&&...) constexpr ParameterNames<
    0, sizeof...(N)> optional(N... names) {
  return {{}, {names...}};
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
  template <class B, class R, class... A, std::size_t NR, std::size_t NO>
  ClassBuilder& method(std::string name, R (B::*fn)(A...), ParameterNames<NR, NO> names) {
    return add(std::move(name), MemberInfo::Kind::Method, fn, names);
  }

  // A read-only property computed by a member function without parameters.
  template <class B, class R>
  ClassBuilder& readOnlyProperty(std::string name, R (B::*fn)()) {
    return add(std::move(name), MemberInfo::Kind::Property, fn, ParameterNames<0, 0>{});
  }

  // A read-only property computed by a member function of index arguments.
  template <class B, class R, class... A, std::size_t NR, std::size_t NO>
  ClassBuilder& readOnlyProperty(std::string name, R (B::*fn)(A...), ParameterNames<NR, NO> names) {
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

  template <class B, class R, class... A, std::size_t NR, std::size_t NO>
  ClassBuilder& add(std::string name, MemberInfo::Kind kind, R (B::*fn)(A...),
                    ParameterNames<NR, NO> names) {
    static_assert(std::is_base_of_v<B, C>);
    static_assert(NR + NO == sizeof...(A), "one name for each parameter of the member");
    static_assert(onlyOmissibleTracked<NR, A...>(std::index_sequence_for<A...>{}),
                  "an Optional<T> parameter is one a caller may leave out");
    MemberInfo member;
    member.name = std::move(name);
    member.kind = kind;
    member.required = NR;
    std::array<const char*, sizeof...(A)> all{};
    std::copy(names.required.begin(), names.required.end(), all.begin());
    std::copy(names.omissible.begin(), names.omissible.end(), all.begin() + NR);
    std::size_t index = 0;
    (member.parameters.push_back(Parameter<A>::info(all[index++])), ...);
    member.call = [fn](Object& o, std::span<Variant* const> args) {
      return callTyped<C, decltype(fn), R, A...>(o, fn, args, std::index_sequence_for<A...>{});
    };
    info_.add(std::move(member));
    return *this;
  }

  ClassInfo info_;
};

}  // namespace orvane::frame
