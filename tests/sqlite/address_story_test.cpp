// The address story a new user walks through with `orvane script` on the sample database: a new
// main address, a correction in place, sharing with an organisation, the hand-over of the edit
// permission, a replacement and ended links. The rows must tell that story afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "db/backend.hpp"
#include "db/schema_loader.hpp"
#include "fixtures/script_program.hpp"

namespace {

namespace db = orvane::db;
using nlohmann::json;

class AddressStory : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(testing::TempDir()) /
             ("orvane_address_story_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string connectionString = "sqlite:" + (folder / "address_story.db").string();
    db::initDatabase(connectionString, true);
    connection = db::openConnection(connectionString);
  }
  void TearDown() override {
    connection.reset();
    std::filesystem::remove_all(folder);
  }

  json runStory() {
    return orvane::test::runScriptProgram(
        ORVANE_SOURCE_DIR "/tests/fixtures/scripts/address_story.json", folder);
  }

  // The columns of one row joined by "|", "-" for Null.
  std::string row(const std::string& sql) {
    auto rows = connection->query(sql);
    if (rows->eof()) return "no row";
    std::string text;
    for (int i = 0; i < rows->fieldCount(); ++i) {
      const orvane::Variant value = rows->field(i);
      if (i > 0) text += "|";
      text += value.isNull() ? "-" : value.toString();
    }
    return text;
  }
  std::string link(const std::string& table, const std::string& key, int ref) {
    return row("SELECT location_ref, main_location, edit_link, valid_to IS NOT NULL FROM " + table +
               " WHERE " + key + " = " + std::to_string(ref));
  }

  std::filesystem::path folder;
  std::unique_ptr<db::Connection> connection;
};

TEST_F(AddressStory, EveryRowTellsTheStory) {
  const json results = runStory();
  ASSERT_EQ(results.size(), 8u);
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();
  EXPECT_EQ(results[2]["result"], 2031);
  EXPECT_EQ(results[4]["result"], 2031);
  EXPECT_EQ(results[5]["result"], true);
  EXPECT_EQ(results[6]["result"], 2031);

  // The old home is history; the first new address was corrected in place, then replaced once
  // the organisation held its edit permission, and the organisation has ended its link too.
  EXPECT_EQ(link("individual_loc", "ind_loc_ref", 2004), "1004|-|1|1");
  EXPECT_EQ(link("individual_loc", "ind_loc_ref", 2031), "1109|-|0|1");
  EXPECT_EQ(link("individual_loc", "ind_loc_ref", 2032), "1110|Y|1|0");
  EXPECT_EQ(link("organisation_loc", "org_loc_ref", 3010), "1109|-|1|1");
  EXPECT_EQ(link("organisation_loc", "org_loc_ref", 3008), "1012|Y|0|0");
  EXPECT_EQ(row("SELECT count(*) FROM individual_loc WHERE individual_ref = 3 AND "
                "main_location = 'Y'"),
            "1");
  EXPECT_EQ(row("SELECT address1, postcode, display_name FROM location WHERE location_ref = 1109"),
            "8 Ravens Walk|YO30 6AD|8 Ravens Walk, York, NORTH YORKSHIRE");
  EXPECT_EQ(row("SELECT address1, postcode, country FROM location WHERE location_ref = 1110"),
            "10 Ravens Walk|YO30 6AD|United Kingdom");
  EXPECT_EQ(row("SELECT receipt_location, invoice_location FROM member WHERE member_ref = 103"),
            "1110|1110");
}

}  // namespace
