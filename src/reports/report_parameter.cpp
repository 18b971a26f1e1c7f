/*
 * Holds the texts of a report parameter as they were set and converts them to display form on each
 * read. A setter followed by its getter can therefore give a different text, and callers that save
 * a parameter start from the display form.
 */
#include "orvane/report_parameter.hpp"

#include <utility>

#include "reports/stored_form.hpp"

namespace orvane {

std::string ReportParameter::ParameterName() const { return reports::displayForm(name_); }
void ReportParameter::setParameterName(std::string value) { name_ = std::move(value); }

// Whatever type was set, the value is read back as text, in display form and then trimmed. A
// number 5 comes back as the text "5".
Variant ReportParameter::ParameterValue() const {
  return Variant(text::trim(reports::displayForm(value_.toString())));
}
void ReportParameter::setParameterValue(Variant value) { value_ = std::move(value); }

std::string ReportParameter::ParameterPrompt() const { return reports::displayForm(prompt_); }
void ReportParameter::setParameterPrompt(std::string value) { prompt_ = std::move(value); }

std::string ReportParameter::ParameterDefName() const { return reports::displayForm(defName_); }
void ReportParameter::setParameterDefName(std::string value) { defName_ = std::move(value); }

std::string ReportParameter::ParameterDefPrompt() const { return reports::displayForm(defPrompt_); }
void ReportParameter::setParameterDefPrompt(std::string value) { defPrompt_ = std::move(value); }

std::string ReportParameter::ParameterUserContext() const {
  return reports::displayForm(userContext_);
}
void ReportParameter::setParameterUserContext(std::string value) {
  userContext_ = std::move(value);
}

}  // namespace orvane
