#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The zip container of a word-processing file: its parts by name, held in memory, in the order
// they were read so that a saved file lists them as the template did.
namespace orvane::docx {

class Package {
 public:
  // Reads every part of the file at path. `what` names the file in messages ("template"). A missing
  // file, one that cannot be read and one that is no zip archive each fail with error 5 and a
  // description naming the file.
  static Package read(const std::string& path, std::string_view what);

  // The bytes of the part (a name without leading "/", compared without regard to ASCII case, as
  // package part names are), or nullptr when the package has no such part.
  const std::string* find(std::string_view name) const;

  // Replaces the part's bytes, or adds the part after the others.
  void put(std::string_view name, std::string bytes);

  // Writes the package as a zip file. It is written to a temporary file beside path, which is then
  // renamed over path, so path holds either its old content or the whole new file, never a part of
  // it. A failure (no such folder, no permission, a full disk) is error 5 naming path; the
  // temporary file is removed.
  void write(const std::string& path) const;

 private:
  std::vector<std::pair<std::string, std::string>> parts_;
};

}  // namespace orvane::docx
