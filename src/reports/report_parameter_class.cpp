/*
 * Publishes three small data classes to scripts: a page's parameter value, a report's parameter
 * definition and a temporary parameter. They have properties and no methods; the report, page and
 * parameter set objects create them and do the loading and saving.
 */
#include "frame/class_definition.hpp"
#include "orvane/report_parameter.hpp"

namespace orvane {

const ClassInfo& ReportParameter::classInfo() const {
  using P = ReportParameter;
  return frame::defineClass<P>([](frame::ClassBuilder<P>& members) {
    // The ParameterDef properties are copied from the definition row when the parameter is added,
    // and saving the set does not write them back, except for the definition reference, which ties
    // the value to its definition. The set saves its own user context, not the one held here.
    members.property("ParameterRef", &P::ParameterRef)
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
  });
}

const ClassInfo& ReportOriginalParameter::classInfo() const {
  using P = ReportOriginalParameter;
  return frame::defineClass<P>([](frame::ClassBuilder<P>& members) {
    // LoadReport fills these from the definition rows, and SaveReport does not send them, so a
    // script's change lasts only as long as the loaded object.
    members.property("ReportParameterDefinitionRef", &P::ReportParameterDefinitionRef)
        .property("ReportRef", &P::ReportRef)
        .property("ParameterName", &P::ParameterName)
        .property("ParameterPassName", &P::ParameterPassName)
        .property("ParameterDefaultValue", &P::ParameterDefaultValue)
        .property("ParameterValueType", &P::ParameterValueType)
        .property("ParameterOrder", &P::ParameterOrder)
        .property("ParameterPrompt", &P::ParameterPrompt);
  });
}

const ClassInfo& ReportPageInstanceTpParam::classInfo() const {
  using P = ReportPageInstanceTpParam;
  return frame::defineClass<P>([](frame::ClassBuilder<P>& members) {
    // The page's list is keyed when the entry is added, so changing ParameterKey later does not
    // change the key it is found under. A changed ParameterValue does show up in the next render
    // address.
    members.property("ParameterKey", &P::ParameterKey)
        .property("ParameterValue", &P::ParameterValue);
  });
}

}  // namespace orvane
