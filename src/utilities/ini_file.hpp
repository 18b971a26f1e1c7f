#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// INI files of preferences: "[section]" lines, each followed by "key=value" lines. Texts are held
// as bytes of the server's single-byte code page, the form the files are kept in; section and key
// names compare without regard to letter case and without the blanks around them.
namespace orvane::utilities {

// The lines of one INI file. Lines the operations do not touch are kept byte for byte, with the
// file's own line ending.
class IniDocument {
 public:
  explicit IniDocument(std::string_view bytes);

  // The value of key in the first section of that name, blanks around it removed; nullopt when
  // the section or the key is absent.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Replaces the key's line in the first section of that name, or adds "key=value" after the
  // section's last entry, or adds the section at the end of the file.
  void set(std::string_view section, std::string_view key, std::string_view value);

  // Removes the key's lines from the first section of that name.
  void erase(std::string_view section, std::string_view key);

  // Removes every section of that name with all its lines.
  void eraseSection(std::string_view section);

  // The file's bytes as they now stand.
  std::string bytes() const;

  // Whether set or an erase changed anything.
  bool changed() const { return changed_; }

 private:
  struct Range {
    std::size_t header;  // the section's "[name]" line
    std::size_t end;     // one past its last line
  };
  std::optional<Range> findSection(std::string_view section) const;
  std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
  std::vector<Range> sections(std::string_view section) const;
  // Inserts a line before line `at`, with the file's line ending.
  void insert(std::size_t at, const std::string& line);

  std::vector<std::string> lines_;  // split at "\n"; a CRLF file's lines keep their "\r"
  bool crlf_ = false;
  bool finalNewline_ = true;
  bool changed_ = false;
};

// Where an INI file named by a page lives: a name without a folder is placed in the folder of the
// setting ORVANE_INI_DIR (default: the working directory).
std::filesystem::path iniPath(std::string_view name);

// Applies change to the file's document and writes the result atomically: a temporary file beside
// it, renamed over it, all under an exclusive lock of the file, so that concurrent writers never
// lose each other's entries and a crash never leaves a torn file. A missing file is created only
// when create is true. Returns false when the file could not be read or written.
bool updateIniFile(const std::filesystem::path& path, bool create,
                   const std::function<void(IniDocument&)>& change);

}  // namespace orvane::utilities
