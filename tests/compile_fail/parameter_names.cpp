// Class descriptions that must not compile; PARAMETER_NAMES_CASE picks one.
#include <string>
#include <string_view>

#include "frame/class_definition.hpp"

namespace {

struct Described : orvane::Object {
  static constexpr std::string_view className = "Described";
  const orvane::ClassInfo& classInfo() const override {
    using orvane::frame::connection;
    using orvane::frame::optional;
    using orvane::frame::required;
    return orvane::frame::defineClass<Described>(
        [](orvane::frame::ClassBuilder<Described>& members) {
#if PARAMETER_NAMES_CASE == 1
          members.method("Two", &Described::Two, required("first"));
#elif PARAMETER_NAMES_CASE == 2
          members.method("Two", &Described::Two, required("first").optional("second", "third"));
#elif PARAMETER_NAMES_CASE == 3
          members.method("Tracked", &Described::Tracked, required("maybe"));
#elif PARAMETER_NAMES_CASE == 4
          members.method("Count", &Described::Count, required("first", connection("count")));
#elif PARAMETER_NAMES_CASE == 5
          members.method("Two", &Described::Two,
                         required(connection("first")).optional(connection("second")));
#elif PARAMETER_NAMES_CASE == 6
          members.method("Two", &Described::Two,
                         optional(connection("first"), connection("second")));
#endif
        });
  }
  int Two(std::string&, std::string&) { return 0; }
  int Tracked(orvane::Optional<std::string>&) { return 0; }
  int Count(std::string&, int&) { return 0; }
};

}  // namespace
