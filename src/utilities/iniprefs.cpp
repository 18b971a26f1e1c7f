#include "orvane/iniprefs.hpp"

#include <string_view>

#include "core/file_bytes.hpp"
#include "orvane/error.hpp"
#include "text/code_page.hpp"
#include "utilities/ini_file.hpp"

namespace orvane {
namespace {

// The profile functions' buffer holds 2048 characters with the terminating one.
constexpr std::size_t kLongestValue = 2047;

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// Why the entry would not read back as one "key=value" line of its section; nullptr when it
// would.
const char* unstorable(std::string_view section, std::string_view key, std::string_view value) {
  if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
    return "a line break would start another line of the file";
  }
  // The parser ends the name at the first "]", so "a]b" would read back as "a".
  if (section.find(']') != std::string_view::npos) return "\"]\" would end the section name";
  // The first "=" splits the line: key "a=b" with value "c" would read back as key "a" with value
  // "b=c". A value may therefore hold "=".
  if (key.find('=') != std::string_view::npos) return "\"=\" would end the key name";
  // Leading blanks are skipped because the parser trims them before it looks for "[".
  if (const auto first = key.find_first_not_of(" \t"); first != key.npos && key[first] == '[') {
    return "a key name starting with \"[\" would read as a section";
  }
  return nullptr;
}

}  // namespace

void InIPrefs::profileSaveItemWork(std::string& lpSectionName, std::string& lpKeyName,
                                   std::string& lpValue, std::string& inifile) {
  if (const char* reason = unstorable(lpSectionName, lpKeyName, lpValue)) {
    throw err::invalidArgument(std::string("the entry cannot be kept in an INI file: ") + reason);
  }
  const std::string section = text::toCodePage(lpSectionName);
  const std::string key = text::toCodePage(lpKeyName);
  const std::string value = text::toCodePage(lpValue);
  utilities::updateIniFile(utilities::iniPath(inifile), true,
                           [&](utilities::IniDocument& ini) { ini.set(section, key, value); });
}

std::string InIPrefs::profileGetItemWork(std::string& lpSectionName, std::string& lpKeyName,
                                         std::string& defaultValue, std::string& inifile) {
  const utilities::IniDocument ini(
      core::readFileBytes(utilities::iniPath(inifile)).value_or(std::string()));
  std::string value = ini.value(text::toCodePage(lpSectionName), text::toCodePage(lpKeyName))
                          .value_or(text::toCodePage(defaultValue));
  if (value.size() > kLongestValue) value.resize(kLongestValue);
  return text::fromCodePage(value);
}

void InIPrefs::profileDeleteItemWork(std::string& lpSectionName, std::string& lpKeyName,
                                     std::string& inifile) {
  const std::string section = text::toCodePage(lpSectionName);
  const std::string key = text::toCodePage(lpKeyName);
  utilities::updateIniFile(utilities::iniPath(inifile), false,
                           [&](utilities::IniDocument& ini) { ini.erase(section, key); });
}

void InIPrefs::profileDeleteSectionWork(std::string& lpSectionName, std::string& inifile) {
  const std::string section = text::toCodePage(lpSectionName);
  utilities::updateIniFile(utilities::iniPath(inifile), false,
                           [&](utilities::IniDocument& ini) { ini.eraseSection(section); });
}

}  // namespace orvane
