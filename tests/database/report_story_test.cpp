// The report story a new user walks through with `orvane script` on the sample database: load the
// sample report, create a page, add and save values, and get render URLs whose every checksum
// verifies with the key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/string_helpers.hpp"
#include "fixtures/report_fixture.hpp"
#include "fixtures/script_program.hpp"

namespace {

using nlohmann::json;
using orvane::test::readRenderURL;

class ReportStory : public orvane::test::DatabaseTest {
 protected:
  // The script's results, run by the program on this test's database in place of the one the
  // script names.
  json runStory() {
    std::ifstream file(ORVANE_SOURCE_DIR "/tests/fixtures/scripts/report_story.json");
    std::stringstream text;
    text << file.rdbuf();
    const std::filesystem::path folder = testing::TempDir();
    const std::filesystem::path path =
        folder / ("orvane_report_story_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << orvane::text::replaceAll(text.str(), "sqlite:report_story.db",
                                                    connectionString());
    json results = orvane::test::runScriptProgram(path, folder);
    std::filesystem::remove(path);
    return results;
  }
};

TEST_P(ReportStory, ANewPageOfTheSampleReportRendersWithVerifiedChecksums) {
  loadSample();
  const json results = runStory();
  ASSERT_EQ(results.size(), 21u);
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();
  EXPECT_EQ(results[2]["result"], "Membership list by town");
  EXPECT_EQ(results[4]["result"], 2);
  EXPECT_EQ(results[6]["result"], "Leeds members since 2020");
  EXPECT_EQ(results[8]["result"], json({{"int16", 3}}));
  EXPECT_EQ(results[10]["result"], json({{"int16", 3}}));
  EXPECT_EQ(results[11]["result"], json({{"int16", 3}}));

  const std::string key = "story key & more";
  // The values added last come last; the page's temporary parameter stands in for CurrentUser.
  const struct {
    std::string url;
    std::vector<std::pair<std::string, std::string>> values;
  } rendered[] = {
      {results[17]["result"].get<std::string>(),
       {{"joinedFrom", "2000-01-01"},
        {"includeLapsed", "False"},
        {"requestedBy", "Ann O'Neil"},
        {"town", "York"},
        {"status", "71"}}},
      // Loaded again, every value is a stored one, in the order of the definitions.
      {results[20]["result"].get<std::string>(),
       {{"town", "York"},
        {"joinedFrom", "2000-01-01"},
        {"status", "71"},
        {"includeLapsed", "False"},
        {"requestedBy", "CurrentUser"}}},
  };
  for (const auto& r : rendered) {
    const orvane::test::RenderedURL read = readRenderURL(r.url, key);
    EXPECT_EQ(read.address, "/reports/render") << r.url;
    EXPECT_EQ(read.count, 5) << r.url;
    ASSERT_EQ(read.parameters.size(), r.values.size()) << r.url;
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      EXPECT_EQ(read.parameters[i].passName, r.values[i].first) << r.url;
      EXPECT_EQ(read.parameters[i].value, r.values[i].second) << r.url;
      EXPECT_TRUE(read.parameters[i].verified) << i << " " << r.url;
    }
  }
  EXPECT_EQ(count("report_page_instance", "report_ref = 1"), 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 3"), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportStory, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
