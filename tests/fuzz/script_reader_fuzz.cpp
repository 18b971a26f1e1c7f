// `orvane script` reads scripts from sites' automation. Any text is either refused as malformed
// or accepted as steps, without a crash or an exception of another kind; no step runs.
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "script_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    orvane::tool::checkScript(orvane::tool::parseScriptText(orvane::fuzz::bytesOf(data, size)));
  } catch (const orvane::tool::MalformedScript&) {
  }
  return 0;
}
