#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/report.hpp"

namespace orvane {
namespace {

ClassInfo buildReportInfo() {
  using R = Report;
  frame::ClassBuilder<R> builder("Report");
  builder.readOnlyProperty("Report_REF", &R::Report_REF)
      .property("ReportName", &R::ReportName)
      .readOnlyProperty("ReportFileNameOld", &R::ReportFileNameOld)
      .readOnlyProperty("ReportFileNameNew", &R::ReportFileNameNew)
      .property("ReportStatus", &R::ReportStatus)
      .readOnlyProperty("PageInstanceCount", &R::PageInstanceCount)
      .readOnlyProperty("NewEnum", &R::NewEnum)
      .property("ReportUserContext", &R::ReportUserContext)
      .readOnlyProperty("OriginalParameterCount", &R::OriginalParameterCount)
      .method("OriginalParameterItem", &R::OriginalParameterItem, {"vIndex"}, 1)
      .method("CurrentPageInstance", &R::CurrentPageInstance, {})
      .method("SetupReportToRender", &R::SetupReportToRender,
              {"theReportRef", "theReportPageRef", "strConnectionString"}, 2)
      .method("ReportRenderURL", &R::ReportRenderURL, {"theGlobalHashKey", "ReportPageInstanceRef"},
              1)
      .method("PageInstanceItem", &R::PageInstanceItem, {"vIndex"}, 1)
      .method("LoadReport", &R::LoadReport,
              {"theReportRef", "theUserContext", "theConnectionString"}, 1)
      .method("CreateNewPageInstance", &R::CreateNewPageInstance,
              {"theReportRef", "thePageName", "theUserContext", "theConnectionString"}, 2)
      .method("SaveReport", &R::SaveReport, {});
  return builder.build();
}

const frame::RegisterClass<Report> registration("Report");

}  // namespace

const ClassInfo& Report::classInfo() const {
  static const ClassInfo info = buildReportInfo();
  return info;
}

}  // namespace orvane
