// The mail-merge and duplicate-search story a new user walks through with `orvane script` on the
// sample database: a group's merge fields as options, the recipients, one merged e-mail with real
// values, and whether a new person duplicates a member.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "fixtures/database_fixture.hpp"
#include "fixtures/script_program.hpp"

namespace {

using nlohmann::json;

// The database the story names, as a new user makes it with init-db.
const std::string kStoryDatabase = "sqlite:mailmerge_story.db";

// The value with the story's database replaced by `connectionString` wherever it stands.
void pointAt(json& value, const std::string& connectionString) {
  if (value.is_string() && value.get<std::string>() == kStoryDatabase) value = connectionString;
  if (value.is_structured()) {
    for (json& inner : value) pointAt(inner, connectionString);
  }
}

class MailMergeStory : public orvane::test::DatabaseTest {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(folder);
    DatabaseTest::TearDown();
  }

  json runStory() {
    std::ifstream in(ORVANE_SOURCE_DIR "/tests/fixtures/scripts/mailmerge_story.json");
    json script = json::parse(in);
    pointAt(script, connectionString());
    std::filesystem::create_directories(folder);
    const auto path = folder / "story.json";
    std::ofstream(path) << script.dump();
    return orvane::test::runScriptProgram(path, folder);
  }

  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                       ("orvane_mailmerge_story_" + std::to_string(::getpid()));
};

TEST_P(MailMergeStory, ListsMergesAndFindsDuplicates) {
  loadSample();
  const json results = runStory();
  ASSERT_EQ(results.size(), 18u);
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();

  // Group 2 may use the names only; the known-as field has a label of its own in text set 1.
  EXPECT_EQ(results[4]["result"],
            "<option value=\"[Forenames]\">Forename(s)</option>"
            "<option value=\"[KnownAs]\">First name, as known</option>"
            "<option value=\"[Salutation]\">Salutation</option>"
            "<option value=\"[Surname]\">Surname</option>"
            "<option value=\"[Title]\">Title</option>");
  EXPECT_EQ(results[5]["result"],
            "<option>Brackenridge Engineering plc (sales@brackenridge.example.com)</option>"
            "<option>Margaret Ann Whitfield (margaret.whitfield@example.com)</option>");
  EXPECT_EQ(results[6]["result"], "margaret.whitfield@example.com");
  const std::string merged =
      "Dear Mrs Whitfield,\r\nyour membership number is 101; we write to you in Leeds.";
  EXPECT_EQ(results[7]["result"], merged);
  EXPECT_EQ(results[7]["args"][0], merged);

  EXPECT_EQ(results[12]["result"], "101");
  EXPECT_EQ(results[17]["result"], "0");
}

INSTANTIATE_TEST_SUITE_P(Backends, MailMergeStory, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
