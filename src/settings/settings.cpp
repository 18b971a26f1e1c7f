#include "settings/settings.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "orvane/error.hpp"

namespace orvane::settings {
namespace {

// Tabs and carriage returns count too, so that a file edited on another system reads the same.
// Written here rather than taken from the text helpers because the text layer reads its own
// settings (the code page) and so stands above this one.
std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

Source::Source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw err::invalidArgument("the settings file named by ORVANE_CONFIG cannot be read: " + path);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = trimBlanks(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // A later line for the same key wins, as it would in a shell script of exports.
    file_.insert_or_assign(std::string(trimBlanks(line.substr(0, equals))),
                           std::string(trimBlanks(line.substr(equals + 1))));
  }
}

std::string Source::get(std::string_view name, std::string_view fallback) const {
  if (const char* value = std::getenv(std::string(name).c_str())) return value;
  if (const auto found = file_.find(name); found != file_.end()) return found->second;
  return std::string(fallback);
}

long Source::getNumber(std::string_view name, long fallback) const {
  const std::string text = get(name, std::to_string(fallback));
  const std::string_view digits = trimBlanks(text);
  long value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || failure != std::errc{} || end != digits.data() + digits.size()) {
    throw err::invalidArgument("the setting " + std::string(name) + " is not a whole number");
  }
  return value;
}

const Source& process() {
  static const Source source = [] {
    const char* path = std::getenv("ORVANE_CONFIG");
    return path && *path ? Source(path) : Source();
  }();
  return source;
}

std::string get(std::string_view name, std::string_view fallback) {
  return process().get(name, fallback);
}

long getNumber(std::string_view name, long fallback) { return process().getNumber(name, fallback); }

}  // namespace orvane::settings
