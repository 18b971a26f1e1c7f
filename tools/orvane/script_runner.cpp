#include "script_runner.hpp"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "orvane/host.hpp"
#include "orvane/object.hpp"
#include "step_thread.hpp"

namespace orvane::tool {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A name that holds no object is used as one: 424 "Object required", the number a page script
// gets for a call on something that is no object.
constexpr long kObjectRequired = 424;

struct Step {
  enum class Kind { New, Call, Get, Set, Thread };
  Kind kind = Kind::New;
  // New: the class name; Thread: the thread name; otherwise the name of the object called.
  std::string target;
  std::string member;
  // Call and Get: the arguments; Set: the assigned value alone.
  std::vector<ScriptValue> values;
  // Call: the arguments given by parameter name, in the script's order.
  std::vector<std::pair<std::string, ScriptValue>> named;
  bool hasNamed = false;
  // The name under which an object result is kept; empty keeps nothing.
  std::string as;
};

struct KindSpelling {
  std::string_view key;
  Step::Kind kind;
};

constexpr std::array<KindSpelling, 5> kKinds = {{{"new", Step::Kind::New},
                                                 {"call", Step::Kind::Call},
                                                 {"get", Step::Kind::Get},
                                                 {"set", Step::Kind::Set},
                                                 {"thread", Step::Kind::Thread}}};

bool fieldAllowed(Step::Kind kind, std::string_view field) {
  switch (kind) {
    case Step::Kind::New:
      return field == "as";
    case Step::Kind::Call:
      return field == "args" || field == "named" || field == "as";
    case Step::Kind::Get:
      return field == "args" || field == "as";
    case Step::Kind::Set:
      return field == "value";
    case Step::Kind::Thread:
      return false;
  }
  return false;
}

// Checks a script and turns it into steps, refusing anything the protocol does not define so that
// a mistyped field fails loudly instead of being ignored.
class StepReader {
 public:
  std::vector<Step> read(const json& script) {
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
      throw MalformedScript("a script is a JSON object with a \"steps\" array");
    }
    for (const auto& [field, content] : script.items()) {
      if (field != "steps") throw MalformedScript("unknown field \"" + field + "\" in the script");
    }
    std::vector<Step> steps;
    for (const json& step : script["steps"]) {
      ++number_;
      steps.push_back(readStep(step));
    }
    return steps;
  }

 private:
  [[noreturn]] void fail(const std::string& problem) const {
    throw MalformedScript("step " + std::to_string(number_) + ": " + problem);
  }

  const KindSpelling& readKind(const json& step) const {
    const KindSpelling* found = nullptr;
    for (const KindSpelling& spelling : kKinds) {
      if (!step.contains(spelling.key)) continue;
      if (found != nullptr)
        fail("a step has only one of \"new\", \"call\", \"get\", \"set\", \"thread\"");
      found = &spelling;
    }
    if (found == nullptr)
      fail("a step needs one of \"new\", \"call\", \"get\", \"set\", \"thread\"");
    return *found;
  }

  // "object.member", or for a call the object's name alone: its default member, as a page
  // script indexes a report with rpt(1).
  void readPath(const std::string& path, Step& step) const {
    const std::size_t dot = path.find('.');
    const bool alone = dot == std::string::npos && step.kind != Step::Kind::Set;
    if (!alone && (dot == std::string::npos || dot == 0 || dot + 1 == path.size())) {
      fail("\"" + path + "\" is not of the form object.member");
    }
    step.target = path.substr(0, dot);
    if (!alone) step.member = path.substr(dot + 1);
    requireKnown(step.target);
  }

  void requireKnown(const std::string& name) const {
    if (!names_.contains(name)) fail("unknown object '" + name + "'");
  }

  ScriptValue readArgument(const json& encoded, const std::string& label) const {
    ScriptValue value;
    try {
      value = readValue(encoded);
    } catch (const MalformedScript& e) {
      fail(label + ": " + e.what());
    }
    if (value.kind == ScriptValue::Kind::Object) requireKnown(value.object);
    return value;
  }

