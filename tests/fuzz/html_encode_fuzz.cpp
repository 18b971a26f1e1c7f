// HtmlEncode stands between every stored or posted value and the page, so whatever bytes it is
// given, no markup character may come out raw and the result must be well-formed UTF-8.
#include <cctype>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "site/html_encode.hpp"
#include "text/unicode.hpp"

namespace {

bool startsEntity(const std::string& out, std::size_t at) {
  for (const char* named : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
    if (out.compare(at, std::char_traits<char>::length(named), named) == 0) return true;
  }
  std::size_t pos = at + 1;
  if (pos >= out.size() || out[pos] != '#') return false;
  const std::size_t digits = ++pos;
  while (pos < out.size() && std::isdigit(static_cast<unsigned char>(out[pos]))) ++pos;
  return pos > digits && pos < out.size() && out[pos] == ';';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  const std::string encoded = orvane::general::HtmlEncode(orvane::fuzz::bytesOf(data, size));
  require(encoded.find_first_of("<>\"") == std::string::npos, "no markup character comes out raw");
  for (std::size_t at = encoded.find('&'); at != std::string::npos;
       at = encoded.find('&', at + 1)) {
    require(startsEntity(encoded, at), "every ampersand starts an entity");
  }
  require(orvane::text::isUtf8(encoded), "the encoded text is well-formed UTF-8");
  return 0;
}
