#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/object.hpp"
#include "orvane/report_enums.hpp"

namespace orvane {

// One parameter value of a report page instance with a copy of its parameter definition. Created
// by "Orvane.ReportParameter"; filled by a ReportParameterSet. Writing stores a text as given;
// the texts stored with doubled quotes read back with single ones ("display form") where noted.
class ORVANE_EXPORT ReportParameter : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "ReportParameter";

  // The stored value row's reference; 0 while the value was never stored.
  std::int16_t ParameterRef = 0;
  // The parameter definition the value belongs to; the value's key in its set.
  std::int16_t ParameterDefinitionRef = 0;
  // False for a value taken from its definition's default.
  bool ParameterUserDefined = false;
  // A ReportParameterDataType value of the value itself; rpdtUnknown until set.
  std::int32_t ParameterDataType = rpdtUnknown;
  // The name under which the value is passed in the render URL; read as held.
  std::string ParameterDefPassName;
  // The definition's default value, type and place among the report's parameters, read as held.
  std::string ParameterDefDefaultValue;
  std::int32_t ParameterDefValueType = rpdtUnknown;
  std::int16_t ParameterDefOrder = 0;

  // The value's name in display form.
  std::string ParameterName() const;
  void setParameterName(std::string value);
  // The value as text in display form, without spaces at either end; a value that has no text
  // (a Null, an object) fails with 94 or 13.
  Variant ParameterValue() const;
  // Holds a copy of any value; it is turned into text only when read.
  void setParameterValue(Variant value);
  // The value's prompt in display form.
  std::string ParameterPrompt() const;
  void setParameterPrompt(std::string value);
  // The definition's name in display form.
  std::string ParameterDefName() const;
  void setParameterDefName(std::string value);
  // The definition's prompt in display form.
  std::string ParameterDefPrompt() const;
  void setParameterDefPrompt(std::string value);
  // The user context of the set that loaded the value, in display form.
  std::string ParameterUserContext() const;
  void setParameterUserContext(std::string value);

 private:
  std::string name_;
  Variant value_{std::string()};
  std::string prompt_;
  std::string defName_;
  std::string defPrompt_;
  std::string userContext_;
};

// One parameter definition of a report, held by a Report. Created by
// "Orvane.ReportOriginalParameter"; every text reads exactly as held.
class ORVANE_EXPORT ReportOriginalParameter : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "ReportOriginalParameter";

  // The definition's reference; its key in the report's list.
  std::int16_t ReportParameterDefinitionRef = 0;
  // The report the definition belongs to.
  std::int16_t ReportRef = 0;
  // The parameter's name as the report page shows it.
  std::string ParameterName;
  // The name under which the value is passed to the report page.
  std::string ParameterPassName;
  // The value a new page instance starts with.
  std::string ParameterDefaultValue;
  // 0 until set: no member of ReportParameterDataType.
  std::int32_t ParameterValueType = 0;
  // The definition's place among the report's parameters.
  std::int16_t ParameterOrder = 0;
  // The text the report page shows beside the value.
  std::string ParameterPrompt;
};

// A key and value that a page attaches to a page instance at run time; never stored. Created by
// "Orvane.ReportPageInstanceTpParam".
class ORVANE_EXPORT ReportPageInstanceTpParam : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "ReportPageInstanceTpParam";

  // The key the page looks the value up by, compared without regard to letter case.
  std::string ParameterKey;
  // The value attached under the key.
  std::string ParameterValue;
};

}  // namespace orvane
