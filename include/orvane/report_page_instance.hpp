#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/keyed_list.hpp"
#include "orvane/object.hpp"
#include "orvane/report_parameter.hpp"
#include "orvane/report_parameter_set.hpp"

namespace orvane {

// One saved page instance of a report: a named, numbered page with a status, its parameter set,
// and the temporary key/value parameters a page attaches at run time (never stored, kept through
// loads and saves). Created by "Orvane.ReportPageInstance"; a Report holds its pages.
class ORVANE_EXPORT ReportPageInstance : public Object {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "ReportPageInstance";

  // The page instance's reference; 0 until it is loaded or first saved.
  std::int16_t ReportPageInstanceRef() const { return pageInstanceRef_; }
  // The report the page belongs to.
  std::int16_t ReportRef = 0;
  // The page's name in display form.
  std::string PageName() const;
  void setPageName(std::string value);
  // The number of the page within its report.
  std::int16_t PageReportRef = 0;
  // A ReportPageInstanceStatus value; 0 until set.
  std::int32_t PageReportStatus = 0;
  // The page's parameter values: the same set for the life of the page.
  std::shared_ptr<ReportParameterSet> ParameterSet() const { return parameterSet_; }
  // The user context in display form.
  std::string ReportPageUserContext() const;
  void setReportPageUserContext(std::string value);

  // Inserts the page when it has no reference yet (and takes the new one) or updates its row,
  // then saves its parameter set. A set that was never loaded is tied to this page.
  void SavePageInstance();
  // Loads the page's row and its parameter set. 3021 when the page does not exist: the reference
  // is then the new one while the other fields keep their values.
  void LoadPageInstance(std::int16_t& thePageInstanceRef, std::string& theUserContext);
  // Attaches a temporary parameter; one under the same key (in any letter case) is replaced and
  // the new one goes to the end.
  void AddTempParameter(std::string& theKey, std::string& theValue);
  // The temporary parameter at a 1-based position or under a key; 9 when there is none.
  std::shared_ptr<ReportPageInstanceTpParam> PageInstanceTempParameterItem(Variant& vIndex);
  // Removes the temporary parameter at a position or under a key; 9 when there is none.
  void RemoveTempParameter(Variant& vIndex);
  // Whether a temporary parameter answers to the key (or the position); never fails.
  bool CheckInstanceTempParameterExists(Variant& vntIndexKey);

 private:
  std::int16_t pageInstanceRef_ = 0;
  std::string pageName_;
  std::string userContext_;
  std::shared_ptr<ReportParameterSet> parameterSet_ = std::make_shared<ReportParameterSet>();
  KeyedList<ReportPageInstanceTpParam> tempParameters_;
};

}  // namespace orvane
