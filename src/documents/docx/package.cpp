#include "documents/docx/package.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane::docx {
namespace {

Error fileError(std::string_view what, const std::string& path, std::string_view problem) {
  return err::invalidArgument(std::string(what) + " \"" + path + "\" " + std::string(problem));
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

std::string libzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  return message;
}

std::string libzipMessage(zip_error_t* error) { return zip_error_strerror(error); }

// The whole zip archive of the parts, built in memory so that nothing reaches the disk before the
// archive is complete.
std::string archiveBytes(const std::vector<std::pair<std::string, std::string>>& parts,
                         const std::string& path) {
  const auto failure = [&](const std::string& why) {
    return fileError("cannot save the document as", path, "(" + why + ")");
  };
  zip_error_t error;
  zip_error_init(&error);
  Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw failure(libzipMessage(&error));
  // The archive frees its source when it closes; the extra reference keeps the bytes readable.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw failure(libzipMessage(&error));
  Archive owner(archive);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (data == nullptr) throw failure(zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      throw failure(zip_strerror(archive));
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive) != 0) throw failure(zip_strerror(archive));
  // A closed archive is freed by zip_close itself.
  static_cast<void>(owner.release());

  if (zip_source_open(buffer.get()) != 0 || zip_source_seek(buffer.get(), 0, SEEK_END) != 0) {
    throw failure(libzipMessage(zip_source_error(buffer.get())));
  }
  const zip_int64_t size = zip_source_tell(buffer.get());
  std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (size < 0 || read != size) throw failure(libzipMessage(zip_source_error(buffer.get())));
  return bytes;
}

// A file descriptor that is closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting whether the last writes reached the file.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A new file beside `target`, named after it with a random suffix, created with the permissions a
// file saved under that name would get.
std::pair<std::string, int> createTemporary(const std::filesystem::path& target) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random());
    std::filesystem::path candidate = target;
    candidate.replace_filename("." + target.filename().string() + suffix);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return {candidate.string(), fd};
  }
}

}  // namespace

Package Package::read(const std::string& path, std::string_view what) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) throw fileError(what, path, "does not exist");
  if (std::filesystem::is_directory(path, ignored)) throw fileError(what, path, "is a folder");
  int code = 0;
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) {
      throw fileError(what, path, "is not a .docx or .dotx file (not a zip archive)");
    }
    throw fileError(what, path, "cannot be read (" + libzipMessage(code) + ")");
  }
  Package package;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0) {
      throw fileError(what, path,
                      "cannot be read (" + std::string(zip_strerror(archive.get())) + ")");
    }
    const std::string name = stat.name;
    if (name.empty() || name.back() == '/') continue;
    Entry entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) {
      throw fileError(what, path,
                      "cannot be read (" + std::string(zip_strerror(archive.get())) + ")");
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(entry.get(), bytes.data(), bytes.size());
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
      throw fileError(what, path, "cannot be read (part " + name + " is damaged)");
    }
    package.parts_.emplace_back(name, std::move(bytes));
  }
  return package;
}

const std::string* Package::find(std::string_view name) const {
  const std::string wanted = text::asciiLower(name);
  for (const auto& [partName, bytes] : parts_) {
    if (text::asciiLower(partName) == wanted) return &bytes;
  }
  return nullptr;
}

void Package::put(std::string_view name, std::string bytes) {
  const std::string wanted = text::asciiLower(name);
  for (auto& [partName, partBytes] : parts_) {
    if (text::asciiLower(partName) == wanted) {
      partBytes = std::move(bytes);
      return;
    }
  }
  parts_.emplace_back(std::string(name), std::move(bytes));
}

void Package::write(const std::string& path) const {
  const std::string bytes = archiveBytes(parts_, path);
  const auto failure = [&](int code) {
    return fileError("cannot save the document as", path,
                     "(" + std::string(std::strerror(code)) + ")");
  };
  const std::filesystem::path target(path);
  if (target.filename().empty()) throw failure(EISDIR);
  const std::pair<std::string, int> created = createTemporary(target);
  const std::string& temporary = created.first;
  const int fd = created.second;
  if (fd < 0) throw failure(errno);
  Descriptor file(fd);
  const auto abandon = [&](int code) {
    ::unlink(temporary.c_str());
    return failure(code);
  };
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw abandon(errno);
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(file.get()) != 0 || !file.close()) throw abandon(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) throw abandon(errno);
}

}  // namespace orvane::docx
