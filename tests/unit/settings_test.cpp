/*
 * Checks how a setting is found: the environment comes first, then a file of key=value lines, then
 * the caller's fallback. The SettingsFile tests write a temporary file, load it as a Source and
 * query it, and expect Error 5 for a bad number or an unreadable file. The last test uses the
 * process-wide functions instead.
 */
#include "settings/settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvane/error.hpp"

namespace {

using orvane::Error;
using orvane::settings::Source;

class SettingsFile : public ::testing::Test {
 protected:
  // A variable left set would win over the file in a later test of the same process. Removing a
  // file that was never written is no error.
  void TearDown() override {
    std::filesystem::remove(path_);
    for (const char* name : {"ORVANE_TEST_A", "ORVANE_TEST_B", "ORVANE_TEST_N"}) unsetenv(name);
  }

  Source write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Source reads it. Binary mode keeps \r\n as written.
    std::ofstream(path_, std::ios::binary) << text;
    return Source(path_.string());
  }

  // The process id keeps test processes running at the same time off each other's file.
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("orvane_settings_" + std::to_string(getpid()) + ".conf");
};

TEST_F(SettingsFile, ReadsKeyValueLines) {
  const Source source = write(
      "# a comment line\n"
      "\n"
      "  ORVANE_TEST_A  =  spaced value  \r\n"
      "   # an indented comment\n"
      "ORVANE_TEST_B=x=y\n"
      "not a setting\n"
      "#ORVANE_TEST_C=commented out\n"
      "ORVANE_TEST_D=first\n"
      "ORVANE_TEST_D=second\n"
      "ORVANE_TEST_E=");
  // Lines split at the first equals sign, blanks and the \r are trimmed, and the later of two
  // equal keys wins. A key with nothing after it gives "", not the fallback.
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"ORVANE_TEST_A", "spaced value"}, {"ORVANE_TEST_B", "x=y"}, {"ORVANE_TEST_C", "fallback"},
      {"ORVANE_TEST_D", "second"},       {"ORVANE_TEST_E", ""},    {"not a setting", "fallback"},
  };
  for (const auto& c : cases) EXPECT_EQ(source.get(c.name, "fallback"), c.value) << c.name;
}

TEST_F(SettingsFile, EnvironmentWinsOverFile) {
  const Source source = write("ORVANE_TEST_A=from file\nORVANE_TEST_B=from file\n");
  setenv("ORVANE_TEST_A", "from environment", 1);
  // A variable that is set but empty still counts as set and hides the file's value.
  setenv("ORVANE_TEST_B", "", 1);
  EXPECT_EQ(source.get("ORVANE_TEST_A", "fallback"), "from environment");
  EXPECT_EQ(source.get("ORVANE_TEST_B", "fallback"), "");
}

TEST_F(SettingsFile, ReadsNumbers) {
  const Source source = write("ORVANE_TEST_A= 12 \nORVANE_TEST_B=4x\n");
  EXPECT_EQ(source.getNumber("ORVANE_TEST_A", 4), 12);
  EXPECT_EQ(source.getNumber("ORVANE_TEST_N", 4), 4);
  setenv("ORVANE_TEST_N", "-3", 1);
  EXPECT_EQ(source.getNumber("ORVANE_TEST_N", 4), -3);
  try {
    // The whole text must be a number: 4x is refused, not read as 4.
    source.getNumber("ORVANE_TEST_B", 4);
    FAIL() << "a text that is no number was read as one";
  } catch (const Error& e) {
    EXPECT_EQ(e.number, 5);
    EXPECT_NE(e.description.find("ORVANE_TEST_B"), std::string::npos);
    EXPECT_EQ(e.description.find("4x"), std::string::npos) << "the value must not be echoed";
  }
}

TEST_F(SettingsFile, UnreadableFileFails) {
  try {
    [[maybe_unused]] const Source unreadable(path_.string() + ".missing");
    FAIL() << "a missing settings file was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(Settings, ProcessSettingsReadTheEnvironment) {
  setenv("ORVANE_TEST_A", "value", 1);
  EXPECT_EQ(orvane::settings::get("ORVANE_TEST_A", "fallback"), "value");
  unsetenv("ORVANE_TEST_A");
  // The variable's removal shows at once, so the value read before is not kept.
  EXPECT_EQ(orvane::settings::get("ORVANE_TEST_A", "fallback"), "fallback");
  EXPECT_EQ(orvane::settings::getNumber("ORVANE_TEST_A", 4), 4);
}

}  // namespace
