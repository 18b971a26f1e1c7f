// The stored-procedure calls a SQL Server site's database receives from the report classes: which
// procedure, with how many parameters, and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/recording_backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"
#include "orvane/report.hpp"
#include "orvane/report_parameter_set.hpp"

namespace {

using orvane::Variant;
using orvane::test::Table;

// Connects the report classes to a recording server that already answers two lookups: the
// parameters of a report definition and the properties of a report. Tests add further answers when
// their path needs them.
class ReportCalls : public testing::Test {
 protected:
  void SetUp() override {
    // The state is cleared first and the connection string set after it; the other way round the
    // string would be lost.
    orvane::frame::state() = orvane::frame::ThreadState{};
    orvane::frame::state().CurrentConnectionString = server.connectionString();
    server.answer("{call usp_getReportDefParamPropsFromReportDefRef(?)}",
                  Table{{"ParameterName", "ParameterPassName", "ParameterDefaultValue",
                         "ParameterValueType", "ParameterOrder", "ParameterPrompt"},
                        {{"Town", "town", "Leeds", 3, 1, "Which town"}}});
    server.answer("{call usp_getReportPropsFromReportRef(?)}",
                  Table{{"ReportName", "ReportFileNameOld", "ReportFileNameNew", "ReportStatus",
                         "ASPFileNameNew"},
                        {{"Report", "a.rpt", "b.rpt", 1, "/render"}}});
  }
  // Runs before the fixture's members are destroyed, so the thread's state no longer names this
  // server once it is gone.
  void TearDown() override { orvane::frame::state() = orvane::frame::ThreadState{}; }

  // Adds one user-defined text parameter. The reference decides what saving does with it: 12
  // stands for a stored value and is updated, 0 for a new one and is inserted.
  void add(orvane::ReportParameterSet& set, std::int16_t definition, std::int16_t reference) {
    bool userDefined = true;
    std::string name = "Town";
    Variant value("York");
    std::string prompt;
    std::int32_t type = orvane::rpdtText;
    set.AddParameter(definition, userDefined, name, value, prompt, type, reference);
  }

  orvane::test::RecordingBackend server;
};

TEST_F(ReportCalls, SavingAValueUpdatesOrInsertsItThenTiesItToThePage) {
  orvane::ReportParameterSet set;
  add(set, 3, 12);
  add(set, 4, 0);
  // Drops whatever was sent while the parameters were added, so that only the calls made by saving
  // are compared.
  server.clearStatements();
  set.SaveReportParameters();
  // Each parameter is written and tied to its page before the next one starts, so the calls come
  // in pairs.
  const std::vector<std::string> expected = {
      "{call usp_updateReportParameter(?,?,?,?,?,?,?)}",
      "{call usp_updateXrefReportParamTable(?,?,?,?)}",
      "{? = call usp_insertNewReportParameter(?,?,?,?,?,?)}",
      "{call usp_updateXrefReportParamTable(?,?,?,?)}",
  };
  EXPECT_EQ(server.statements(), expected);
}

TEST_F(ReportCalls, LoadingAReportReadsItsRowPagesAndDefinitions) {
  orvane::Report report;
  std::int16_t reference = 5;
  std::string none;
  report.LoadReport(reference, none, none);
  const std::vector<std::string> expected = {
      "{call usp_getReportPropsFromReportRef(?)}",
      "{call usp_getReportPageInstsRefFromReportRef(?)}",
      "{call usp_getReportDefParamPropsFromReportRef(?)}",
  };
  EXPECT_EQ(server.statements(), expected);
}

TEST_F(ReportCalls, ANewPageWithoutAHighestPageNumberWritesNothing) {
  // A Null page number is the answer here, so no next number can be worked out.
  server.answer("{call usp_getnextPageInstanceRefFromReportRef(?)}",
                Table::value(Variant::null(), "maxPageReport_Ref"));
  orvane::Report report;
  std::int16_t reference = 5;
  std::string name = "New";
  std::string none;
  const orvane::Error failure =
      orvane::test::failureOf([&] { report.CreateNewPageInstance(reference, name, none, none); });
  EXPECT_EQ(failure.number, orvane::err::InvalidUseOfNull);
  // The failed read must be the last call, and the check after it makes sure that no insert was
  // sent at any point.
  EXPECT_EQ(server.statements().back(), "{call usp_getnextPageInstanceRefFromReportRef(?)}");
  EXPECT_TRUE(server.statementsStartingWith("{? = call usp_insertNewPageInstance").empty());
}

TEST_F(ReportCalls, SavingAPageSendsItsOwnCallThenItsParameters) {
  orvane::ReportPageInstance page;
  // The parameter goes straight into the page's own set, so saving the page must save it as well.
  add(*page.ParameterSet(), 3, 12);
  server.clearStatements();
  page.SavePageInstance();
  // The page is inserted first, because its parameters are then tied to it.
  const std::vector<std::string> expected = {
      "{? = call usp_insertNewPageInstance(?,?,?,?)}",
      "{call usp_updateReportParameter(?,?,?,?,?,?,?)}",
      "{call usp_updateXrefReportParamTable(?,?,?,?)}",
  };
  EXPECT_EQ(server.statements(), expected);
}

}  // namespace
