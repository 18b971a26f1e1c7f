// GetInitials walks a name byte by byte around its separators; whatever name it is given it must
// answer well-formed UTF-8, or refuse malformed input with 5.
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"
#include "text/unicode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  static orvane::address names;
  std::string input(orvane::fuzz::bytesOf(data, size));
  try {
    const orvane::Variant initials = names.GetInitials(input);
    require(orvane::text::isUtf8(initials.toString()), "the initials are well-formed UTF-8");
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::InvalidProcedureCall && !orvane::text::isUtf8(input),
            "only malformed text is refused");
  }
  return 0;
}
