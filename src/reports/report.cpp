/*
 * Loads a report with its pages and parameter definitions through stored procedures, keeps them in
 * memory, saves changes back and builds the address that renders a page. A load clears the object
 * first, then reads the report row, the pages and the definitions. Creating a page and setting up
 * a render both start with a load. The current page reference is shared state: those two
 * operations set it after their load, and the page lookup and the render address read it.
 */
#include "orvane/report.hpp"

#include <utility>

#include "db/gateway.hpp"
#include "orvane/error.hpp"
#include "reports/enumerator.hpp"
#include "reports/report_connection.hpp"
#include "reports/report_link.hpp"
#include "reports/report_procedures.hpp"
#include "reports/stored_form.hpp"
#include "reports/url_encode.hpp"
#include "text/md5.hpp"

namespace orvane {

using reports::integerParam;
using reports::textParam;

namespace {

// A parameter value that stands for "no value": the report page gets it empty.
constexpr std::string_view kNullValue = "[/NULL]";

}  // namespace

std::int16_t Report::PageInstanceCount() { return reports::countOf(pages_.size()); }

ObjectRef Report::NewEnum() { return reports::enumerate(pageInstances()); }

// The list does not exist until ClearReport creates it, so asking before the first load or clear
// is an error, while a loaded report without definitions gives an empty list.
const KeyedList<ReportOriginalParameter>& Report::definitions() const {
  if (!definitions_) throw err::standard(err::ObjectNotSet);
  return *definitions_;
}

std::int16_t Report::OriginalParameterCount() { return reports::countOf(definitions().size()); }

std::shared_ptr<ReportOriginalParameter> Report::originalParameterItemWork(Variant& vIndex) {
  return definitions().item(vIndex);
}

// The reference is turned into a key because a plain number would be taken as a position in the
// list.
std::shared_ptr<ReportPageInstance> Report::currentPageInstanceWork() {
  return pages_.item(Variant(reports::keyOf(currentPageRef_)));
}

std::shared_ptr<ReportPageInstance> Report::pageInstanceItemWork(Variant& vIndex) {
  return pages_.item(vIndex);
}

void Report::ClearReport() {
  reportRef_ = 0;
  ReportName.clear();
  fileNameOld_.clear();
  fileNameNew_.clear();
  ReportUserContext.clear();
  reportPageAddress_.clear();
  ReportStatus = rsRepStatusUnknown;
  currentPageRef_ = 0;
  pages_ = {};
  // Creates the list if there is none yet and empties it otherwise; from here on definitions() no
  // longer throws.
  definitions_.emplace();
}

// ReportUserContext must be set before this runs, since the page and its parameter set take it
// over while loading. The page joins the list only once its load has succeeded.
void Report::AddPageInstance(std::int16_t reference) {
  auto page = std::make_shared<ReportPageInstance>();
  page->LoadPageInstance(reference, ReportUserContext);
  pages_.add(reports::keyOf(reference), std::move(page));
}

void Report::loadReportWork(std::int16_t& theReportRef, std::string& theUserContext,
                            std::string& /*theConnectionString*/) {
  ClearReport();
  db::PooledConnection connection = reports::openReportConnection();

  reportRef_ = theReportRef;
  const reports::Row report = reports::firstProcedureRow(
      *connection,
      {"usp_getReportPropsFromReportRef", {integerParam("ReportRef", theReportRef)}, {}},
      {"ReportName", "ReportFileNameOld", "ReportFileNameNew", "ReportStatus", "ASPFileNameNew"});
  ReportName = report[0].toString();
  fileNameOld_ = report[1].toString();
  fileNameNew_ = report[2].toString();
  ReportStatus = report[3].toLong();
  reportPageAddress_ = report[4].toString();
  // Set before the pages are loaded, because AddPageInstance hands this text to each of them.
  ReportUserContext = theUserContext.empty() ? "Unknown" : theUserContext;

  const std::vector<reports::Row> pages = reports::procedureRows(
      *connection,
      {"usp_getReportPageInstsRefFromReportRef", {integerParam("ReportRef", theReportRef)}, {}},
      {"ReportPageInstance_Ref"});
  for (const reports::Row& page : pages) AddPageInstance(page[0].toInteger());

  const std::vector<reports::Row> definitions = reports::procedureRows(
      *connection,
      {"usp_getReportDefParamPropsFromReportRef", {integerParam("ReportRef", theReportRef)}, {}},
      {"ReportParameterDefinition_REF", "Report_REF", "parameterpassname", "Parametername",
       "ParameterDefaultValue", "ParameterValueType", "ParameterOrder", "ParameterPrompt"});
  for (const reports::Row& row : definitions) {
    auto definition = std::make_shared<ReportOriginalParameter>();
    definition->ReportParameterDefinitionRef = row[0].toInteger();
    definition->ReportRef = row[1].toInteger();
    definition->ParameterPassName = row[2].toString();
    definition->ParameterName = row[3].toString();
    definition->ParameterDefaultValue = row[4].toString();
    definition->ParameterValueType = row[5].toLong();
    definition->ParameterOrder = row[6].toInteger();
    definition->ParameterPrompt = row[7].toString();
    // Taken in a statement of its own: arguments of one call have no fixed order, so the move
    // below could empty the pointer before the key is read from it.
    const std::string key = reports::keyOf(definition->ReportParameterDefinitionRef);
    definitions_->add(key, std::move(definition));
  }
}

void Report::setupReportToRenderWork(std::int16_t& theReportRef, std::int16_t& theReportPageRef,
                                     std::string& strConnectionString) {
  std::string noContext;
  // The empty context makes the load store "Unknown".
  LoadReport(theReportRef, noContext, strConnectionString);
  // Must follow the load, which resets the current page to 0.
  currentPageRef_ = theReportPageRef;
}

// Loads the report, stores a page numbered one above the highest so far (4 gives 5), reads it back
// into the list, makes it current and saves the whole report.
void Report::createNewPageInstanceWork(std::int16_t& theReportRef, std::string& thePageName,
                                       std::string& theUserContext,
                                       std::string& /*theConnectionString*/) {
  std::string current = general::GetCurrentConnectionString();
  LoadReport(theReportRef, theUserContext, current);

  db::PooledConnection connection = reports::openReportConnection();
  const reports::Row highest = reports::firstProcedureRow(
      *connection,
      {"usp_getnextPageInstanceRefFromReportRef", {integerParam("ReportRef", theReportRef)}, {}},
      {"maxPageReport_Ref"});
  // A Null fails with 94 and a number past 32767 with 6, before anything is written.
  const std::int16_t pageNumber = Variant(highest[0].toLong() + 1).toInteger();

  // Only a carrier for the insert: its reference is still 0, so SavePageInstance inserts a row and
  // takes over the new reference. AddPageInstance then loads that row into a separate object,
  // which is the one the report keeps.
  ReportPageInstance page;
  page.setPageName(thePageName);
  page.ReportRef = theReportRef;
  page.PageReportRef = pageNumber;
  page.setReportPageUserContext(theUserContext);
  page.SavePageInstance();

  AddPageInstance(page.ReportPageInstanceRef());
  currentPageRef_ = page.ReportPageInstanceRef();
  // Saves the new page a second time, now as an update. Its reload filled the parameter set with
  // the definitions' defaults, and this call is what stores them as values of the page.
  SaveReport();
}

// Updates the report row, then saves each page. A page opens its own connection and its parameter
// set another, so up to three are on loan at once.
void Report::saveReportWork() {
  db::PooledConnection connection = reports::openReportConnection();
  connection->callExecute({"usp_updateReport",
                           {integerParam("ReportRef", reportRef_),
                            textParam("ReportName", reports::storedForm(ReportName)),
                            integerParam("ReportStatus", ReportStatus),
                            textParam("ContextUser", reports::storedForm(ReportUserContext))},
                           {}});
  for (const std::shared_ptr<ReportPageInstance>& page : pageInstances()) page->SavePageInstance();
}

// Writes each parameter as name=value followed by its numbered checksum. Two parameters give
// "A=1&PCheckSum1=...&B=2&PCheckSum2=...&ParamCount=2", with the numbers following the positions
// in the set.
std::string Report::reportRenderURLWork(std::string& theGlobalHashKey,
                                        std::int16_t& ReportPageInstanceRef) {
  // A reference of 0 means that the caller chose no page, so the current one is used.
  const std::int16_t chosen = ReportPageInstanceRef != 0 ? ReportPageInstanceRef : currentPageRef_;
  const std::shared_ptr<ReportPageInstance> page = pages_.item(Variant(reports::keyOf(chosen)));
  const std::shared_ptr<ReportParameterSet> set = page->ParameterSet();
  const std::int16_t count = set->ParameterCount();
  std::string query;
  for (std::int16_t i = 1; i <= count; ++i) {
    Variant position(i);
    const std::shared_ptr<ReportParameter> parameter = set->item(position);
    Variant named = parameter->ParameterValue();
    std::string value = named.toString();
    // The parameter's own value serves as the lookup key: a parameter holding "Start" gets the
    // value of the temporary parameter added as "Start". A replacement found this way is not
    // compared with the null marker, so that text would be sent as it stands.
    if (page->CheckInstanceTempParameterExists(named)) {
      value = page->PageInstanceTempParameterItem(named)->ParameterValue;
    } else if (value == kNullValue) {
      value.clear();
    }
    if (i > 1) query += '&';
    query += parameter->ParameterDefPassName + '=' + reports::URLEncode(value);
    // The checksum covers the value before URL encoding, so it has to be compared with the decoded
    // value. For a null value it covers the key text alone.
    query += "&PCheckSum" + std::to_string(i) + '=' + text::md5Hex(value + theGlobalHashKey);
  }
  query += "&ParamCount=" + std::to_string(count);
  // Off by default: report pages in the field verify the checksums alone, and a link they
  // were not written for would fail there.
  query += reports::signedFields(query, reportRef_, chosen, reports::unixNow());
  return reportPageAddress_ + '?' + query;
}

}  // namespace orvane
