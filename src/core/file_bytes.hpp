#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::core {

// The whole content of a regular file; nullopt when it is missing, unreadable or no regular file
// (a folder, a device).
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Owns one open file descriptor (or none, when given a negative one), closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether everything written reached the file.
  bool close();

 private:
  int fd_;
};

// Writes bytes to a new file beside target and renames it over target, so that target holds its
// old content or all of the new, never a part, whatever fails and even across a crash. The new file
// gets `mode` when one is given, else the permissions a newly created file gets. Gives 0, or the
// errno of the step that failed; the temporary file is then removed.
int replaceFile(const std::filesystem::path& target, std::string_view bytes,
                std::optional<mode_t> mode = std::nullopt);

}  // namespace orvane::core
