// The text work of the library that does not touch the database: HtmlEncode grows in proportion
// to its input (16 MB against 1 MB of mixed text), and the report checksum's MD5 costs little
// beyond the digest itself (cMD5.md5 of 1 MB of ASCII text against OpenSSL's MD5 of the bytes).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <string>

#include "orvane/cmd5.hpp"
#include "side_by_side.hpp"
#include "site/html_encode.hpp"

namespace {

namespace bench = orvane::bench;

constexpr std::size_t kMegabyte = 1 << 20;

// Text as pages hold it: words and spaces, markup characters, accented letters and a euro sign.
std::string mixedText(std::size_t bytes) {
  static const std::string piece =
      "Caf\xc3\xa9 <b>M\xc3\xbcller</b> & Sons \xe2\x82\xac"
      "12 \"quoted\" it's 5 > 4\r\n";
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

void htmlencode_linear(benchmark::State& state) {
  const std::string small = mixedText(kMegabyte);
  const std::string large = mixedText(16 * kMegabyte);
  bench::sideBySide(
      state,
      bench::repeated(1, [&] { benchmark::DoNotOptimize(orvane::general::HtmlEncode(large)); }),
      bench::repeated(1, [&] { benchmark::DoNotOptimize(orvane::general::HtmlEncode(small)); }));
}

void md5_vs_openssl(benchmark::State& state) {
  std::string ascii;
  ascii.reserve(kMegabyte);
  for (std::size_t i = 0; ascii.size() < kMegabyte; ++i) {
    ascii += static_cast<char>(' ' + static_cast<char>(i % 95));
  }
  orvane::cMD5 digest;
  bench::sideBySide(state, bench::repeated(1, [&] { benchmark::DoNotOptimize(digest.md5(ascii)); }),
                    bench::repeated(1, [&] {
                      std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
                      unsigned int length = 0;
                      EVP_Digest(ascii.data(), ascii.size(), out.data(), &length, EVP_md5(),
                                 nullptr);
                      benchmark::DoNotOptimize(out);
                    }));
}

}  // namespace

BENCHMARK(htmlencode_linear)->Unit(benchmark::kMillisecond);
BENCHMARK(md5_vs_openssl)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
