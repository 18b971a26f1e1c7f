#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/report_page_instance.hpp"

namespace orvane {
namespace {

ClassInfo buildReportPageInstanceInfo() {
  using P = ReportPageInstance;
  frame::ClassBuilder<P> builder("ReportPageInstance");
  builder.readOnlyProperty("ReportPageInstanceRef", &P::ReportPageInstanceRef)
      .property("ReportRef", &P::ReportRef)
      .property("PageName", &P::PageName, &P::setPageName)
      .property("PageReportRef", &P::PageReportRef)
      .property("PageReportStatus", &P::PageReportStatus)
      .readOnlyProperty("ParameterSet", &P::ParameterSet)
      .property("ReportPageUserContext", &P::ReportPageUserContext, &P::setReportPageUserContext)
      .method("SavePageInstance", &P::SavePageInstance, {})
      .method("LoadPageInstance", &P::LoadPageInstance, {"thePageInstanceRef", "theUserContext"}, 2)
      .method("AddTempParameter", &P::AddTempParameter, {"theKey", "theValue"}, 2)
      .method("PageInstanceTempParameterItem", &P::PageInstanceTempParameterItem, {"vIndex"}, 1)
      .method("RemoveTempParameter", &P::RemoveTempParameter, {"vIndex"}, 1)
      .method("CheckInstanceTempParameterExists", &P::CheckInstanceTempParameterExists,
              {"vntIndexKey"}, 1);
  return builder.build();
}

const frame::RegisterClass<ReportPageInstance> registration("ReportPageInstance");

}  // namespace

const ClassInfo& ReportPageInstance::classInfo() const {
  static const ClassInfo info = buildReportPageInstanceInfo();
  return info;
}

}  // namespace orvane
