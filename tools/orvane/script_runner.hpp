#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "script_values.hpp"

namespace orvane::tool {

// Runs a script of late-bound calls, {"steps": [...]}, as `orvane script` takes it. Every step is
// checked before the first one runs (MalformedScript names the step at fault); then the steps run
// in order, each on its named thread, giving {"results": [...]} with one entry per step.
nlohmann::ordered_json runScript(const nlohmann::json& script);

// Reads the script text as JSON and runs it; MalformedScript also when the text is no JSON.
nlohmann::ordered_json runScriptText(std::string_view text);

}  // namespace orvane::tool