  Step readStep(const json& encoded) {
    if (!encoded.is_object()) fail("a step is a JSON object");
    const KindSpelling& spelling = readKind(encoded);
    const std::string key(spelling.key);
    for (const auto& [field, content] : encoded.items()) {
      if (field != key && !fieldAllowed(spelling.kind, field)) {
        std::string problem = "unknown field \"";
        fail(problem.append(field).append("\" in a \"").append(key).append("\" step"));
      }
    }
    const json& head = encoded[key];
    if (!head.is_string() || head.get_ref<const std::string&>().empty()) {
      fail("\"" + key + "\" must be a non-empty string");
    }
    Step step;
    step.kind = spelling.kind;
    switch (step.kind) {
      case Step::Kind::New:
      case Step::Kind::Thread:
        step.target = head.get<std::string>();
        break;
      case Step::Kind::Call:
      case Step::Kind::Get:
        readPath(head.get<std::string>(), step);
        if (encoded.contains("args")) {
          const json& args = encoded["args"];
          if (!args.is_array()) fail("\"args\" must be an array");
          for (std::size_t i = 0; i < args.size(); ++i) {
            step.values.push_back(readArgument(args[i], "argument " + std::to_string(i + 1)));
          }
        }
        if (encoded.contains("named")) {
          const json& named = encoded["named"];
          if (!named.is_object()) fail("\"named\" must be an object");
          step.hasNamed = true;
          for (const auto& [name, value] : named.items()) {
            step.named.emplace_back(name, readArgument(value, "argument \"" + name + "\""));
          }
        }
        break;
      case Step::Kind::Set:
        readPath(head.get<std::string>(), step);
        if (!encoded.contains("value")) fail("a \"set\" step needs a \"value\"");
        step.values.push_back(readArgument(encoded["value"], "value"));
        if (step.values.back().kind == ScriptValue::Kind::Missing) {
          fail("the \"value\" of a \"set\" step cannot be missing");
        }
        break;
    }
    if (encoded.contains("as")) {
      const json& as = encoded["as"];
      if (!as.is_string() || as.get_ref<const std::string&>().empty() ||
          as.get_ref<const std::string&>().find('.') != std::string::npos) {
        fail("\"as\" must be a non-empty name without '.'");
      }
      step.as = as.get<std::string>();
      names_.insert(step.as);
    }
    return step;
  }

  std::size_t number_ = 0;
  // The names that earlier steps may have given an object.
  std::set<std::string> names_;
};

ordered_json success(const Variant& result, ordered_json args) {
  return {{"ok", true}, {"result", writeValue(result)}, {"args", std::move(args)}};
}

// A step with named arguments shows them after the call too, under the names the script gave.
ordered_json success(const Variant& result, ordered_json args, ordered_json named) {
  ordered_json entry = success(result, std::move(args));
  entry["named"] = std::move(named);
  return entry;
}

ordered_json failure(long number, const std::string& description, const std::string& source) {
  return {{"ok", false},
          {"error", {{"number", number}, {"description", description}, {"source", source}}}};
}

// Results are printed, and often kept in logs, by whatever runs a script; an argument that holds a
// connection string shows its password as "****".
ordered_json shownArgument(const Variant* argument) {
  if (argument != nullptr) {
    if (const std::string* text = argument->getIf<std::string>()) {
      return host::maskPasswordValues(*text);
    }
  }
  return writeArgument(argument);
}

// The passwords of the connection strings among a step's arguments, which no error text shows.
std::vector<std::string> secretsOf(const Step& step) {
  std::vector<std::string> secrets;
  const auto collect = [&](const ScriptValue& value) {
    if (const std::string* text = value.value.getIf<std::string>()) {
      for (std::string& secret : host::secretsOf(*text)) secrets.push_back(std::move(secret));
    }
  };
  for (const ScriptValue& value : step.values) collect(value);
  for (const auto& [name, value] : step.named) collect(value);
  return secrets;
}

// Runs checked steps. Each named object remembers the thread whose step kept it and is released
// there, as the library expects of its thread-bound objects.
class Runner {
 public:
  explicit Runner(ThreadStart start) : start_(std::move(start)) {}

  ordered_json run(const std::vector<Step>& steps) {
    ordered_json results = ordered_json::array();
    std::string current = "main";
    for (const Step& step : steps) {
      if (step.kind == Step::Kind::Thread) current = step.target;
      for (const ScriptValue& value : step.values) noteSecrets(value.value);
      ordered_json entry;
      // A thread that cannot start (the system's limit on threads or memory reached) fails its
      // steps one by one, as any failing step does, and the script goes on.
      StepThread* thread = nullptr;
      try {
        thread = &threadNamed(current);
      } catch (const std::system_error& e) {
        entry =
            failure(err::InvalidProcedureCall,
                    "the thread \"" + current + "\" cannot start: " + e.what(), "orvane script");
      }
      if (thread != nullptr && step.kind == Step::Kind::Thread) {
        entry = success(Variant(), ordered_json::array());
      } else if (thread != nullptr) {
        thread->run([&] { entry = perform(step, current); });
      }
      results.push_back(std::move(entry));
    }
    for (auto& [name, thread] : threads_) {
      thread->run([&, &name = name] {
        std::erase_if(kept_, [&](const auto& item) { return item.second.thread == name; });
      });
    }
    // A password one step passed or got back may show in another step's values, earlier ones too.
    maskSecrets(results);
    return {{"results", std::move(results)}};
  }

 private:
  struct Kept {
    ObjectRef object;
    std::string thread;
  };

  StepThread& threadNamed(const std::string& name) {
    for (auto& [existing, thread] : threads_) {
      if (existing == name) return *thread;
    }
    auto thread = std::make_unique<StepThread>(start_);
    return *threads_.emplace_back(name, std::move(thread)).second;
  }

  void noteSecrets(const Variant& value) {
    if (const std::string* text = value.getIf<std::string>()) {
      for (std::string& secret : host::secretsOf(*text)) secrets_.insert(std::move(secret));
    }
  }

