#pragma once

#include <map>
#include <string>
#include <string_view>

// The component registry as a Windows .reg export ("REGEDIT4" or "Windows Registry Editor Version
// 5.00"), the file named by the setting ORVANE_REGISTRY: the keys under HKEY_CLASSES_ROOT that
// tell where each registered component's server file is.
namespace orvane::utilities {

class RegistryFile {
 public:
  // No keys.
  RegistryFile() = default;

  // Parses an export: UTF-16 with its byte-order mark or UTF-8 for version 5.00, the server's
  // code page for REGEDIT4. Later lines override earlier ones, "[-key]" removes a key with its
  // subkeys and "name"=- a value; lines that are no key or value are passed over.
  explicit RegistryFile(std::string_view bytes);

  // The text of a value of a key under HKEY_CLASSES_ROOT (name empty: the key's default value),
  // without its terminating character, whatever the value's type and without expanding it. Empty
  // text when the key or the value is absent, and when the value has 1024 characters or more, as
  // the component registry has always been read.
  std::string value(std::string_view keyPath, std::string_view name = "") const;

 private:
  // Keys and value names folded to one letter case; a key path without its root.
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

// The registry of the setting ORVANE_REGISTRY, read afresh; no keys when the setting is not made
// or the file cannot be read.
RegistryFile configuredRegistry();

}  // namespace orvane::utilities
