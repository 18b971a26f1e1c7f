#include "orvane/report_page_instance.hpp"

#include <utility>

#include "orvane/error.hpp"
#include "reports/report_connection.hpp"
#include "reports/report_procedures.hpp"
#include "reports/stored_form.hpp"

namespace orvane {

using reports::integerParam;
using reports::textParam;

std::string ReportPageInstance::PageName() const { return reports::displayForm(pageName_); }
void ReportPageInstance::setPageName(std::string value) { pageName_ = std::move(value); }

std::string ReportPageInstance::ReportPageUserContext() const {
  return reports::displayForm(userContext_);
}
void ReportPageInstance::setReportPageUserContext(std::string value) {
  userContext_ = std::move(value);
}

void ReportPageInstance::savePageInstanceWork() {
  db::PooledConnection connection = reports::openReportConnection();
  // The held texts are sent in stored form, not their display form: a name that holds a doubled
  // quote is sent with it doubled once more, so that what the page holds is what is stored.
  std::string name = reports::storedForm(pageName_);
  std::string context = reports::storedForm(userContext_);
  if (pageInstanceRef_ != 0) {
    connection->callExecute(
        {"usp_updateReportPageInstance",
         {integerParam("ReportPageInstanceRef", pageInstanceRef_),
          textParam("PageName", std::move(name)), integerParam("PageReportRef", PageReportRef),
          integerParam("PageReportStatus", PageReportStatus),
          textParam("ContextUser", std::move(context))},
         {}});
  } else {
    pageInstanceRef_ = reports::insertedReference(
        *connection, {"usp_insertNewPageInstance",
                      {integerParam("ReportRef", ReportRef), textParam("PageName", std::move(name)),
                       integerParam("PageReportRef", PageReportRef),
                       textParam("ContextUser", std::move(context))},
                      "ReturnID"});
  }
  // A set that was never loaded has no page of its own; saved as it is, its values would be tied
  // to page 0, that is to no page, and be lost.
  parameterSet_->adoptPageInstanceRef(pageInstanceRef_);
  parameterSet_->SaveReportParameters();
}

void ReportPageInstance::loadPageInstanceWork(std::int16_t& thePageInstanceRef,
                                              std::string& theUserContext) {
  db::PooledConnection connection = reports::openReportConnection();
  pageInstanceRef_ = thePageInstanceRef;
  const reports::Row row =
      reports::firstProcedureRow(*connection,
                                 {"usp_getReportPageInstanceFromRptPgInstanceRef",
                                  {integerParam("PageInstanceRef", thePageInstanceRef)},
                                  {}},
                                 {"Report_REF", "PageName", "PageReport_REF", "PageReportStatus"});
  ReportRef = row[0].toInteger();
  pageName_ = row[1].toString();
  PageReportRef = row[2].toInteger();
  PageReportStatus = row[3].toLong();
  userContext_ = theUserContext;
  parameterSet_->LoadReportParameters(pageInstanceRef_, ReportRef, userContext_);
}

void ReportPageInstance::addTempParameterWork(std::string& theKey, std::string& theValue) {
  if (tempParameters_.contains(theKey)) tempParameters_.remove(Variant(theKey));
  auto parameter = std::make_shared<ReportPageInstanceTpParam>();
  parameter->ParameterKey = theKey;
  parameter->ParameterValue = theValue;
  tempParameters_.add(theKey, std::move(parameter));
}

std::shared_ptr<ReportPageInstanceTpParam> ReportPageInstance::pageInstanceTempParameterItemWork(
    Variant& vIndex) {
  return tempParameters_.item(vIndex);
}

void ReportPageInstance::removeTempParameterWork(Variant& vIndex) {
  tempParameters_.remove(vIndex);
}

bool ReportPageInstance::checkInstanceTempParameterExistsWork(Variant& vntIndexKey) {
  try {
    tempParameters_.item(vntIndexKey);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace orvane