  // Results are printed, and often kept in logs, by whatever runs a script: every text of the
  // output is cleaned of the passwords of the run's connection strings, wherever they show.
  void maskSecrets(ordered_json& value) const {
    if (value.is_string()) {
      value = host::withoutSecrets(value.get_ref<const std::string&>(),
                                   {secrets_.begin(), secrets_.end()});
    } else if (value.is_structured()) {
      for (ordered_json& item : value) maskSecrets(item);
    }
  }

  ObjectRef objectNamed(const std::string& name) const {
    const auto it = kept_.find(name);
    if (it == kept_.end()) throw Error(kObjectRequired, "Object required", "orvane script");
    return it->second.object;
  }

  Variant valueOf(const ScriptValue& value) const {
    if (value.kind == ScriptValue::Kind::Object) return Variant(objectNamed(value.object));
    return value.value;
  }

  // A step that gives no object forgets the name, so later steps fail instead of silently using
  // an object from before.
  void keep(const std::string& as, const Variant& result, const std::string& thread) {
    if (as.empty()) return;
    const ObjectRef* object = result.getIf<ObjectRef>();
    if (object != nullptr && *object) {
      kept_[as] = Kept{*object, thread};
    } else {
      kept_.erase(as);
    }
  }

  ordered_json perform(const Step& step, const std::string& thread) {
    try {
      if (step.kind == Step::Kind::New) {
        const Variant object(create(step.target));
        keep(step.as, object, thread);
        return success(object, ordered_json::array());
      }
      const ObjectRef object = objectNamed(step.target);
      if (step.kind == Step::Kind::Set) {
        object->put(step.member, valueOf(step.values.front()));
        return success(Variant(), ordered_json::array());
      }
      std::vector<Variant> values(step.values.size() + step.named.size());
      const auto load = [&](std::size_t slot, const ScriptValue& value) -> Variant* {
        if (value.kind == ScriptValue::Kind::Missing) return nullptr;
        values[slot] = valueOf(value);
        return &values[slot];
      };
      std::vector<Variant*> arguments;
      for (std::size_t i = 0; i < step.values.size(); ++i) {
        arguments.push_back(load(i, step.values[i]));
      }
      std::vector<NamedArgument> named;
      for (std::size_t i = 0; i < step.named.size(); ++i) {
        named.push_back({step.named[i].first, load(step.values.size() + i, step.named[i].second)});
      }
      const Variant result = step.kind == Step::Kind::Get ? object->get(step.member, arguments)
                             : step.hasNamed ? object->invokeNamed(step.member, named, arguments)
                                             : object->invoke(step.member, arguments);
      keep(step.as, result, thread);
      noteSecrets(result);
      for (const Variant* argument : arguments) {
        if (argument != nullptr) noteSecrets(*argument);
      }
      ordered_json args = ordered_json::array();
      for (const Variant* argument : arguments) args.push_back(shownArgument(argument));
      if (!step.hasNamed) return success(result, std::move(args));
      ordered_json shown = ordered_json::object();
      for (const NamedArgument& argument : named) {
        shown[std::string(argument.name)] = shownArgument(argument.value);
      }
      return success(result, std::move(args), std::move(shown));
    } catch (const Error& e) {
      keep(step.as, Variant(), thread);
      return failure(e.number, host::withoutSecrets(e.description, secretsOf(step)), e.source);
    } catch (const std::exception& e) {
      keep(step.as, Variant(), thread);
      return failure(err::InvalidProcedureCall, host::withoutSecrets(e.what(), secretsOf(step)),
                     "Orvane");
    }
  }

  ThreadStart start_;
  std::set<std::string> secrets_;
  std::map<std::string, Kept> kept_;
  // In order of first use; destroyed (joined) before the objects above should a run be cut short.
  std::vector<std::pair<std::string, std::unique_ptr<StepThread>>> threads_;
};

}  // namespace

ordered_json runScript(const json& script, const ThreadStart& start) {
  const std::vector<Step> steps = StepReader().read(script);
  return Runner(start).run(steps);
}

void checkScript(const json& script) { StepReader().read(script); }

ordered_json runScriptText(std::string_view text) { return runScript(parseScriptText(text)); }

json parseScriptText(std::string_view text) {
  // A step's values nest five levels deep at most. The reader builds any depth without recursing,
  // but values are written back recursively, so a deeper script is refused while it is read,
  // naming the step it reached.
  constexpr int kMaxDepth = 64;
  std::size_t step = 0;
  bool inSteps = false;
  const auto limitDepth = [&](int depth, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (depth == 1 && event == Event::key) inSteps = parsed == "steps";
    if (depth == 2 && inSteps &&
        (event == Event::object_start || event == Event::array_start || event == Event::value)) {
      ++step;
    }
    if (depth > kMaxDepth) {
      std::string where = step > 0 ? "step " + std::to_string(step) + ": " : std::string();
      throw MalformedScript(where + "values nest deeper than " + std::to_string(kMaxDepth) +
                            " levels");
    }
    return true;
  };
  json script;
  try {
    script = json::parse(text, limitDepth);
  } catch (const json::exception& e) {
    // A syntax error, or a number too large for a double.
    throw MalformedScript(std::string("not JSON: ") + e.what());
  }
  return script;
}

}  // namespace orvane::tool
