/*
 * Describes ReportParameterSet to the class framework, tying each member name to the C++ member
 * that serves it and each method's arguments to their names.
 */
#include "frame/class_definition.hpp"
#include "orvane/report_parameter_set.hpp"

namespace orvane {

const ClassInfo& ReportParameterSet::classInfo() const {
  using S = ReportParameterSet;
  return frame::defineClass<S>([](frame::ClassBuilder<S>& members) {
    // AddParameter and privAddParameter share this list, so a change to one signature needs a list
    // of its own; only theParameterRef may be left out.
    constexpr auto addNames =
        frame::required("theParameterDefRef", "theParameterUserDefined", "theParameterName",
                        "theParameterValue", "theParameterPrompt", "theParameterDataType")
            .optional("theParameterRef");
    // The exposed names are plain strings, so renaming a C++ member leaves them unchanged.
    members.readOnlyProperty("NewEnum", &S::NewEnum)
        .readOnlyProperty("ParameterCount", &S::ParameterCount)
        .method("LoadReportParameters", &S::LoadReportParameters,
                frame::required("theReportPageInstanceRef", "theReportRef", "theUserContext"))
        .method("AddParameter", &S::AddParameter, addNames)
        .method("privAddParameter", &S::privAddParameter, addNames)
        .method("ClearReportParameters", &S::ClearReportParameters)
        .method("item", &S::item, frame::required("vIndex"))
        .method("SaveReportParameters", &S::SaveReportParameters)
        .defaultMember("item");
  });
}

}  // namespace orvane
