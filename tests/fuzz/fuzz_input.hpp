#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: their input as texts, and how a broken property is reported.
namespace orvane::fuzz {

// The input as it came.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input as `count` texts: split at its first count - 1 line feeds, the last text keeping the
// rest, missing ones empty. A corpus file then reads one argument a line.
inline std::vector<std::string> textsOf(const std::uint8_t* data, std::size_t size,
                                        std::size_t count) {
  std::string_view rest = bytesOf(data, size);
  std::vector<std::string> texts;
  while (texts.size() + 1 < count) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    texts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  texts.emplace_back(rest);
  texts.resize(count);
  return texts;
}

// Stops the run as a finding when the property does not hold: libFuzzer keeps the input that
// broke it, and the replay driver fails.
inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace orvane::fuzz
