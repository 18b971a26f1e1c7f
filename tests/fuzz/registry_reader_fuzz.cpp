// The component registry is a .reg export that an administrator supplies. Any file must parse,
// and no value read from it may be longer than the registry read takes.
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "text/unicode.hpp"
#include "utilities/registry_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  const orvane::utilities::RegistryFile registry(orvane::fuzz::bytesOf(data, size));
  for (const char* key : {"Acme.Widget\\CLSID", "CLSID\\{00000000-0000-0000-0000-000000000001}",
                          "CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32",
                          "CLSID\\{00000000-0000-0000-0000-000000000001}\\LocalServer32"}) {
    const std::string value = registry.value(key);
    require(orvane::text::isUtf8(value), "values are well-formed UTF-8");
    require(orvane::text::length16(value) < 1024, "no value is longer than the read takes");
  }
  return 0;
}
