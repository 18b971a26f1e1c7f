#include "utilities/registry_file.hpp"

#include <cctype>
#include <optional>
#include <vector>

#include "core/file_bytes.hpp"
#include "core/string_helpers.hpp"
#include "settings/settings.hpp"
#include "text/code_page.hpp"
#include "text/letter_case.hpp"
#include "text/unicode.hpp"

namespace orvane::utilities {
namespace {

constexpr std::string_view kRoot = "HKEY_CLASSES_ROOT";

// The value buffer of a registry read holds 1024 characters with the terminating one; a value
// that needs more reads as empty text.
constexpr std::size_t kBufferCharacters = 1024;

std::string_view trimmed(std::string_view text) { return text::trimAny(text, " \t"); }

// A UTF-16 little-endian text; a last odd byte is dropped.
std::u16string utf16le(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return units;
}

// The export as UTF-8 text, and whether it is the older, code-page form.
std::string decodeExport(std::string_view bytes, bool& codePageForm) {
  codePageForm = false;
  if (bytes.starts_with("\xFF\xFE")) return text::toUtf8(utf16le(bytes.substr(2)));
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("REGEDIT4")) {
    codePageForm = true;
    return text::fromCodePage(bytes);
  }
  return std::string(bytes);
}

// The lines of the export, a line ending in "\" joined with the next (long hexadecimal values).
std::vector<std::string> logicalLines(std::string_view text) {
  std::vector<std::string> lines;
  bool continued = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = trimmed(text::trimAny(line, "\r"));
    if (continued) {
      lines.back() += line;
    } else {
      lines.emplace_back(line);
    }
    continued = !lines.back().empty() && lines.back().back() == '\\';
    if (continued) lines.back().pop_back();
  }
  return lines;
}

// A quoted name or string from pos (at the opening quote), with \\ and \" unescaped; pos ends
// past the closing quote. nullopt when the quote is never closed.
std::optional<std::string> quoted(std::string_view line, std::size_t& pos) {
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '\\' || line[pos + 1] == '"')) {
      ++pos;
    }
    out += line[pos];
  }
  return std::nullopt;
}

std::optional<std::string> hexBytes(std::string_view list) {
  std::string bytes;
  while (!(list = trimmed(list)).empty()) {
    const auto comma = list.find(',');
    const std::string_view digits = trimmed(list.substr(0, comma));
    if (digits.size() != 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
      return std::nullopt;
    }
    bytes += static_cast<char>(std::stoi(std::string(digits), nullptr, 16));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return bytes;
}

// The text a registry read gives for the data of a value line: the data without its terminating
// character, empty when it does not fit the read buffer. nullopt for data of no known form.
std::optional<std::string> readableText(std::string_view data, bool codePageForm) {
  std::u16string units;
  if (data.starts_with('"')) {
    std::size_t pos = 0;
    const auto text = quoted(data, pos);
    if (!text || !trimmed(data.substr(pos)).empty()) return std::nullopt;
    units = text::toUtf16(*text) + u'\0';
  } else if (data.starts_with("dword:")) {
    const std::string_view digits = trimmed(data.substr(6));
    if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos) {
      return std::nullopt;
    }
    const unsigned long number = std::stoul(std::string(digits), nullptr, 16);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(number >> shift & 0xFF);
    units = text::toUtf16(text::fromCodePage(bytes));
  } else if (data.starts_with("hex")) {
    const auto colon = data.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view type = data.substr(3, colon - 3);
    const auto bytes = hexBytes(data.substr(colon + 1));
    if (!bytes) return std::nullopt;
    // Text types (1, 2 and 7) are UTF-16 in a version 5.00 export; other data is raw bytes.
    const bool textType = type == "(1)" || type == "(2)" || type == "(7)";
    units = textType && !codePageForm ? utf16le(*bytes) : text::toUtf16(text::fromCodePage(*bytes));
  } else {
    return std::nullopt;
  }
  if (units.empty() || units.size() > kBufferCharacters) return std::string();
  units.pop_back();
  return text::toUtf8(units);
}

// The key path below HKEY_CLASSES_ROOT of a "[...]" line's name; nullopt for another root.
std::optional<std::string> classesPath(std::string_view name) {
  if (name.size() < kRoot.size() || !text::equalNoCase(name.substr(0, kRoot.size()), kRoot)) {
    return std::nullopt;
  }
  name.remove_prefix(kRoot.size());
  if (name.empty()) return std::string();
  if (name.front() != '\\') return std::nullopt;
  return text::foldCase(name.substr(1));
}

}  // namespace

RegistryFile::RegistryFile(std::string_view bytes) {
  bool codePageForm = false;
  const std::string text = decodeExport(bytes, codePageForm);
  std::map<std::string, std::string>* key = nullptr;
  for (const std::string& line : logicalLines(text)) {
    if (line.starts_with('[') && line.ends_with(']')) {
      std::string_view name = std::string_view(line).substr(1, line.size() - 2);
      const bool removal = name.starts_with('-');
      if (removal) name.remove_prefix(1);
      const auto path = classesPath(trimmed(name));
      key = nullptr;
      if (!path) continue;
      if (removal) {
        const std::string below = *path + "\\";
        std::erase_if(keys_, [&](const auto& entry) {
          return entry.first == *path || entry.first.starts_with(below);
        });
      } else {
        key = &keys_[*path];
      }
      continue;
    }
    if (key == nullptr || line.empty()) continue;
    std::size_t pos = 0;
    std::optional<std::string> valueName;
    if (line.front() == '@') {
      valueName = "";
      pos = 1;
    } else if (line.front() == '"') {
      valueName = quoted(line, pos);
    }
    if (!valueName) continue;
    const std::string_view rest = trimmed(std::string_view(line).substr(pos));
    if (!rest.starts_with('=')) continue;
    const std::string_view data = trimmed(rest.substr(1));
    const std::string folded = text::foldCase(*valueName);
    if (data == "-") {
      key->erase(folded);
    } else if (auto readable = readableText(data, codePageForm)) {
      (*key)[folded] = std::move(*readable);
    }
  }
}

std::string RegistryFile::value(std::string_view keyPath, std::string_view name) const {
  const auto key = keys_.find(text::foldCase(keyPath));
  if (key == keys_.end()) return {};
  const auto found = key->second.find(text::foldCase(name));
  return found == key->second.end() ? std::string() : found->second;
}

RegistryFile configuredRegistry() {
  const std::string path = settings::get("ORVANE_REGISTRY", "");
  if (path.empty()) return {};
  const auto bytes = core::readFileBytes(path);
  return bytes ? RegistryFile(*bytes) : RegistryFile();
}

}  // namespace orvane::utilities
