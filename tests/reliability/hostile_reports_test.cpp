// The texts of saved report pages, which travel to the stored procedures with their quotes
// doubled: a page name, user context and parameter name, value and prompt read back as given
// (in display form), whatever they hold; malformed text or a NUL is refused before anything is
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/string_helpers.hpp"
#include "fixtures/database_fixture.hpp"
#include "orvane/error.hpp"
#include "orvane/report.hpp"
#include "orvane/report_page_instance.hpp"
#include "orvane/report_parameter.hpp"
#include "orvane/report_parameter_set.hpp"
#include "reliability/hostile_texts.hpp"

namespace {

using orvane::Variant;

constexpr std::int16_t kReport = 1;
constexpr std::int16_t kTownDefinition = 1;

// The texts of one saved page; what a test puts in one of them, the others keep.
struct PageTexts {
  std::string pageName = "Hostile page";
  std::string userContext = "hostile";
  std::string parameterName = "Town";
  std::string parameterValue = "Leeds";
  std::string parameterPrompt = "Town";
};

struct Field {
  const char* name;
  std::string PageTexts::*text;
};

constexpr Field kFields[] = {
    {"page name", &PageTexts::pageName},
    {"user context", &PageTexts::userContext},
    {"parameter name", &PageTexts::parameterName},
    {"parameter value", &PageTexts::parameterValue},
    {"parameter prompt", &PageTexts::parameterPrompt},
};

class HostileReports : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
  }

  std::string rows() {
    return std::to_string(count("report_page_instance")) + " " +
           std::to_string(count("report_parameter")) + " " +
           std::to_string(count("report_page_instance_parameter"));
  }

  // A new page with the texts' name and user context.
  std::shared_ptr<orvane::ReportPageInstance> createPage(PageTexts texts) {
    orvane::Report report;
    std::int16_t reference = kReport;
    std::string connection = connectionString();
    report.CreateNewPageInstance(reference, texts.pageName, texts.userContext, connection);
    return report.CurrentPageInstance();
  }

  // Saves the page with its value of the town parameter.
  static void saveValue(orvane::ReportPageInstance& page, PageTexts texts) {
    std::int16_t definition = kTownDefinition;
    bool userDefined = true;
    Variant value(texts.parameterValue);
    std::int32_t type = 3;
    std::int16_t none = 0;
    page.ParameterSet()->AddParameter(definition, userDefined, texts.parameterName, value,
                                      texts.parameterPrompt, type, none);
    page.SavePageInstance();
  }

  // The texts of the page as a fresh page object loads them.
  PageTexts load(std::int16_t reference, std::string userContext) {
    orvane::ReportPageInstance page;
    page.LoadPageInstance(reference, userContext);
    PageTexts texts{page.PageName(), page.ReportPageUserContext(), "", "", ""};
    for (const auto& entry : page.ParameterSet()->entries()) {
      if (entry->ParameterDefinitionRef != kTownDefinition) continue;
      texts.parameterName = entry->ParameterName();
      texts.parameterValue = entry->ParameterValue().toString();
      texts.parameterPrompt = entry->ParameterPrompt();
    }
    return texts;
  }
};

TEST_P(HostileReports, EveryTextOfASavedPageReadsBackAsGivenOrIsRefusedFirst) {
  long tried = 0;
  for (const Field& field : kFields) {
    for (const orvane::test::HostileText& hostile : orvane::test::hostileTexts()) {
      SCOPED_TRACE(std::string(field.name) + " = " + hostile.name);
      ++tried;
      PageTexts given;
      given.*field.text = hostile.text;
      std::string before = rows();
      std::shared_ptr<orvane::ReportPageInstance> page;
      try {
        page = createPage(given);
        before = rows();
        saveValue(*page, given);
      } catch (const orvane::Error& e) {
        EXPECT_TRUE(hostile.refused) << e.number << " " << e.description;
        EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall) << e.description;
        EXPECT_EQ(rows(), before) << "a refused page wrote";
        continue;
      }
      ASSERT_FALSE(hostile.refused) << "accepted";
      const PageTexts found = load(page->ReportPageInstanceRef(), given.userContext);
      for (const Field& each : kFields) {
        // These texts read in display form, every doubled quote as one, as the report page has
        // always shown them.
        const std::string shown = orvane::text::replaceAll(given.*each.text, "''", "'");
        EXPECT_TRUE(orvane::test::sameText(found.*each.text, shown)) << each.name;
      }
    }
  }
  std::printf("figures: hostile input %s: %ld saved report pages\n", GetParam().c_str(), tried);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileReports, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
