#pragma once

#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Preference entries in INI files on the server: "[section]" lines followed by "key=value" lines,
// kept in the server's single-byte code page. Section and key names compare without regard to
// letter case; a file name without a folder is placed in the folder of the setting
// ORVANE_INI_DIR. A file that cannot be read or written is not reported: reads give the default
// and writes return normally. Created by "Orvane.InIPrefs".
class ORVANE_EXPORT InIPrefs : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "InIPrefs";

  // Creates or replaces the entry, creating the file when it is missing. A section, key or value
  // that would not read back as one entry (a line break anywhere, "=" in the key or a key
  // starting with "[", "]" in the section) fails with 5.
  void ProfileSaveItem(std::string& lpSectionName, std::string& lpKeyName, std::string& lpValue,
                       std::string& inifile);
  // The entry's value (empty text when it is stored empty), or defaultValue when the section or
  // key is absent; either cut to its first 2047 characters.
  std::string ProfileGetItem(std::string& lpSectionName, std::string& lpKeyName,
                             std::string& defaultValue, std::string& inifile);
  // Removes the entry; afterwards the key reads as the default.
  void ProfileDeleteItem(std::string& lpSectionName, std::string& lpKeyName, std::string& inifile);
  // Removes the section with all its entries.
  void ProfileDeleteSection(std::string& lpSectionName, std::string& inifile);
};

}  // namespace orvane
