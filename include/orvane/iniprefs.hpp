#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Preference entries in INI files on the server: "[section]" lines followed by "key=value" lines,
// kept in the server's single-byte code page. Section and key names compare without regard to
// letter case; a file name without a folder is placed in the folder of the setting
// ORVANE_INI_DIR. A file that cannot be read or written is not reported: reads give the default
// and writes return normally. Created by "Orvane.InIPrefs".
class ORVANE_EXPORT InIPrefs : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void profileSaveItemWork(std::string& lpSectionName, std::string& lpKeyName, std::string& lpValue,
                           std::string& inifile);
  std::string profileGetItemWork(std::string& lpSectionName, std::string& lpKeyName,
                                 std::string& defaultValue, std::string& inifile);
  void profileDeleteItemWork(std::string& lpSectionName, std::string& lpKeyName,
                             std::string& inifile);
  void profileDeleteSectionWork(std::string& lpSectionName, std::string& inifile);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "InIPrefs";

  // Creates or replaces the entry, creating the file when it is missing. A section, key or value
  // that would not read back as one entry (a line break anywhere, "=" in the key or a key
  // starting with "[", "]" in the section) fails with 5.
  Checked<&InIPrefs::profileSaveItemWork> ProfileSaveItem{this};
  // The entry's value (empty text when it is stored empty), or defaultValue when the section or
  // key is absent; either cut to its first 2047 characters.
  Checked<&InIPrefs::profileGetItemWork> ProfileGetItem{this};
  // Removes the entry; afterwards the key reads as the default.
  Checked<&InIPrefs::profileDeleteItemWork> ProfileDeleteItem{this};
  // Removes the section with all its entries.
  Checked<&InIPrefs::profileDeleteSectionWork> ProfileDeleteSection{this};
};

}  // namespace orvane
