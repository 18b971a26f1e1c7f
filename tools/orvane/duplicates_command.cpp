/*
 * Parses the command line in full, has the library search the database for likely pairs, and
 * prints them in the order received. Wrong usage throws before the database is touched. Nothing
 * goes to standard output until the search has succeeded, so a refused database leaves it empty;
 * progress and errors go to standard error.
 */
#include "duplicates_command.hpp"

#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"
#include "orvane/error.hpp"
#include "orvane/likely_duplicates.hpp"

namespace orvane::tool {

namespace {

// A CSV field, quoted when it holds a comma, a quote or a line break (names may hold any).
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // Quotes inside the field are doubled: the text a"b comes out as "a""b".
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
    // Only the reasons pass through csvField; the other columns are written as they are.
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
  // Stays empty without --threshold, so that a given 0, which is in range, differs from no
  // threshold at all.
  std::optional<int> threshold;
  std::string format = "csv";
  for (ArgumentReader reader(arguments); !reader.done();) {
    const std::string_view argument = reader.take();
    if (argument == "--db") {
      connectionString = reader.value(argument);
    } else if (argument == "--threshold") {
      threshold = static_cast<int>(reader.number(argument, 0, 100, "a score from 0 to 100"));
    } else if (argument == "--format") {
      format = reader.value(argument);
      if (format != "csv" && format != "json") {
        throw UsageError("--format: '" + format + "' is neither csv nor json");
      }
    } else {
      throw unknownArgument(argument);
    }
  }
  if (connectionString.empty()) throw UsageError("--db CONNECTION is required");

  // Left empty when standard error is no terminal, which keeps carriage returns out of logs.
  LikelyProgress progress;
  const bool terminal = isatty(STDERR_FILENO) == 1;
  if (terminal) {
    progress = [](std::size_t done, std::size_t total) {
      // The leading carriage return overwrites the previous count, and the flush shows a line that
      // has no line end yet.
      std::cerr << "\rcompared " << done << " of " << total << " candidate pairs" << std::flush;
    };
  }
  std::vector<LikelyPair> pairs;
  try {
    pairs = findLikelyPairs(connectionString, threshold, progress);
  } catch (const Error& failure) {
    // Ends the progress line, or the message would be appended to it.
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
