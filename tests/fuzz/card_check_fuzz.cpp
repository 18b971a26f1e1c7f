// fCheckCC reads a payment page's posted card fields: number, type, expiry month and year, one a
// line. It answers "True" or the failed tests, and fails only with the errors its contract names.
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "orvane/cccheck.hpp"
#include "orvane/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  static orvane::cccheck check;
  std::vector<std::string> fields = orvane::fuzz::textsOf(data, size, 4);
  try {
    const std::string answer = check.fCheckCC(fields[0], fields[1], fields[2], fields[3]);
    require(!answer.empty(), "the answer names a result");
  } catch (const orvane::Error& e) {
    namespace err = orvane::err;
    require(e.number == err::TypeMismatch || e.number == err::Overflow ||
                e.number == err::InvalidProcedureCall,
            "only a bad expiry or malformed text fails");
  }
  return 0;
}
