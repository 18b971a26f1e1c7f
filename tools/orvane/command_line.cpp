/*
 * Turns arguments into option values and numbers for the commands' parsers, and words the errors
 * for wrong ones; each failure is a UsageError, which ends the command.
 */
#include "command_line.hpp"

#include <charconv>

namespace orvane::tool {

std::string ArgumentReader::value(std::string_view option) {
  if (done()) throw UsageError(std::string(option) + " needs a value");
  return std::string(take());
}

long ArgumentReader::number(std::string_view option, long low, long high, std::string_view what) {
  const std::string text = value(option);
  long number = 0;
  // Stops at the first character that is no digit, so "80x" leaves end short of the text and is
  // refused; an empty text is an error too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < low || number > high) {
    throw UsageError(std::string(option) + ": '" + text + "' is not " + std::string(what) + " (" +
                     std::to_string(low) + " to " + std::to_string(high) + ")");
  }
  return number;
}

UsageError unknownArgument(std::string_view argument) {
  if (argument.starts_with("-"))
    return UsageError("unknown option '" + std::string(argument) + "'");
  return UsageError("unexpected argument '" + std::string(argument) + "'");
}

}  // namespace orvane::tool
