#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "script_values.hpp"
#include "step_thread.hpp"

namespace orvane::tool {

// Runs a script of late-bound calls, {"steps": [...]}, as `orvane script` takes it. Every step is
// checked before the first one runs (MalformedScript names the step at fault); then the steps run
// in order, each on its named thread (started by `start`), giving {"results": [...]} with one entry
// per step. No text of the results shows a password of the run's connection strings.
nlohmann::ordered_json runScript(const nlohmann::json& script,
                                 const ThreadStart& start = startThread);

// Reads the script text as JSON and runs it; MalformedScript also when the text is no JSON.
nlohmann::ordered_json runScriptText(std::string_view text);

// The script text as JSON, values nested deeper than results can be written refused while it is
// read; MalformedScript when the text is no JSON or nests too deep, naming the step it reached.
nlohmann::json parseScriptText(std::string_view text);

// Checks every step as runScript does before the first one runs, and runs none: a script that
// passes is one runScript accepts. MalformedScript names the step at fault.
void checkScript(const nlohmann::json& script);

}  // namespace orvane::tool
