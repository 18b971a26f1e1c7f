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

// zip_discard drops the archive without writing anything, which suits both a file opened for
// reading and a build given up halfway.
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
using ZipSource = std::unique_ptr<zip_source_t, SourceFree>;

std::string libzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied into a string before zip_error_fini, which may free the text.
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  return message;
}

std::string libzipMessage(zip_error_t* error) { return zip_error_strerror(error); }

// Whether an entry may be unpacked as it is named: no absolute name, drive letter, backslash or
// ".." that would put it outside the folder a reader unpacks the document into. Such a name would
// also pass into every document saved from the template.
bool safeEntryName(std::string_view name) {
  if (name.starts_with('/') || name.find('\\') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    if (name.substr(start, end == std::string_view::npos ? end : end - start) == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

struct Package::Source {
  Archive archive;
  std::string path;
  std::string what;
  InflateLimits limits;
};

namespace {

// The whole zip archive of the parts, built in memory so that nothing reaches the disk before the
// archive is complete. A part not inflated is copied from `source` as it is compressed.
template <typename Parts>
std::string archiveBytes(const Parts& parts, zip_t* source, const std::string& path) {
  const auto failure = [&](const std::string& why) {
    return fileError("cannot save the document as", path, "(" + why + ")");
  };
  zip_error_t error;
  zip_error_init(&error);
  ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw failure(libzipMessage(&error));
  // The archive frees its source when it closes; the extra reference keeps the bytes readable.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw failure(libzipMessage(&error));
  Archive owner(archive);
  for (const auto& part : parts) {
    zip_source_t* data = part.bytes
                             ? zip_source_buffer(archive, part.bytes->data(), part.bytes->size(), 0)
                             : zip_source_zip(archive, source, part.index, 0, 0, -1);
    if (data == nullptr) throw failure(zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      throw failure(zip_strerror(archive));
    }
    if (part.bytes) {
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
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

Package Package::read(const std::string& path, std::string_view what, const InflateLimits& limits) {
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
    if (!safeEntryName(name)) {
      throw fileError(what, path,
                      "holds an entry whose name leaves its folder (\"" + name +
                          "\"): absolute names, \"..\", backslashes and drive letters are refused");
    }
    if (name.empty() || name.back() == '/') continue;
    package.parts_.push_back({name, std::nullopt, index, stat.size, stat.comp_size});
  }
  package.source_ =
      std::make_shared<const Source>(Source{std::move(archive), path, std::string(what), limits});
  return package;
}

void Package::inflate(Part& part) {
  const Source& source = *source_;
  const auto refused = [&](const std::string& why) {
    return fileError(source.what, source.path,
                     "is refused: its part " + part.name + " " + why + " (a zip bomb?)");
  };
  const InflateLimits& limits = source.limits;
  // The directory's sizes refuse a bomb before any of it is inflated; the data read is held to
  // them below, so a directory that understates a size cannot get past either limit.
  if (part.size > limits.ratioFrom && part.size / limits.ratio > part.compressedSize) {
    throw refused("inflates to more than " + std::to_string(limits.ratio) +
                  " times its compressed size");
  }
  if (part.size > limits.totalBytes - inflated_) {
    throw refused("would take the parts inflated past " + std::to_string(limits.totalBytes) +
                  " bytes");
  }
  Entry entry(zip_fopen_index(source.archive.get(), part.index, 0));
  if (!entry) {
    throw fileError(source.what, source.path,
                    "cannot be read (" + std::string(zip_strerror(source.archive.get())) + ")");
  }
  // The part grows as its data arrives: the size the archive's directory claims is not trusted
  // with an allocation, since a damaged file of a few bytes can claim gigabytes.
  std::string bytes;
  std::array<char, 65536> chunk;
  zip_int64_t got = 0;
  while (bytes.size() <= part.size &&
         (got = zip_fread(entry.get(), chunk.data(), chunk.size())) > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  if (got < 0 || bytes.size() != part.size) {
    throw fileError(source.what, source.path, "cannot be read (part " + part.name + " is damaged)");
  }
  inflated_ += bytes.size();
  part.bytes = std::move(bytes);
}

Package::Part* Package::part(std::string_view name) {
  const std::string wanted = text::asciiLower(name);
  for (Part& p : parts_) {
    if (text::asciiLower(p.name) == wanted) return &p;
  }
  return nullptr;
}

const Package::Part* Package::part(std::string_view name) const {
  return const_cast<Package*>(this)->part(name);
}

bool Package::has(std::string_view name) const { return part(name) != nullptr; }

const std::string* Package::find(std::string_view name) {
  Part* found = part(name);
  if (found == nullptr) return nullptr;
  if (!found->bytes) inflate(*found);
  return &*found->bytes;
}

void Package::put(std::string_view name, std::string bytes) {
  if (Part* found = part(name)) {
    found->bytes = std::move(bytes);
    return;
  }
  parts_.push_back({std::string(name), std::move(bytes)});
}

void Package::write(const std::string& path) const {
  // A device, a pipe or a link in the target's place would be replaced by a regular file (run as
  // root, "/dev/null" itself), or the link followed to a file the caller never named.
  struct stat existing {};
  std::optional<mode_t> mode;
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      throw fileError("cannot save the document as", path, "(it exists and is no regular file)");
    }
    // A document saved over an older one keeps that file's permissions.
    mode = existing.st_mode & 07777;
  }
  const std::string bytes = archiveBytes(parts_, source_ ? source_->archive.get() : nullptr, path);
  if (const int code = core::replaceFile(path, bytes, mode); code != 0) {
    throw fileError("cannot save the document as", path,
                    "(" + std::string(std::strerror(code)) + ")");
  }
}

}  // namespace orvane::docx
