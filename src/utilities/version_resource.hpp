#pragma once

#include <filesystem>
#include <string>

namespace orvane::utilities {

// The "FileVersion" text of the version resource of a PE file (a Windows .dll or .exe), taken
// from the string table of the resource's first translation, up to its first NUL and at most
// 254 characters. Empty text for a file that is missing, is no PE file, has no version resource
// or is malformed anywhere on the way; every read is checked against the file's size.
std::string fileVersionText(const std::filesystem::path& path);

}  // namespace orvane::utilities
