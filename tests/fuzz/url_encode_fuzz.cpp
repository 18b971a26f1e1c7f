// URLEncode writes report values into the render URL; whatever text it is given, the result may
// hold nothing but the characters of its escapes, or a value could end the query parameter early.
#include <cctype>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "reports/url_encode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  const std::string encoded = orvane::reports::URLEncode(orvane::fuzz::bytesOf(data, size));
  for (std::size_t pos = 0; pos < encoded.size(); ++pos) {
    const auto c = static_cast<unsigned char>(encoded[pos]);
    require(std::isalnum(c) || c == '+' || c == '%', "only letters, digits, + and % come out");
    if (c != '%') continue;
    const std::size_t digits = pos + 1 < encoded.size() && encoded[pos + 1] == 'u' ? 4 : 2;
    const std::size_t first = digits == 4 ? pos + 2 : pos + 1;
    require(first + digits <= encoded.size(), "an escape is complete");
    for (std::size_t i = first; i < first + digits; ++i) {
      const auto digit = static_cast<unsigned char>(encoded[i]);
      require(std::isxdigit(digit) && !std::islower(digit), "escapes are upper-case hexadecimal");
    }
    pos = first + digits - 1;
  }
  return 0;
}
