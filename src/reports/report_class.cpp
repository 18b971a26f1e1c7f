/*
 * Publishes the report's members to scripts, tying each script name to a C++ member and naming the
 * arguments of each method. Page lookup is the default member and NewEnum serves enumeration, so
 * both work on the report's pages and not on its parameter definitions.
 */
#include "frame/class_definition.hpp"
#include "orvane/report.hpp"

namespace orvane {

const ClassInfo& Report::classInfo() const {
  using frame::required;
  return frame::defineClass<Report>([](frame::ClassBuilder<Report>& members) {
    // The three writable properties, name, status and user context, are the ones SaveReport sends
    // to the database; the others only change through loading, clearing or adding pages. Argument
    // names stand in the order of the C++ parameters, with the optional ones last, so a change to
    // a signature has to be repeated here.
    members.readOnlyProperty("Report_REF", &Report::Report_REF)
        .property("ReportName", &Report::ReportName)
        .readOnlyProperty("ReportFileNameOld", &Report::ReportFileNameOld)
        .readOnlyProperty("ReportFileNameNew", &Report::ReportFileNameNew)
        .property("ReportStatus", &Report::ReportStatus)
        .readOnlyProperty("PageInstanceCount", &Report::PageInstanceCount)
        .readOnlyProperty("NewEnum", &Report::NewEnum)
        .property("ReportUserContext", &Report::ReportUserContext)
        .readOnlyProperty("OriginalParameterCount", &Report::OriginalParameterCount)
        .method("OriginalParameterItem", &Report::OriginalParameterItem, required("vIndex"))
        .method("CurrentPageInstance", &Report::CurrentPageInstance)
        .method("SetupReportToRender", &Report::SetupReportToRender,
                required("theReportRef", "theReportPageRef").optional("strConnectionString"))
        .method("ReportRenderURL", &Report::ReportRenderURL,
                required("theGlobalHashKey").optional("ReportPageInstanceRef"))
        .method("PageInstanceItem", &Report::PageInstanceItem, required("vIndex"))
        .method("LoadReport", &Report::LoadReport,
                required("theReportRef")
                    .optional("theUserContext", frame::connection("theConnectionString")))
        .method("CreateNewPageInstance", &Report::CreateNewPageInstance,
                required("theReportRef", "thePageName")
                    .optional("theUserContext", frame::connection("theConnectionString")))
        .method("SaveReport", &Report::SaveReport)
        .defaultMember("PageInstanceItem")
        .enumerator("NewEnum");
  });
}

}  // namespace orvane
