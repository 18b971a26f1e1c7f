// A report with its pages and definitions: loading, new pages, saving, and the render URL whose
// every value carries a checksum the report page can recompute.
#include "orvane/report.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/report_fixture.hpp"
#include "fixtures/variant_print.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Report;
using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;
using orvane::test::readRenderURL;

class Reports : public orvane::test::ReportTest {
 protected:
  std::shared_ptr<Report> report = std::make_shared<Report>();

  void load(int reference, const char* context = nullptr) {
    std::vector<std::pair<std::string, Variant>> arguments = {{"theReportRef", reference}};
    if (context != nullptr) arguments.emplace_back("theUserContext", context);
    callNamed(report, "LoadReport", std::move(arguments));
  }
  void setup(int reference, int page) {
    callNamed(report, "SetupReportToRender",
              {{"theReportRef", reference}, {"theReportPageRef", page}});
  }
  std::string url(const std::string& key, int page = -1) {
    std::vector<std::pair<std::string, Variant>> arguments = {{"theGlobalHashKey", key}};
    if (page >= 0) arguments.emplace_back("ReportPageInstanceRef", page);
    return callNamed(report, "ReportRenderURL", std::move(arguments)).result.toString();
  }
  // The page references in list order, as "41 40".
  std::string pages() {
    std::string refs;
    for (const auto& page : *report) {
      refs += (refs.empty() ? "" : " ") + std::to_string(page->ReportPageInstanceRef());
    }
    return refs;
  }
};

TEST_P(Reports, LoadReadsTheReportEveryPageAndEveryDefinition) {
  load(10);
  EXPECT_EQ(report->Report_REF(), 10);
  EXPECT_EQ(report->ReportName, "Members by town");
  EXPECT_EQ(report->ReportFileNameOld(), "town.rpt");
  EXPECT_EQ(report->ReportFileNameNew(), "town_v2.rpt");
  EXPECT_EQ(report->ReportStatus, orvane::rsRepStatusPaused);
  // Without a user context the report and every page it loads work as "Unknown".
  EXPECT_EQ(report->ReportUserContext, "Unknown");
  EXPECT_EQ(pages(), "41 40") << "in the order of their page numbers";
  for (const auto& page : *report) {
    EXPECT_EQ(page->ReportPageUserContext(), "Unknown");
    for (const auto& parameter : *page->ParameterSet()) {
      EXPECT_EQ(parameter->ParameterUserContext(), "Unknown");
    }
  }
  EXPECT_EQ(report->OriginalParameterCount(), 3);
  Variant key("5");
  const auto joined = report->OriginalParameterItem(key);
  EXPECT_EQ(joined->ParameterPassName, "since");
  EXPECT_EQ(joined->ParameterName, "Joined");
  EXPECT_EQ(joined->ReportRef, 10);
  EXPECT_EQ(joined->ParameterOrder, 2);
  Variant third(3);
  EXPECT_EQ(report->OriginalParameterItem(third)->ReportParameterDefinitionRef, 7);

  load(10, "desk");
  EXPECT_EQ(report->ReportUserContext, "desk");
  Variant first(1);
  EXPECT_EQ(report->PageInstanceItem(first)->ReportPageUserContext(), "desk");
}

TEST_P(Reports, StatusIsZeroWhenNewTheLoadedOneAfterALoadAndUnknownAfterAFailedOne) {
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{0}));
  // The definition list comes with the first load.
  EXPECT_EQ(failureOf([&] { report->OriginalParameterCount(); }).number, orvane::err::ObjectNotSet);
  load(10);
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{2}));
  EXPECT_EQ(failureOf([&] { load(99); }).number, orvane::err::NoCurrentRecord);
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{99}));
  EXPECT_EQ(report->Report_REF(), 99);
  EXPECT_EQ(report->ReportName, "");
  EXPECT_EQ(report->PageInstanceCount(), 0);
  EXPECT_EQ(report->OriginalParameterCount(), 0);
}

