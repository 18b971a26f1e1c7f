// Saved page instances of a report: loading with their parameter sets, saving as a new or an
// existing row, and the stored form of their texts.
#include "orvane/report_page_instance.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/report_fixture.hpp"
#include "fixtures/variant_print.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::ReportPageInstance;
using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;

// Saves and loads report pages on the sample reports and compares what the object holds with the
// raw row. The first save of a page inserts it and gives it a reference, and later saves update
// that row; loading sets the reference, the fields and the parameter set together. Texts go
// through setters and getters because their held form can differ from the one read, so checks on
// stored text use SQL and not the getters. Each test starts with an unsaved page of its own.
class ReportPageInstances : public orvane::test::ReportTest {
 protected:
  std::shared_ptr<ReportPageInstance> page = std::make_shared<ReportPageInstance>();

  // Called by argument name, as a script would. A reference without a row raises an error, which
  // the tests catch with failureOf.
  void load(int reference, const char* context) {
    callNamed(page, "LoadPageInstance",
              {{"thePageInstanceRef", reference}, {"theUserContext", context}});
  }
  // Joining with || gives Null as soon as one column is Null, so this suits only rows with all
  // five columns filled.
  std::string row(int reference) {
    return text(
        "SELECT report_ref || '|' || page_name || '|' || page_report_ref || '|' || "
        "page_report_status || '|' || context_user FROM report_page_instance WHERE "
        "report_page_instance_ref = " +
        std::to_string(reference));
  }
};

TEST_P(ReportPageInstances, SaveInsertsANewPageThenUpdatesIt) {
  page->ReportRef = 10;
  page->setPageName("Harrogate");
  page->PageReportRef = 7;
  page->setReportPageUserContext("me");
  page->SavePageInstance();
  // Kept before the second save, to show that an update leaves the reference as it was.
  const std::int16_t reference = page->ReportPageInstanceRef();
  ASSERT_NE(reference, 0);
  // The insert sends no status: a new page starts active.
  EXPECT_EQ(row(reference), "10|Harrogate|7|1|me");

  page->setPageName("Harrogate and Ripon");
  // The status is stored as a number: a paused page reads 2 in the row where an active one reads
  // 1.
  page->PageReportStatus = orvane::rpisPaused;
  page->SavePageInstance();
  EXPECT_EQ(page->ReportPageInstanceRef(), reference);
  EXPECT_EQ(row(reference), "10|Harrogate and Ripon|7|2|me");
  // The sample's two pages for this report plus the new one; a second insert in place of the
  // update would make four.
  EXPECT_EQ(count("report_page_instance", "report_ref = 10"), 3);
}

TEST_P(ReportPageInstances, ANewPageKeepsTheValuesAddedBeforeItWasEverSaved) {
  page->ReportRef = 10;
  page->setPageName("Added by hand");
  Variant value("York");
  std::int16_t definition = 3;
  bool userDefined = true;
  std::string name = "Town";
  std::string prompt = "Which town";
  std::int32_t type = orvane::rpdtText;
  std::int16_t none = 0;
  // The page has no reference yet when the value is added, so the link to its row can only be made
  // during the save.
  page->ParameterSet()->AddParameter(definition, userDefined, name, value, prompt, type, none);
  page->SavePageInstance();
  // No link may be left under reference 0, the one the page had before it was saved.
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 0"), 0);
  // The value sits in report_parameter, and the link row ties it to the page and the definition,
  // so the join proves that both were written.
  EXPECT_EQ(text("SELECT p.parameter_value FROM report_page_instance_parameter x JOIN "
                 "report_parameter p ON p.report_parameter_ref = x.report_parameter_ref WHERE "
                 "x.report_page_instance_ref = " +
                 std::to_string(page->ReportPageInstanceRef()) +
                 " AND x.report_parameter_definition_ref = 3"),
            "York");
}

TEST_P(ReportPageInstances, LoadReadsThePageAndItsParametersAndKeepsTemporaryOnes) {
  std::string key = "CurrentUser";
  std::string value = "ann";
  // Added before the load on purpose: loading brings in the page's stored parameters but must not
  // drop temporary ones.
  page->AddTempParameter(key, value);
  load(40, "clerk");
  EXPECT_EQ(page->ReportPageInstanceRef(), 40);
  EXPECT_EQ(page->ReportRef, 10);
  EXPECT_EQ(page->PageReportRef, 4);
  EXPECT_EQ(page->PageReportStatus, orvane::rpisActive);
  EXPECT_EQ(page->ReportPageUserContext(), "clerk");
  EXPECT_EQ(page->ParameterSet()->ParameterCount(), 4);
  // The context given to the load is passed on to the parameters as well as to the page.
  EXPECT_EQ(page->ParameterSet()->entries()[0]->ParameterUserContext(), "clerk");
  // Temporary names are found whatever their case: "currentuser" matches "CurrentUser".
  Variant temporary("currentuser");
  EXPECT_TRUE(page->CheckInstanceTempParameterExists(temporary));

  // A page that is not there: the reference is taken, the rest stays as it was.
  const auto set = page->ParameterSet();
  EXPECT_EQ(failureOf([&] { load(999, "other"); }).number, orvane::err::NoCurrentRecord);
  EXPECT_EQ(page->ReportPageInstanceRef(), 999);
  EXPECT_EQ(page->PageName(), "Leeds 'A'");
  EXPECT_EQ(page->ReportPageUserContext(), "clerk");
  // Compares the pointers, so the page must still hold the very same set and not an equal copy.
  EXPECT_EQ(page->ParameterSet(), set);
  EXPECT_EQ(set->ParameterCount(), 4);
}

TEST_P(ReportPageInstances, TextsAreSentAsHeldSoThatTheirRowsKeepThem) {
  load(40, "Ann's desk");
  // Held as stored, with doubled quotes; read with single ones.
  EXPECT_EQ(page->PageName(), "Leeds 'A'");
  EXPECT_EQ(page->ReportPageUserContext(), "Ann's desk");
  page->SavePageInstance();
  // The second save shows that the text is stable: if saving doubled the quotes again, they would
  // grow with each save.
  page->SavePageInstance();
  EXPECT_EQ(row(40), "10|Leeds ''A''|4|1|Ann's desk");

  auto fresh = std::make_shared<ReportPageInstance>();
  fresh->ReportRef = 10;
  // A name set by hand goes in with its single apostrophe and is stored with one, unlike the
  // loaded name, whose row already held doubled quotes.
  fresh->setPageName("O'Neil's page");
  fresh->SavePageInstance();
  EXPECT_EQ(text("SELECT page_name FROM report_page_instance WHERE report_page_instance_ref = " +
                 std::to_string(fresh->ReportPageInstanceRef())),
            "O'Neil's page");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportPageInstances, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
