/*
 * Holds the parameter values of one report page, at most one for each definition, and loads and
 * saves them through stored procedures. Loading first adds each definition's default and then the
 * page's stored values, which replace the defaults they match. Both paths, and adding a single
 * parameter, end in privAddParameter, which reads the definition over the connection parked for
 * the thread. The user context and page reference kept by a load are used again when saving.
 */
#include "orvane/report_parameter_set.hpp"

#include <utility>

#include "reports/enumerator.hpp"
#include "reports/report_connection.hpp"
#include "reports/report_procedures.hpp"
#include "reports/stored_form.hpp"

namespace orvane {

using reports::integerParam;
using reports::textParam;

ObjectRef ReportParameterSet::NewEnum() { return reports::enumerate(entries()); }

std::int16_t ReportParameterSet::ParameterCount() { return reports::countOf(list_.size()); }

void ReportParameterSet::loadReportParametersWork(std::int16_t& theReportPageInstanceRef,
                                                  std::int16_t& theReportRef,
                                                  std::string& theUserContext) {
  // Must be parked before the next line asks for it, and must live to the end of the method, since
  // each privAddParameter below queries over it.
  const reports::ParkedConnection parked;
  db::Connection& connection = reports::ReportParameterConnection();
  ClearReportParameters();
  // Set before anything is added, because privAddParameter copies it into each parameter.
  userContext_ = theUserContext;
  pageInstanceRef_ = theReportPageInstanceRef;

  // Each row gives a value's definition, flag, name, value, prompt, type and reference.
  const auto addEach = [this](const std::vector<reports::Row>& rows) {
    for (const reports::Row& row : rows) {
      // The fields go into named variables because privAddParameter takes its arguments by
      // reference and cannot bind to temporaries.
      std::int16_t definitionRef = row[0].toInteger();
      bool userDefined = row[1].toBoolean();
      std::string name = row[2].toString();
      Variant value = row[3];
      std::string prompt = row[4].toString();
      std::int32_t valueType = row[5].toLong();
      std::int16_t parameterRef = row[6].toInteger();
      privAddParameter(definitionRef, userDefined, name, value, prompt, valueType, parameterRef);
    }
  };

  std::vector<reports::Row> definitions = reports::procedureRows(
      connection,
      {"usp_getReportDefRefsFromReportRef", {integerParam("ReportRef", theReportRef)}, {}},
      {"ReportParameterDefinition_REF", "ParameterName", "ParameterDefaultValue", "ParameterPrompt",
       "ParameterValueType"});
  // A definition's default is a value of its own that was never stored.
  for (reports::Row& row : definitions) {
    // Brings the five definition columns into the seven-field order addEach reads: {5, "Year",
    // "2024", "Which year?", 1} becomes {5, false, "Year", "2024", "Which year?", 1, 0}. The
    // closing 0 marks a value without a stored row, which saving then inserts.
    row = {row[0], Variant(false), row[1], row[2], row[3], row[4], Variant(std::int16_t{0})};
  }
  // Has to run before the stored values are added: a later entry replaces an earlier one for the
  // same definition, so the other order would cover stored values with defaults. A definition
  // without a stored value keeps its default.
  addEach(definitions);

  addEach(reports::procedureRows(
      connection,
      {"usp_getReportParameterPropsFromPageInstanceRef",
       {integerParam("PageInstanceRef", pageInstanceRef_)},
       {}},
      {"ReportParameterDefinition_REF", "rpParameterUserDefined", "rpParametername",
       "rpparametervalue", "rpParameterPrompt", "rpparameterValueType", "reportparameter_REF"}));
}

void ReportParameterSet::addParameterWork(std::int16_t& theParameterDefRef,
                                          bool& theParameterUserDefined,
                                          std::string& theParameterName, Variant& theParameterValue,
                                          std::string& theParameterPrompt,
                                          std::int32_t& theParameterDataType,
                                          std::int16_t& theParameterRef) {
  // Parks a connection for this one call, as privAddParameter opens none itself.
  const reports::ParkedConnection parked;
  privAddParameter(theParameterDefRef, theParameterUserDefined, theParameterName, theParameterValue,
                   theParameterPrompt, theParameterDataType, theParameterRef);
}

void ReportParameterSet::privAddParameterWork(
    std::int16_t& theParameterDefRef, bool& theParameterUserDefined, std::string& theParameterName,
    Variant& theParameterValue, std::string& theParameterPrompt, std::int32_t& theParameterDataType,
    std::int16_t& theParameterRef) {
  // The key comes from the definition and not from the stored row, which is what limits the set to
  // one value per definition.
  const std::string key = reports::keyOf(theParameterDefRef);
  if (list_.contains(key)) list_.remove(Variant(key));

  // The caller's arguments describe the value; the pass name, order, default and other definition
  // fields come from this row.
  const reports::Row definition =
      reports::firstProcedureRow(reports::ReportParameterConnection(),
                                 {"usp_getReportDefParamPropsFromReportDefRef",
                                  {integerParam("ParameterDefinitionRef", theParameterDefRef)},
                                  {}},
                                 {"ParameterName", "ParameterPassName", "ParameterDefaultValue",
                                  "ParameterValueType", "ParameterOrder", "ParameterPrompt"});
  auto parameter = std::make_shared<ReportParameter>();
  parameter->ParameterRef = theParameterRef;
  parameter->ParameterDefinitionRef = theParameterDefRef;
  parameter->ParameterUserDefined = theParameterUserDefined;
  parameter->setParameterName(theParameterName);
  parameter->setParameterValue(theParameterValue);
  parameter->setParameterPrompt(theParameterPrompt);
  parameter->ParameterDataType = theParameterDataType;
  parameter->setParameterDefName(definition[0].toString());
  parameter->ParameterDefPassName = definition[1].toString();
  parameter->ParameterDefDefaultValue = definition[2].toString();
  parameter->ParameterDefValueType = definition[3].toLong();
  parameter->ParameterDefOrder = definition[4].toInteger();
  parameter->setParameterDefPrompt(definition[5].toString());
  parameter->setParameterUserContext(userContext_);
  list_.add(key, std::move(parameter));
}

// Drops the values only; the page reference and user context stay as they are.
void ReportParameterSet::clearReportParametersWork() { list_ = {}; }

std::shared_ptr<ReportParameter> ReportParameterSet::itemWork(Variant& vIndex) {
  return list_.item(vIndex);
}

// Writes each value as a row of its own and then links that row to the page and the definition.
// pageInstanceRef_ must be set by then, through a load or adoptPageInstanceRef.
void ReportParameterSet::saveReportParametersWork() {
  db::PooledConnection connection = reports::openReportConnection();
  const std::string context = reports::storedForm(userContext_);
  const std::size_t count = list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ReportParameter& p = *entries()[i];
    // Holds the arguments that insert and update have in common; the update puts the row's
    // reference in front of them.
    std::vector<db::ProcedureParameter> values = {
        textParam("ParameterName", reports::storedForm(p.ParameterName())),
        textParam("ParameterValue", reports::storedForm(p.ParameterValue().toString())),
        textParam("ParameterPrompt", reports::storedForm(p.ParameterPrompt())),
        reports::booleanParam("ParameterUserDefined", p.ParameterUserDefined),
        integerParam("ParameterValueType", p.ParameterDataType),
        textParam("ParameterContextRef", context)};
    std::int16_t rowRef = p.ParameterRef;
    // A reference other than 0 means that the value already has a row, so it is updated. Otherwise
    // the insert returns the new row's reference, which the link below needs.
    if (rowRef != 0) {
      values.insert(values.begin(), integerParam("ParameterRef", rowRef));
      connection->callExecute({"usp_updateReportParameter", std::move(values), {}});
    } else {
      rowRef = reports::insertedReference(
          *connection, {"usp_insertNewReportParameter", std::move(values), "ReturnParamID"});
    }
    // Runs after both branches, since only then is the row's reference known in either case.
    connection->callExecute(
        {"usp_updateXrefReportParamTable",
         {integerParam("ReportPageInstanceRef", pageInstanceRef_),
          integerParam("ReportParameterDefRef", p.ParameterDefinitionRef),
          integerParam("ReportParameterRef", rowRef), textParam("UserContext", context)},
         {}});
  }
}

// Takes the reference only while the set has none, so a set loaded for one page is not moved to
// another. The page calls this just before it saves the set.
void ReportParameterSet::adoptPageInstanceRef(std::int16_t reference) {
  if (pageInstanceRef_ == 0) pageInstanceRef_ = reference;
}

}  // namespace orvane