TEST_P(Reports, PagesAndDefinitionsThatAreNotThereFailWithNine) {
  load(10);
  const std::vector<std::function<void()>> calls = {
      [&] { report->CurrentPageInstance(); },
      [&] { url("s3cret"); },
      [&] { url("s3cret", 77); },
      [&] {
        Variant index(3);
        report->PageInstanceItem(index);
      },
      [&] {
        Variant index("42");
        report->PageInstanceItem(index);
      },
      [&] {
        Variant index("4");
        report->OriginalParameterItem(index);
      },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(failureOf(calls[i]).number, orvane::err::SubscriptOutOfRange) << "call " << i;
  }
}

TEST_P(Reports, ANewPageIsNumberedPastTheHighestAndBecomesTheLastAndCurrentOne) {
  callNamed(report, "CreateNewPageInstance", {{"theReportRef", 10}, {"thePageName", "Fresh"}});
  ASSERT_EQ(report->PageInstanceCount(), 3);
  const auto created = report->pageInstances().back();
  EXPECT_EQ(created->PageReportRef, 5);
  EXPECT_EQ(created->PageName(), "Fresh");
  EXPECT_EQ(report->CurrentPageInstance(), created);
  const std::string reference = std::to_string(created->ReportPageInstanceRef());
  EXPECT_EQ(text("SELECT page_name || '|' || page_report_ref || '|' || context_user FROM "
                 "report_page_instance WHERE report_page_instance_ref = " +
                 reference),
            "Fresh|5|Unknown")
      << "saved again with the whole report, in the report's user context";

  // The whole report was saved: every default of every page is now a stored value.
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = " + reference), 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 40"), 4);
  EXPECT_EQ(count("report_parameter"), 2 + 3 + 3 + 2);

  EXPECT_EQ(url("s3cret", 0),
            "/reports/render.asp?town=Leeds&PCheckSum1=97c277049ac84ccba9a206780eb1f01d"
            "&since=2000%2D01%2D01&PCheckSum2=603c98c731de98d9ee5563d848e258e0"
            "&who=CurrentUser&PCheckSum3=92330bf4a34a2663c6b1f9399be6f96f&ParamCount=3");
}

TEST_P(Reports, APageNumberPastSixteenBitsFailsBeforeAnythingIsWritten) {
  exec(
      "UPDATE report_page_instance SET page_report_ref = 32767 WHERE report_page_instance_ref = "
      "40");
  const orvane::Error failure = failureOf([&] {
    callNamed(report, "CreateNewPageInstance", {{"theReportRef", 10}, {"thePageName", "Fresh"}});
  });
  EXPECT_EQ(failure.number, orvane::err::Overflow);
  EXPECT_EQ(count("report_page_instance"), 4);
  EXPECT_EQ(count("report_parameter"), 2);
}

TEST_P(Reports, SaveWritesTheNameAndStatusAndEveryPage) {
  load(10, "desk");
  report->ReportName = "Members' list";
  report->ReportStatus = orvane::rsRepStatusActive;
  report->SaveReport();
  report->SaveReport();
  EXPECT_EQ(text("SELECT report_name || '|' || report_status FROM report WHERE report_ref = 10"),
            "Members' list|1");
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
}

TEST_P(Reports, RenderURLsGiveEachValueEncodedWithItsChecksum) {
  setup(20, 60);
  std::string key = "CURRENTuser";
  std::string value = "Zo\u00eb & co.";
  report->CurrentPageInstance()->AddTempParameter(key, value);
  EXPECT_EQ(url("s3cret"),
            "/r?words=two+words&PCheckSum1=c7e0439e9f5e64389c8c281ff02a9cf6"
            // "[/NULL]" is sent empty, its checksum that of the key alone.
            "&none=&PCheckSum2=33e1b232a4e6fa0028a6670753749a17"
            // Only the upper-case form stands for no value.
            "&lower=%5B%2Fnull%5D&PCheckSum3=641236d974d92e6838dabb84b433ab94"
            // A value naming a temporary parameter of the page, in any letter case, is replaced.
            "&who=Zo%EB+%26+co%2E&PCheckSum4=635373f9bc57d80d526a2ae6b9962b11"
            // The euro sign is 0x80 in the code page; the omega is not in it.
            "&sym=5%80+%3D+100%25%2B%u03A9&PCheckSum5=683367aaefe9b3ff36d6ce903a9120b7"
            "&ParamCount=5");

  setup(21, 62);
  EXPECT_EQ(url("s3cret"), "/empty?&ParamCount=0");
}

