#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The library's own settings (code page, pool size, cipher key, ...), as opposed to the site's
// settings in its web_config table. Values may be secrets: nothing here logs or echoes them.
namespace orvane::settings {

// Settings taken from the environment, backed by the KEY=value lines of one settings file.
class Source {
 public:
  // The environment alone, with no settings file behind it.
  Source() = default;

  // The environment backed by the settings file at path; fails with error 5 naming the path when
  // the file cannot be read.
  explicit Source(const std::string& path);

  // The environment variable name when it is set (even to empty text), else the file's value for
  // name, else fallback.
  std::string get(std::string_view name, std::string_view fallback) const;

  // get() read as a decimal whole number; fails with error 5 naming the setting (not its value)
  // when the text is not one or does not fit a long.
  long getNumber(std::string_view name, long fallback) const;

 private:
  std::map<std::string, std::string, std::less<>> file_;
};

// The process's settings: the environment backed by the file named by ORVANE_CONFIG, which is
// read once, at first use.
const Source& process();

// process().get(name, fallback).
std::string get(std::string_view name, std::string_view fallback);

// process().getNumber(name, fallback).
long getNumber(std::string_view name, long fallback);

}  // namespace orvane::settings
