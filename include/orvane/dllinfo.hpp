#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Where a registered component's file is and which version it carries. The library's own classes
// ("Orvane.address" ...) answer from the loaded library itself; any other programmatic identifier
// is looked up in the component registry named by the setting ORVANE_REGISTRY (a Windows .reg
// export). Nothing is reported as a failure: what cannot be found is empty text. Created by
// "Orvane.dllInfo".
class ORVANE_EXPORT dllInfo : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string dllPathWork(std::string& sObject);
  std::string versionInfoWork(std::string& sObject);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "dllInfo";

  // The registered server file of sObject: its local-server entry when it has one, else its
  // in-process entry, as registered (a command line stays a command line); the path of the
  // loaded library for its own classes; empty text when none is registered.
  Checked<&dllInfo::dllPathWork> DllPath{this};
  // The "FileVersion" text of the version resource of DllPath's file, as stored there (such as
  // "5.1.0.12"); the library's version as four numbers for its own classes; empty text for a
  // file without a version resource or that is no Windows PE file.
  Checked<&dllInfo::versionInfoWork> VersionInfo{this};
};

}  // namespace orvane
