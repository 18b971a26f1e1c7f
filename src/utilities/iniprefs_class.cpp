#include "frame/class_definition.hpp"
#include "orvane/iniprefs.hpp"

namespace orvane {

using frame::required;

const ClassInfo& InIPrefs::classInfo() const {
  return frame::defineClass<InIPrefs>([](frame::ClassBuilder<InIPrefs>& members) {
    members
        .method("ProfileSaveItem", &InIPrefs::ProfileSaveItem,
                required("lpSectionName", "lpKeyName", "lpValue", "inifile"))
        .method("ProfileGetItem", &InIPrefs::ProfileGetItem,
                required("lpSectionName", "lpKeyName", "defaultValue", "inifile"))
        .method("ProfileDeleteItem", &InIPrefs::ProfileDeleteItem,
                required("lpSectionName", "lpKeyName", "inifile"))
        .method("ProfileDeleteSection", &InIPrefs::ProfileDeleteSection,
                required("lpSectionName", "inifile"));
  });
}

}  // namespace orvane
