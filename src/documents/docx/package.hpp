#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The zip container of a word-processing file: its parts by name, in the order they were read so
// that a saved file lists them as the template did. A part is inflated only when it is asked for;
// the others are copied into a saved file as they are compressed, so a template's pictures and
// fonts, and a hostile file's padding, never occupy memory.
namespace orvane::docx {

// What a template's parts may inflate to, so that a small hostile file cannot take the process's
// memory and time.
struct InflateLimits {
  std::uint64_t totalBytes;  // the sum of every part inflated
  std::uint64_t ratio;       // a part's inflated size over its compressed size...
  std::uint64_t ratioFrom;   // ...once the part is larger than this
};

// Room for the text parts of any membership document, and ratios no real XML part reaches.
inline constexpr InflateLimits kTemplateLimits{64ull << 20, 100, 1ull << 20};

class Package {
 public:
  // Reads the directory of the file at path. `what` names the file in messages ("the template"). A
  // missing file, one that cannot be read, one that is no zip archive and one with an entry name
  // that would leave the folder it is unpacked into (absolute, "..", a backslash, a drive letter)
  // each fail with error 5 and a description naming the file.
  static Package read(const std::string& path, std::string_view what,
                      const InflateLimits& limits = kTemplateLimits);

  // Whether the package has the part (a name without leading "/", compared without regard to ASCII
  // case, as package part names are).
  bool has(std::string_view name) const;

  // The bytes of the part, inflated on first use, or nullptr when the package has no such part. A
  // part beyond the limits (its ratio, or the total inflated so far) fails with error 5 naming the
  // file and the part, before it is inflated when its size says so; a damaged one fails too.
  const std::string* find(std::string_view name);

  // Replaces the part's bytes, or adds the part after the others.
  void put(std::string_view name, std::string bytes);

  // Writes the package as a zip file. It is written to a temporary file beside path, which is then
  // renamed over path, so path holds either its old content or the whole new file, never a part of
  // it. A path that exists and is no regular file (a folder, a device, a pipe, a symbolic link) is
  // refused rather than replaced. A failure (no such folder, no permission, a full disk) is error 5
  // naming path; the temporary file is removed.
  void write(const std::string& path) const;

 private:
  struct Part {
    std::string name;
    std::optional<std::string> bytes;  // nullopt: not inflated, still in the source archive
    std::uint64_t index = 0;           // in the source archive
    std::uint64_t size = 0;            // inflated, as the archive's directory claims
    std::uint64_t compressedSize = 0;
  };
  struct Source;

  Part* part(std::string_view name);
  const Part* part(std::string_view name) const;
  void inflate(Part& part);

  std::vector<Part> parts_;
  std::shared_ptr<const Source> source_;  // the file read, kept open for the parts not inflated
  std::uint64_t inflated_ = 0;            // bytes inflated from source_ so far
};

}  // namespace orvane::docx
