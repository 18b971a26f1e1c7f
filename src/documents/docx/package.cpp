#include "documents/docx/package.hpp"

#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/ascii_case.hpp"
#include "core/file_bytes.hpp"
#include "orvane/error.hpp"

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
    // The part grows as its data arrives: the size the archive's directory claims is not trusted
    // with an allocation, since a damaged file of a few bytes can claim gigabytes.
    std::string bytes;
    std::array<char, 65536> chunk;
    zip_int64_t got = 0;
    while (bytes.size() <= stat.size &&
           (got = zip_fread(entry.get(), chunk.data(), chunk.size())) > 0) {
      bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (got < 0 || bytes.size() != stat.size) {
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
  // A document saved over an older one keeps that file's permissions.
  struct stat existing {};
  std::optional<mode_t> mode;
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  }
  if (const int code = core::replaceFile(path, bytes, mode); code != 0) {
    throw fileError("cannot save the document as", path,
                    "(" + std::string(std::strerror(code)) + ")");
  }
}

}  // namespace orvane::docx
