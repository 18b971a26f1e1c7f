#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/report_parameter.hpp"

namespace orvane {
namespace {

ClassInfo buildReportParameterInfo() {
  using P = ReportParameter;
  frame::ClassBuilder<P> builder("ReportParameter");
  builder.property("ParameterRef", &P::ParameterRef)
      .property("ParameterDefinitionRef", &P::ParameterDefinitionRef)
      .property("ParameterUserDefined", &P::ParameterUserDefined)
      .property("ParameterName", &P::ParameterName, &P::setParameterName)
      .property("ParameterValue", &P::ParameterValue, &P::setParameterValue)
      .property("ParameterDataType", &P::ParameterDataType)
      .property("ParameterPrompt", &P::ParameterPrompt, &P::setParameterPrompt)
      .property("ParameterDefPassName", &P::ParameterDefPassName)
      .property("ParameterDefName", &P::ParameterDefName, &P::setParameterDefName)
      .property("ParameterDefDefaultValue", &P::ParameterDefDefaultValue)
      .property("ParameterDefValueType", &P::ParameterDefValueType)
      .property("ParameterDefOrder", &P::ParameterDefOrder)
      .property("ParameterDefPrompt", &P::ParameterDefPrompt, &P::setParameterDefPrompt)
      .property("ParameterUserContext", &P::ParameterUserContext, &P::setParameterUserContext);
  return builder.build();
}

ClassInfo buildReportOriginalParameterInfo() {
  using P = ReportOriginalParameter;
  frame::ClassBuilder<P> builder("ReportOriginalParameter");
  builder.property("ReportParameterDefinitionRef", &P::ReportParameterDefinitionRef)
      .property("ReportRef", &P::ReportRef)
      .property("ParameterName", &P::ParameterName)
      .property("ParameterPassName", &P::ParameterPassName)
      .property("ParameterDefaultValue", &P::ParameterDefaultValue)
      .property("ParameterValueType", &P::ParameterValueType)
      .property("ParameterOrder", &P::ParameterOrder)
      .property("ParameterPrompt", &P::ParameterPrompt);
  return builder.build();
}

ClassInfo buildReportPageInstanceTpParamInfo() {
  using P = ReportPageInstanceTpParam;
  frame::ClassBuilder<P> builder("ReportPageInstanceTpParam");
  builder.property("ParameterKey", &P::ParameterKey).property("ParameterValue", &P::ParameterValue);
  return builder.build();
}

const frame::RegisterClass<ReportParameter> parameterRegistration("ReportParameter");
const frame::RegisterClass<ReportOriginalParameter> originalRegistration("ReportOriginalParameter");
const frame::RegisterClass<ReportPageInstanceTpParam> tempRegistration("ReportPageInstanceTpParam");

}  // namespace

const ClassInfo& ReportParameter::classInfo() const {
  static const ClassInfo info = buildReportParameterInfo();
  return info;
}

const ClassInfo& ReportOriginalParameter::classInfo() const {
  static const ClassInfo info = buildReportOriginalParameterInfo();
  return info;
}

const ClassInfo& ReportPageInstanceTpParam::classInfo() const {
  static const ClassInfo info = buildReportPageInstanceTpParamInfo();
  return info;
}

}  // namespace orvane
