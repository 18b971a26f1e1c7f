#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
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
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void savePageInstanceWork();
  void loadPageInstanceWork(std::int16_t& thePageInstanceRef, std::string& theUserContext);
  void addTempParameterWork(std::string& theKey, std::string& theValue);
  std::shared_ptr<ReportPageInstanceTpParam> pageInstanceTempParameterItemWork(Variant& vIndex);
  void removeTempParameterWork(Variant& vIndex);
  bool checkInstanceTempParameterExistsWork(Variant& vntIndexKey);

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
  Checked<&ReportPageInstance::savePageInstanceWork> SavePageInstance{this};
  // Loads the page's row and its parameter set. 3021 when the page does not exist: the reference
  // is then the new one while the other fields keep their values.
  Checked<&ReportPageInstance::loadPageInstanceWork> LoadPageInstance{this};
  // Attaches a temporary parameter; one under the same key (in any letter case) is replaced and
  // the new one goes to the end.
  Checked<&ReportPageInstance::addTempParameterWork> AddTempParameter{this};
  // The temporary parameter at a 1-based position or under a key; 9 when there is none.
  Checked<&ReportPageInstance::pageInstanceTempParameterItemWork> PageInstanceTempParameterItem{
      this};
  // Removes the temporary parameter at a position or under a key; 9 when there is none.
  Checked<&ReportPageInstance::removeTempParameterWork> RemoveTempParameter{this};
  // Whether a temporary parameter answers to the key (or the position); never fails.
  Checked<&ReportPageInstance::checkInstanceTempParameterExistsWork>
      CheckInstanceTempParameterExists{this};

 private:
  std::int16_t pageInstanceRef_ = 0;
  std::string pageName_;
  std::string userContext_;
  std::shared_ptr<ReportParameterSet> parameterSet_ = std::make_shared<ReportParameterSet>();
  KeyedList<ReportPageInstanceTpParam> tempParameters_;
};

}  // namespace orvane
