#include "duplicates_command.hpp"

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/likely_duplicates.hpp"

namespace orvane::tool {

namespace {

constexpr std::string_view kUsage =
    "usage: orvane duplicates --db CONNECTION [--threshold N] [--format csv|json]\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

// A CSV field, quoted when it holds a comma, a quote or a line break (names may hold any).
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void writeCsv(const std::vector<LikelyPair>& pairs) {
  std::cout << "individual_ref_a,individual_ref_b,score,reasons\n";
  for (const LikelyPair& pair : pairs) {
    std::cout << pair.individualRefA << ',' << pair.individualRefB << ',' << pair.score << ','
              << csvField(pair.reasons) << '\n';
  }
}

void writeJson(const std::vector<LikelyPair>& pairs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const LikelyPair& pair : pairs) {
    out.push_back({{"individual_ref_a", pair.individualRefA},
                   {"individual_ref_b", pair.individualRefB},
                   {"score", pair.score},
                   {"reasons", pair.reasons}});
  }
  // Stored names are not guaranteed to be UTF-8; a stray byte must not cost the whole output.
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

int duplicatesCommand(std::span<char* const> arguments) {
  std::string connectionString;
  std::optional<int> threshold;
  std::string_view format = "csv";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (i + 1 >= arguments.size()) return usage();
    const std::string_view value = arguments[++i];
    if (argument == "--db") {
      connectionString = value;
    } else if (argument == "--threshold") {
      int number = 0;
      const auto read = std::from_chars(value.data(), value.data() + value.size(), number);
      if (read.ec != std::errc() || read.ptr != value.data() + value.size() || number < 0 ||
          number > 100) {
        std::cerr << "orvane duplicates: --threshold takes a whole number from 0 to 100\n";
        return 2;
      }
      threshold = number;
    } else if (argument == "--format" && (value == "csv" || value == "json")) {
      format = value;
    } else {
      return usage();
    }
  }
  if (connectionString.empty()) return usage();

  LikelyProgress progress;
  const bool terminal = isatty(STDERR_FILENO) == 1;
  if (terminal) {
    progress = [](std::size_t done, std::size_t total) {
      std::cerr << "\rcompared " << done << " of " << total << " candidate pairs" << std::flush;
    };
  }
  std::vector<LikelyPair> pairs;
  try {
    pairs = findLikelyPairs(connectionString, threshold, progress);
  } catch (const Error& failure) {
    if (terminal) std::cerr << "\n";
    // The connection string may hold a password, so only the driver's own message is shown.
    std::cerr << "orvane duplicates: " << failure.number << ": " << failure.description << "\n";
    return 1;
  }
  if (terminal) std::cerr << "\n";
  if (format == "json") {
    writeJson(pairs);
  } else {
    writeCsv(pairs);
  }
  return 0;
}

}  // namespace orvane::tool
