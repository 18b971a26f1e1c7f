#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/keyed_list.hpp"
#include "orvane/object.hpp"
#include "orvane/report_enums.hpp"
#include "orvane/report_page_instance.hpp"
#include "orvane/report_parameter.hpp"

namespace orvane {

// One report with its page instances and parameter definitions, and the URL that opens the report
// page with one page's values, each signed with a checksum. Created by "Orvane.Report". A given
// connection string becomes the thread's current one; an empty one leaves it as it is.
class ORVANE_EXPORT Report : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::shared_ptr<ReportOriginalParameter> originalParameterItemWork(Variant& vIndex);
  std::shared_ptr<ReportPageInstance> currentPageInstanceWork();
  void setupReportToRenderWork(std::int16_t& theReportRef, std::int16_t& theReportPageRef,
                               std::string& strConnectionString);
  std::string reportRenderURLWork(std::string& theGlobalHashKey,
                                  std::int16_t& ReportPageInstanceRef);
  std::shared_ptr<ReportPageInstance> pageInstanceItemWork(Variant& vIndex);
  void loadReportWork(std::int16_t& theReportRef, std::string& theUserContext,
                      std::string& theConnectionString);
  void createNewPageInstanceWork(std::int16_t& theReportRef, std::string& thePageName,
                                 std::string& theUserContext, std::string& theConnectionString);
  void saveReportWork();

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "Report";

  // The report's reference.
  std::int16_t Report_REF() const { return reportRef_; }
  // The report's name, read as held.
  std::string ReportName;
  // The report file names of the report's row as stored; empty until a load.
  std::string ReportFileNameOld() const { return fileNameOld_; }
  std::string ReportFileNameNew() const { return fileNameNew_; }
  // A ReportStatusEnum value: 0 on a new report, 99 once cleared for a load.
  std::int32_t ReportStatus = 0;
  // The number of page instances.
  std::int16_t PageInstanceCount();
  // An object with `Count` and `Item(position)` over the page instances as they stand now.
  ObjectRef NewEnum();
  // The user context, read as held.
  std::string ReportUserContext;
  // The number of parameter definitions; 91 on a report never loaded.
  std::int16_t OriginalParameterCount();
  // The definition at a 1-based position or under its reference as a text; 9 when there is none,
  // 91 on a report never loaded.
  Checked<&Report::originalParameterItemWork> OriginalParameterItem{this};
  // The page instance under the current page reference; 9 when the list holds none.
  Checked<&Report::currentPageInstanceWork> CurrentPageInstance{this};
  // Loads the report (its user context "Unknown") and makes the page the current one, without
  // checking that the page belongs to the report.
  Checked<&Report::setupReportToRenderWork> SetupReportToRender{this};
  // The report page's address, "?" and, for each parameter of the page (the given one, or the
  // current one for 0), its pass name, "=", its URL-encoded value and "&PCheckSum<i>=" with the
  // MD5 digest of the value followed by the key; then "&ParamCount=<n>". The key itself never
  // appears. With ORVANE_REPORT_SIGNATURE=hmac-sha256 the signed fields of
  // orvane/report_link.hpp follow. 9 when the list holds no such page.
  Checked<&Report::reportRenderURLWork> ReportRenderURL{this};
  // The page instance at a 1-based position or under its reference as a text; 9 when none.
  Checked<&Report::pageInstanceItemWork> PageInstanceItem{this};
  // Clears the report, then loads its row, every page instance with its parameters, and every
  // definition. 3021 when the report does not exist: the report then holds the requested
  // reference and empty lists. A failing page keeps the pages loaded before it.
  Checked<&Report::loadReportWork> LoadReport{this};
  // Loads the report, stores a new page numbered one past its highest, makes it the current page
  // (last in the list) and saves the whole report. A page number past 32767 fails with 6, a
  // missing highest number with 94, both before anything is written.
  Checked<&Report::createNewPageInstanceWork> CreateNewPageInstance{this};
  // Writes the report's name and status, then saves every page instance in list order.
  Checked<&Report::saveReportWork> SaveReport{this};

  // The page instances in list order.
  std::span<const std::shared_ptr<ReportPageInstance>> pageInstances() const {
    return pages_.items();
  }
  auto begin() const { return pageInstances().begin(); }
  auto end() const { return pageInstances().end(); }

 private:
  void ClearReport();
  void AddPageInstance(std::int16_t reference);
  const KeyedList<ReportOriginalParameter>& definitions() const;

  std::int16_t reportRef_ = 0;
  std::string fileNameOld_;
  std::string fileNameNew_;
  // The address of the page that renders the report; the render URL starts with it.
  std::string reportPageAddress_;
  std::int16_t currentPageRef_ = 0;
  KeyedList<ReportPageInstance> pages_;
  // Absent until the first load.
  std::optional<KeyedList<ReportOriginalParameter>> definitions_;
};

}  // namespace orvane
