#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/report_parameter_set.hpp"

namespace orvane {
namespace {

ClassInfo buildReportParameterSetInfo() {
  using S = ReportParameterSet;
  const std::vector<std::string> addNames = {
      "theParameterDefRef", "theParameterUserDefined", "theParameterName", "theParameterValue",
      "theParameterPrompt", "theParameterDataType",    "theParameterRef"};
  frame::ClassBuilder<S> builder("ReportParameterSet");
  builder.readOnlyProperty("NewEnum", &S::NewEnum)
      .readOnlyProperty("ParameterCount", &S::ParameterCount)
      .method("LoadReportParameters", &S::LoadReportParameters,
              {"theReportPageInstanceRef", "theReportRef", "theUserContext"}, 3)
      .method("AddParameter", &S::AddParameter, addNames, 6)
      .method("privAddParameter", &S::privAddParameter, addNames, 6)
      .method("ClearReportParameters", &S::ClearReportParameters, {})
      .method("item", &S::item, {"vIndex"}, 1)
      .method("SaveReportParameters", &S::SaveReportParameters, {});
  return builder.build();
}

const frame::RegisterClass<ReportParameterSet> registration("ReportParameterSet");

}  // namespace

const ClassInfo& ReportParameterSet::classInfo() const {
  static const ClassInfo info = buildReportParameterSetInfo();
  return info;
}

}  // namespace orvane
