#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::tool {

// A command line a command cannot run with; its text says what is wrong ("--port: 'abc' is not a
// port number"). The program prints it with the command's usage and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Walks the arguments after a command's name, one option or operand at a time.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<char* const> arguments) : arguments_(arguments) {}

  // Whether every argument has been taken.
  bool done() const { return next_ >= arguments_.size(); }
  // Takes the next argument; call only while not done().
  std::string_view take() { return arguments_[next_++]; }
  // Takes the value that follows `option`; UsageError when there is none.
  std::string value(std::string_view option);
  // Takes the value that follows `option` as a whole number from low to high; UsageError naming
  // the option, the text and `what` a number of it is ("a port number") otherwise.
  long number(std::string_view option, long low, long high, std::string_view what);

 private:
  std::span<char* const> arguments_;
  std::size_t next_ = 0;
};

// The UsageError for an argument the command does not take.
UsageError unknownArgument(std::string_view argument);

}  // namespace orvane::tool
