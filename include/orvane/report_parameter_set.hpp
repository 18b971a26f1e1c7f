#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/keyed_list.hpp"
#include "orvane/object.hpp"
#include "orvane/report_parameter.hpp"

namespace orvane {

// The parameter values of one report page instance, each under its definition reference in
// decimal. Created by "Orvane.ReportParameterSet"; a ReportPageInstance owns one. Every operation
// opens its connections with the thread's current connection string; nothing is rolled back.
class ORVANE_EXPORT ReportParameterSet : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void loadReportParametersWork(std::int16_t& theReportPageInstanceRef, std::int16_t& theReportRef,
                                std::string& theUserContext);
  void addParameterWork(std::int16_t& theParameterDefRef, bool& theParameterUserDefined,
                        std::string& theParameterName, Variant& theParameterValue,
                        std::string& theParameterPrompt, std::int32_t& theParameterDataType,
                        std::int16_t& theParameterRef);
  void privAddParameterWork(std::int16_t& theParameterDefRef, bool& theParameterUserDefined,
                            std::string& theParameterName, Variant& theParameterValue,
                            std::string& theParameterPrompt, std::int32_t& theParameterDataType,
                            std::int16_t& theParameterRef);
  void clearReportParametersWork();
  std::shared_ptr<ReportParameter> itemWork(Variant& vIndex);
  void saveReportParametersWork();

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "ReportParameterSet";

  // An object with `Count` and `Item(position)` over the entries as they stand now.
  ObjectRef NewEnum();
  // The number of entries.
  std::int16_t ParameterCount();
  // Loads every definition of the report with its default value, then the values stored for the
  // page instance, each replacing its definition's default and moving to the end. A failure keeps
  // the entries added so far.
  Checked<&ReportParameterSet::loadReportParametersWork> LoadReportParameters{this};
  // Adds a value with a copy of its definition, replacing (and moving to the end) the entry of the
  // same definition; 3021 when the definition does not exist, the old entry then being gone.
  Checked<&ReportParameterSet::addParameterWork> AddParameter{this};
  // AddParameter on the connection that a load or add has parked for the thread; 91 without one.
  Checked<&ReportParameterSet::privAddParameterWork> privAddParameter{this};
  // Empties the list; the user context and page-instance reference stay.
  Checked<&ReportParameterSet::clearReportParametersWork> ClearReportParameters{this};
  // The entry at a 1-based position (a number) or under a key (a text); 9 when there is none.
  Checked<&ReportParameterSet::itemWork> item{this};
  // Writes every entry: an update of its stored row, or an insert when it has none (the entry
  // keeps reference 0), and the cross-reference tying the row to the page instance. A failure
  // leaves the rows of the earlier entries written.
  Checked<&ReportParameterSet::saveReportParametersWork> SaveReportParameters{this};

  // The entries in list order.
  std::span<const std::shared_ptr<ReportParameter>> entries() const { return list_.items(); }
  auto begin() const { return entries().begin(); }
  auto end() const { return entries().end(); }

  // The page instance whose cross-reference rows this set writes: the one of its last load, 0
  // before any.
  std::int16_t pageInstanceRef() const { return pageInstanceRef_; }
  // Ties a set that was never loaded to the page that saves it.
  void adoptPageInstanceRef(std::int16_t reference);

 private:
  KeyedList<ReportParameter> list_;
  std::string userContext_;
  std::int16_t pageInstanceRef_ = 0;
};

}  // namespace orvane