TEST_P(Reports, RenderURLsRenderTheGivenPageOrTheCurrentOne) {
  setup(10, 41);
  EXPECT_EQ(url("s3cret", 40),
            "/reports/render.asp?town=Leeds&PCheckSum1=97c277049ac84ccba9a206780eb1f01d"
            "&who=CurrentUser&PCheckSum2=92330bf4a34a2663c6b1f9399be6f96f"
            "&since=2020%2D05%2D01&PCheckSum3=0108cb4fd2da2076c30d1e15442f82b9"
            "&extra=nine&PCheckSum4=bb309dfb9cccda40517b3c43fbc88732&ParamCount=4");
  EXPECT_EQ(url("s3cret", 0), url("s3cret", 41));
  EXPECT_EQ(report->CurrentPageInstance()->ReportPageInstanceRef(), 41);
}

TEST_P(Reports, EveryChecksumVerifiesWithTheKeyWhateverTheKeyAndValuesHold) {
  setup(20, 60);
  std::string key = "currentuser";
  std::string value = "a=b&c%d+e f\u00e9\u20ac\u6f22\U0001F600";
  report->CurrentPageInstance()->AddTempParameter(key, value);
  const std::string expected[] = {"two words", "", "[/null]", value, "5\u20ac = 100%+\u03a9"};
  for (const std::string hashKey : {"s3cret", "k&=%+ \u00e9\u20ac\u03a9", ""}) {
    const std::string rendered = url(hashKey);
    if (!hashKey.empty()) {
      EXPECT_EQ(rendered.find(hashKey), std::string::npos) << "the key never travels";
    }
    const orvane::test::RenderedURL read = readRenderURL(rendered, hashKey);
    EXPECT_EQ(read.address, "/r");
    EXPECT_EQ(read.count, 5);
    ASSERT_EQ(read.parameters.size(), 5u) << rendered;
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(read.parameters[i].value, expected[i]) << rendered;
      EXPECT_TRUE(read.parameters[i].verified) << i << " " << rendered;
    }
    EXPECT_FALSE(readRenderURL(rendered, hashKey + "x").parameters[0].verified);
  }
}

TEST_P(Reports, NewEnumWalksThePagesInListOrder) {
  load(10);
  const orvane::ObjectRef pagesSeen = report->get("NewEnum").toObject();
  EXPECT_EQ(pagesSeen->get("Count"), Variant(2));
  Variant second(2);
  Variant* arguments[] = {&second};
  EXPECT_EQ(pagesSeen->invoke("Item", arguments).toObject(), report->pageInstances()[1]);
  Variant third(3);
  arguments[0] = &third;
  EXPECT_EQ(failureOf([&] { pagesSeen->invoke("Item", arguments); }).number,
            orvane::err::SubscriptOutOfRange);
}

// Page scripts index a report (`rpt(1)`) and walk it with for-each; both reach the pages in list
// order, and a class without a default member still answers 438.
TEST_P(Reports, TheDefaultMemberAndTheEnumeratorReachThePages) {
  load(10);
  Variant second(2);
  Variant* arguments[] = {&second};
  EXPECT_EQ(report->invoke("", arguments).toObject(), report->pageInstances()[1]);
  EXPECT_EQ(report->classInfo().enumerator()->name, "NewEnum");

  const orvane::ObjectRef set = orvane::create("Orvane.ReportParameterSet");
  callNamed(set, "AddParameter",
            {{"theParameterDefRef", 3},
             {"theParameterUserDefined", false},
             {"theParameterName", "Region"},
             {"theParameterValue", "North"},
             {"theParameterPrompt", "Region"},
             {"theParameterDataType", 1}});
  Variant first(1);
  arguments[0] = &first;
  EXPECT_EQ(set->invoke("", arguments).toObject(), set->invoke("item", arguments).toObject());
  EXPECT_EQ(set->classInfo().enumerator(), nullptr);

  const orvane::ObjectRef helper = orvane::create("Orvane.Helper");
  EXPECT_EQ(failureOf([&] { helper->invoke("", arguments); }).number, orvane::err::NoSuchMember);
}

INSTANTIATE_TEST_SUITE_P(Backends, Reports, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
