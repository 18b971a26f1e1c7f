#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvane::utilities {

// The whole content of a regular file; nullopt when it is missing, unreadable or no regular file
// (a folder, a device).
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace orvane::utilities
