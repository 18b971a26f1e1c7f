#include "utilities/file_bytes.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace orvane::utilities {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
  std::error_code error;
  // Checked before opening, since opening a pipe could block. The error_code form keeps a missing
  // file from throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace orvane::utilities
