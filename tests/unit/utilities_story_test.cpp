// The utilities a new user tries with `orvane script`: a card check, a text encoded and decoded
// with a key of their own and with the library key, a connection string with a stored password,
// preferences in an INI file, the version of a registered component and an order number.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "fixtures/pe_image.hpp"
#include "fixtures/scoped_setting.hpp"
#include "fixtures/script_program.hpp"
#include "orvane/version.hpp"

namespace {

using nlohmann::json;
using orvane::test::ScopedSetting;

class UtilitiesStory : public testing::Test {
 protected:
  // Runs after the members are built, so the settings already point at these files before they
  // exist. They only have to be in place when the script starts.
  void SetUp() override {
    std::filesystem::create_directories(folder);
    const std::filesystem::path component = folder / "widget.dll";
    std::ofstream(component, std::ios::binary) << orvane::test::peImage();
    // Two entries lead to the component: the first turns its name into a class id, the second
    // turns that id into the path of the file written above. Binary mode keeps the line ends as
    // given.
    std::ofstream(folder / "components.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CLASSES_ROOT\\Acme.Widget\\CLSID]\r\n@=\"{0D5A7B2E-1111-4C4C-9E9E-000000000001}"
           "\"\r\n"
           "[HKEY_CLASSES_ROOT\\CLSID\\{0D5A7B2E-1111-4C4C-9E9E-000000000001}\\InprocServer32]\r\n"
           "@=\"" +
               component.string() + "\"\r\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Must stay ahead of the settings, since members are initialised in the order of declaration and
  // two of them take their value from this path. The process id keeps runs side by side out of
  // each other's folder.
  std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                 ("orvane_utilities_story_" + std::to_string(::getpid()));
  ScopedSetting key{"ORVANE_CIPHER_KEY", "QwErTyUiOpAsDf"};
  ScopedSetting iniFolder{"ORVANE_INI_DIR", folder.string()};
  ScopedSetting registry{"ORVANE_REGISTRY", (folder / "components.reg").string()};
};

TEST_F(UtilitiesStory, EveryStepAnswers) {
  const json results = orvane::test::runScriptProgram(
      ORVANE_SOURCE_DIR "/tests/fixtures/scripts/utilities_story.json", folder);
  ASSERT_EQ(results.size(), 22u);
  for (const json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();
  auto result = [&](std::size_t step) { return results[step - 1]["result"]; };

  EXPECT_EQ(result(2), "True");
  EXPECT_EQ(result(3), "Wrong card type;Wrong checksum;Invalid expiry date");
  EXPECT_EQ(result(5), "BDDDD999A9A7D079C59C");
  EXPECT_EQ(result(6), "Order 1001");
  EXPECT_EQ(result(8), "Äª¨ä¹í");
  // The deciphered password is that of step 11's connection string: the output shows it nowhere.
  EXPECT_EQ(result(9), "****");
  EXPECT_EQ(result(11), "Driver=SQL Server;server=db1;uid=members_web;pwd=****;database=members;");
  EXPECT_EQ(results[10]["args"][2], "****");
  EXPECT_EQ(result(14), "dark");
  EXPECT_EQ(result(16), "light");
  std::ifstream ini(folder / "site.ini");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ini), {}), "[Site]\n");
  EXPECT_EQ(result(18), "5.1.0.12");
  EXPECT_EQ(result(19), (folder / "widget.dll").string());
  EXPECT_EQ(result(20), std::string(ORVANE_VERSION) + ".0");
  EXPECT_TRUE(std::regex_match(result(22).get<std::string>(), std::regex("[0-9A-F]{5}[0-9]{14}")))
      << result(22);
}

}  // namespace
