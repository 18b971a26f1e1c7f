// Writers of files killed at any instruction, as a crashed or stopped server process is: the
// preferences file and a saved document are always whole, holding what they held before the
// write or all of what it wrote, and the next writer carries on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>

#include "core/file_bytes.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "orvane/iniprefs.hpp"
#include "orvane/object.hpp"
#include "reliability/child_process.hpp"
#include "utilities/ini_file.hpp"

namespace {

constexpr int kSections = 20;
constexpr int kKeys = 10;

// How many times each writer is killed: ORVANE_FAULT_ROUNDS, 30 unless set.
int rounds() {
  const char* text = std::getenv("ORVANE_FAULT_ROUNDS");
  return text == nullptr || *text == '\0' ? 30 : std::atoi(text);
}

// A kill at a random moment of the writer's loop: within its first 30 ms, by when it has written
// many times or is still starting.
template <class Writer>
void killAtRandom(std::mt19937& random, Writer writer) {
  const pid_t child = orvane::test::startChild(writer);
  usleep(static_cast<useconds_t>(random() % 30000));
  orvane::test::killChild(child);
}

// Files a killed writer left behind in the folder besides the target: the temporary copies it
// had not yet renamed.
int leftOver(const std::filesystem::path& folder, const std::string& target) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != target) ++count;
  }
  return count;
}

std::string section(int i) { return "Section" + std::to_string(i % kSections); }
std::string key(int i) { return "Key" + std::to_string(i % kKeys); }

TEST(KilledWriters, AnIniFileIsAlwaysTheOldOneOrTheNewOne) {
  const orvane::test::TempFolder folder;
  std::string file = folder.file("prefs.ini");
  orvane::InIPrefs prefs;
  for (int i = 0; i < kSections * kKeys; ++i) {
    std::string s = section(i / kKeys), k = key(i), value = "initial";
    prefs.ProfileSaveItem(s, k, value, file);
  }
  // Each save rewrites the whole file with one entry changed; a torn file lacks entries or ends
  // inside a value.
  const std::regex written("initial|v[0-9]+-[0-9]+-x{200}-end");
  std::mt19937 random(20241);
  const int kills = rounds();
  for (int round = 0; round < kills; ++round) {
    killAtRandom(random, [&] {
      orvane::InIPrefs writer;
      for (int i = 0;; ++i) {
        std::string s = section(i * 7), k = key(i * 3),
                    value = "v" + std::to_string(round) + "-" + std::to_string(i) + "-" +
                            std::string(200, 'x') + "-end";
        writer.ProfileSaveItem(s, k, value, file);
      }
    });
    const std::optional<std::string> bytes = orvane::core::readFileBytes(file);
    ASSERT_TRUE(bytes) << "the file is gone after kill " << round;
    const orvane::utilities::IniDocument document(*bytes);
    for (int s = 0; s < kSections; ++s) {
      for (int k = 0; k < kKeys; ++k) {
        const auto value = document.value(section(s), key(k));
        ASSERT_TRUE(value && std::regex_match(*value, written))
            << "kill " << round << ": " << section(s) << "/" << key(k) << " is "
            << value.value_or("missing");
      }
    }
  }
  // The lock of a killed writer went with it.
  std::string s = "After", k = "Kills", value = std::to_string(kills), fallback;
  prefs.ProfileSaveItem(s, k, value, file);
  EXPECT_EQ(prefs.ProfileGetItem(s, k, fallback, file), value);
  std::printf("figures: INI writer killed %d times, %d temporary files left behind\n", kills,
              leftOver(folder.path(), "prefs.ini"));
}

TEST(KilledWriters, ASavedDocumentIsAlwaysTheOldOneOrTheNewOne) {
  const orvane::test::TempFolder folder;
  const std::string saved = folder.file("statement.docx");
  const auto save = [&](const std::string& name) {
    return orvane::test::saveSampleWith(saved, "memberName", name);
  };
  ASSERT_TRUE(save("generation initial"));
  const std::regex written("generation (initial|[0-9]+-[0-9]+ complete)");
  std::mt19937 random(20242);
  const int kills = rounds();
  for (int round = 0; round < kills; ++round) {
    killAtRandom(random, [&] {
      for (int i = 0;; ++i) {
        save("generation " + std::to_string(round) + "-" + std::to_string(i) + " complete");
      }
    });
    const orvane::test::SavedDocument document(saved);
    const std::string name = document.bookmarkText("memberName");
    ASSERT_TRUE(std::regex_match(name, written)) << "kill " << round << ": " << name;
  }
  EXPECT_TRUE(save("after the kills"));
  EXPECT_EQ(orvane::test::SavedDocument(saved).bookmarkText("memberName"), "after the kills");
  std::printf("figures: document save killed %d times, %d temporary files left behind\n", kills,
              leftOver(folder.path(), "statement.docx"));
}

}  // namespace
