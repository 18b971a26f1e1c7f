#include "utilities/ini_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/file_bytes.hpp"
#include "core/string_helpers.hpp"
#include "settings/settings.hpp"
#include "text/code_page.hpp"
#include "text/letter_case.hpp"

namespace orvane::utilities {
namespace {

std::string_view trimmed(std::string_view text) { return text::trimAny(text, " \t"); }

// A line as the parser sees it: without the carriage return of a CRLF file.
std::string_view content(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The name of a "[name]" line; nullopt for every other line.
std::optional<std::string_view> headerName(std::string_view line) {
  line = trimmed(content(line));
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return trimmed(line.substr(0, line.find(']')));
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; nullopt for headers and lines without "=".
std::optional<Entry> entryOf(std::string_view line) {
  if (headerName(line)) return std::nullopt;
  line = content(line);
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Entry{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

bool sameName(std::string_view inFile, std::string_view asked) {
  return text::equalNoCase(text::fromCodePage(inFile), text::fromCodePage(trimmed(asked)));
}

bool readAll(int fd, std::string& out) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool lockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
  if (bytes.empty()) return;
  finalNewline_ = bytes.back() == '\n';
  if (finalNewline_) bytes.remove_suffix(1);
  for (;;) {
    const auto end = bytes.find('\n');
    lines_.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  crlf_ = !lines_.front().empty() && lines_.front().back() == '\r';
}

void IniDocument::insert(std::size_t at, const std::string& line) {
  const std::string_view cr = crlf_ ? "\r" : "";
  // The last line of a file cut after its carriage return keeps that one: two would end it with
  // a stray one that the parser would read as part of the line.
  if (at == lines_.size() && !finalNewline_ && !lines_.empty() && !lines_.back().ends_with(cr)) {
    lines_.back() += cr;
  }
  if (at == lines_.size()) finalNewline_ = true;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line + std::string(cr));
}

std::vector<IniDocument::Range> IniDocument::sections(std::string_view section) const {
  std::vector<Range> found;
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = headerName(lines_[i]);
    if (!name) continue;
    if (inside) found.back().end = i;
    inside = sameName(*name, section);
    if (inside) found.push_back({i, lines_.size()});
  }
  return found;
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view section) const {
  const std::vector<Range> found = sections(section);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::optional<std::size_t> IniDocument::findKey(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = entryOf(lines_[i]);
    if (entry && sameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
  const auto range = findSection(section);
  if (!range) return std::nullopt;
  const auto line = findKey(*range, key);
  if (!line) return std::nullopt;
  return std::string(entryOf(lines_[*line])->value);
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string line = std::string(trimmed(key)) + "=" + std::string(value);
  const auto range = findSection(section);
  if (!range) {
    insert(lines_.size(), "[" + std::string(trimmed(section)) + "]");
    insert(lines_.size(), line);
  } else if (const auto at = findKey(*range, key)) {
    if (content(lines_[*at]) == line) return;
    lines_[*at] = line + (lines_[*at].ends_with('\r') ? "\r" : "");
  } else {
    // After the section's last entry, so that blank lines before the next section stay there.
    std::size_t after = range->header + 1;
    for (std::size_t i = after; i < range->end; ++i) {
      if (!trimmed(content(lines_[i])).empty()) after = i + 1;
    }
    insert(after, line);
  }
  changed_ = true;
}

void IniDocument::erase(std::string_view section, std::string_view key) {
  auto range = findSection(section);
  if (!range) return;
  while (const auto at = findKey(*range, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    --range->end;
    changed_ = true;
  }
}

void IniDocument::eraseSection(std::string_view section) {
  const std::vector<Range> found = sections(section);
  // Last first, so the earlier ranges keep their line numbers; an index walk because clang 14
  // cannot compile the reverse view of libstdc++ 12.
  for (std::size_t i = found.size(); i-- > 0;) {
    const Range& range = found[i];
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range.end));
    changed_ = true;
  }
}

std::string IniDocument::bytes() const {
  std::string out;
  for (const std::string& line : lines_) {
    if (&line != &lines_.front()) out += '\n';
    out += line;
  }
  if (finalNewline_ && !lines_.empty()) out += '\n';
  return out;
}

std::filesystem::path iniPath(std::string_view name) {
  std::filesystem::path path{std::string(name)};
  if (name.find('/') != std::string_view::npos) return path;
  return std::filesystem::path(settings::get("ORVANE_INI_DIR", "")) / path;
}

bool updateIniFile(const std::filesystem::path& path, bool create,
                   const std::function<void(IniDocument&)>& change) {
  if (path.empty()) return false;
  // A link keeps pointing at its file: the file it names is the one replaced.
  std::error_code error;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  for (;;) {
    core::FileDescriptor file(
        ::open(target.c_str(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
      return false;
    }
    if (!lockExclusive(file.get())) return false;
    // A writer that held the lock before may have renamed a new file over the one opened here.
    struct stat current {};
    if (::stat(target.c_str(), &current) != 0 || current.st_ino != opened.st_ino ||
        current.st_dev != opened.st_dev) {
      continue;
    }
    std::string bytes;
    if (!readAll(file.get(), bytes)) return false;
    IniDocument document(bytes);
    change(document);
    if (!document.changed()) return true;
    return core::replaceFile(target, document.bytes(), opened.st_mode & 07777) == 0;
  }
}

}  // namespace orvane::utilities
