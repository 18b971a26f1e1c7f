#pragma once

#include <exception>
#include <string>

namespace orvane {
// The one exception type that crosses the library's interface: number, description and source as
// callers see them.
struct Error : std::exception {
  long number = 0;
  std::string description;
  std::string source;
  Error(long n, std::string d, std::string s = "Orvane");
  const char* what() const noexcept override;
};
}  // namespace orvane
