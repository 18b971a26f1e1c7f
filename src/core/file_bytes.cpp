/*
 * Reads whole files and replaces files, reporting failure through the result: no value from a
 * read, an errno code from a replacement. A replacement goes to a temporary file beside the
 * target, is flushed to disk and only then renamed over it, so the target name leads to either the
 * old or the complete new content.
 */
#include "core/file_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace orvane::core {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes; the loop goes on with the rest.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::close() {
  const int fd = fd_;
  // Cleared first so that the destructor does not close the same number again, even when close
  // fails.
  fd_ = -1;
  return ::close(fd) == 0;
}

int replaceFile(const std::filesystem::path& target, std::string_view bytes,
                std::optional<mode_t> mode) {
  if (target.filename().empty()) return EISDIR;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  // A name of its own beside the target, created as any new file is (the umask applies).
  std::random_device random;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", random());
    temporary = (folder / ("." + target.filename().string() + suffix)).string();
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken earns another try with a new suffix.
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return errno;
  }
  FileDescriptor out(fd);
  // The errno argument is read before unlink can overwrite it.
  const auto abandon = [&](int code) {
    ::unlink(temporary.c_str());
    return code;
  };
  // fchmod ignores the umask, and the mode is set before the new file takes the target's name.
  if (mode && ::fchmod(out.get(), *mode) != 0) return abandon(errno);
  if (!writeAll(out.get(), bytes) || ::fsync(out.get()) != 0 || !out.close()) {
    return abandon(errno);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
  // The rename itself survives a crash only once the folder is on disk.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
  return 0;
}

}  // namespace orvane::core
