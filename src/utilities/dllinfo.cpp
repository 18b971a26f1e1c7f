#include "orvane/dllinfo.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "orvane/version.hpp"
#include "utilities/registry_file.hpp"
#include "utilities/version_resource.hpp"

namespace orvane {
namespace {

// Any object of the library, so that the dynamic linker can tell which file holds the library.
const char kAnchor = 0;

std::string libraryPath() {
  Dl_info info{};
  if (::dladdr(&kAnchor, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(info.dli_fname, error);
  return error ? std::string(info.dli_fname) : path.string();
}

// The library's version with as many ".0" as make four numbers, the form of a file version.
std::string libraryVersion() {
  std::string version = ORVANE_VERSION;
  for (auto dots = std::count(version.begin(), version.end(), '.'); dots < 3; ++dots) {
    version += ".0";
  }
  return version;
}

// The server file registered for progId: its class identifier's LocalServer32 entry, else its
// InprocServer32 entry.
std::string registeredServer(const utilities::RegistryFile& registry, const std::string& progId) {
  const std::string classId = registry.value(progId + "\\CLSID");
  if (classId.empty()) return {};
  const std::string key = "CLSID\\" + classId;
  std::string server = registry.value(key + "\\LocalServer32");
  if (server.empty()) server = registry.value(key + "\\InprocServer32");
  return server;
}

}  // namespace

std::string dllInfo::dllPathWork(std::string& sObject) {
  if (isLibraryClass(sObject)) return libraryPath();
  return registeredServer(utilities::configuredRegistry(), sObject);
}

std::string dllInfo::versionInfoWork(std::string& sObject) {
  if (isLibraryClass(sObject)) return libraryVersion();
  const std::string server = registeredServer(utilities::configuredRegistry(), sObject);
  if (server.empty()) return {};
  return utilities::fileVersionText(server);
}

}  // namespace orvane
