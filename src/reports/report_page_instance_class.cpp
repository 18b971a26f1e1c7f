/*
 * Publishes a report page to scripts, with its fields, its parameter set and the methods that
 * load, save and manage temporary parameters; all method arguments are required.
 */
#include "frame/class_definition.hpp"
#include "orvane/report_page_instance.hpp"

namespace orvane {

const ClassInfo& ReportPageInstance::classInfo() const {
  using P = ReportPageInstance;
  return frame::defineClass<P>([](frame::ClassBuilder<P>& members) {
    // The page's own reference is read-only because saving relies on it to choose between insert
    // (0) and update. The two text properties go through accessor pairs: the setter keeps the text
    // as given, and the getter returns its display form. ParameterSet cannot be replaced, though
    // its contents can change.
    members.readOnlyProperty("ReportPageInstanceRef", &P::ReportPageInstanceRef)
        .property("ReportRef", &P::ReportRef)
        .property("PageName", &P::PageName, &P::setPageName)
        .property("PageReportRef", &P::PageReportRef)
        .property("PageReportStatus", &P::PageReportStatus)
        .readOnlyProperty("ParameterSet", &P::ParameterSet)
        .property("ReportPageUserContext", &P::ReportPageUserContext, &P::setReportPageUserContext)
        .method("SavePageInstance", &P::SavePageInstance)
        .method("LoadPageInstance", &P::LoadPageInstance,
                frame::required("thePageInstanceRef", "theUserContext"))
        .method("AddTempParameter", &P::AddTempParameter, frame::required("theKey", "theValue"))
        .method("PageInstanceTempParameterItem", &P::PageInstanceTempParameterItem,
                frame::required("vIndex"))
        .method("RemoveTempParameter", &P::RemoveTempParameter, frame::required("vIndex"))
        .method("CheckInstanceTempParameterExists", &P::CheckInstanceTempParameterExists,
                frame::required("vntIndexKey"));
  });
}

}  // namespace orvane
