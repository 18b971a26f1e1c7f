/*
 * Checks reading, writing and deleting entries of INI files through the preferences class, working
 * on real files in a folder of the test's own. Most tests either write raw bytes and read entries
 * back, or save entries and compare the raw bytes. Names are matched without regard to case, lines
 * that a change doesn't concern keep their bytes, and unusable files count as having no entries.
 * Only entries that would not read back as saved raise an error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fixtures/failure.hpp"
#include "fixtures/scoped_setting.hpp"
#include "orvane/error.hpp"
#include "orvane/iniprefs.hpp"

namespace {

using orvane::test::failureOf;
using orvane::test::ScopedSetting;

class IniPrefs : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override {
    // Deleting files needs write and search rights on their folder, so the owner's rights are set
    // before the folder is removed.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }

  std::string file(const std::string& name = "prefs.ini") const { return (folder / name).string(); }

  void write(const std::string& bytes, const std::string& name = "prefs.ini") const {
    // Binary mode, here and in contents(), keeps line ends and code page bytes exactly as given,
    // which the comparisons depend on.
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  std::string contents(const std::string& name = "prefs.ini") const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string get(std::string section, std::string key, std::string fallback, std::string path) {
    return prefs.ProfileGetItem(section, key, fallback, path);
  }
  std::string get(std::string section, std::string key, std::string fallback = "default") {
    return get(std::move(section), std::move(key), std::move(fallback), file());
  }
  void save(std::string section, std::string key, std::string value, std::string path) {
    prefs.ProfileSaveItem(section, key, value, path);
  }
  void save(std::string section, std::string key, std::string value) {
    save(std::move(section), std::move(key), std::move(value), file());
  }
  void erase(std::string section, std::string key) {
    std::string path = file();
    prefs.ProfileDeleteItem(section, key, path);
  }
  void eraseSection(std::string section) {
    std::string path = file();
    prefs.ProfileDeleteSection(section, path);
  }

  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("orvane_ini_" + std::to_string(::getpid()));
  orvane::InIPrefs prefs;
};

TEST_F(IniPrefs, ReadsEntriesOfAHandWrittenFile) {
  // Blanks around names and values are dropped, so "[ Paths ]" is found as "paths". A line is
  // split at its first equals sign, which leaves "/srv/site=main" whole. An entry that is present
  // but empty gives an empty text, not the fallback.
  write(
      "; site preferences\r\n"
      "[Mail]\r\n"
      "Server = smtp.example.org \r\n"
      "Empty=\r\n"
      "Sender=office@example.org\r\n"
      "\r\n"
      "[ Paths ]\r\n"
      "Root=/srv/site=main\r\n"
      "[mail]\r\n"
      "Later=never seen\r\n");
  const struct {
    const char* section;
    const char* key;
    const char* fallback;
    const char* value;
  } cases[] = {
      {"Mail", "Server", "default", "smtp.example.org"},
      {"MAIL", "server", "default", "smtp.example.org"},
      {"Mail", "Empty", "default", ""},
      {"Mail", "Missing", "default", "default"},
      {"Mail", "Missing", "", ""},
      {"Nowhere", "Server", "default", "default"},
      {"paths", "ROOT", "default", "/srv/site=main"},
      // The first section of a name is the one read.
      {"Mail", "Later", "default", "default"},
      {"Mail", "; site preferences", "default", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get(c.section, c.key, c.fallback), c.value) << c.section << "/" << c.key;
  }
}

TEST_F(IniPrefs, WritesReplaceAndDeleteEntries) {
  save("Mail", "Server", "smtp.example.org");
  save("Mail", "Port", "25");
  save("Paths", "Root", "/srv");
  save("mail", "PORT", "587");
  // A replaced entry keeps its place but takes the new spelling of its key, PORT, while the
  // section header keeps the spelling it was first written with.
  EXPECT_EQ(contents(), "[Mail]\nServer=smtp.example.org\nPORT=587\n[Paths]\nRoot=/srv\n");
  EXPECT_EQ(get("Mail", "Port"), "587");

  erase("MAIL", "server");
  EXPECT_EQ(get("Mail", "Server"), "default");
  EXPECT_EQ(get("Mail", "Port"), "587");
  eraseSection("mail");
  EXPECT_EQ(get("Mail", "Port"), "default");
  EXPECT_EQ(get("Paths", "Root"), "/srv");
  EXPECT_EQ(contents(), "[Paths]\nRoot=/srv\n");
}

// A new entry goes after the last entry of its section, ahead of the blank line, and uses the
// file's CRLF line ends. Replacing the unended last line leaves it unended; adding section C then
// has to end that line first, or the header would run on from "y=4".
TEST_F(IniPrefs, KeepsTheLinesItDoesNotChange) {
  write("; comment\r\n[A]\r\nx = 1\r\n\r\n[B]\r\ny=2");
  save("A", "z", "3");
  save("B", "y", "4");
  EXPECT_EQ(contents(), "; comment\r\n[A]\r\nx = 1\r\nz=3\r\n\r\n[B]\r\ny=4");
  save("C", "w", "5");
  EXPECT_EQ(contents(), "; comment\r\n[A]\r\nx = 1\r\nz=3\r\n\r\n[B]\r\ny=4\r\n[C]\r\nw=5\r\n");
}

// The limit applies on reading and covers the fallback as well as stored values. In the second
// half each "é" takes two bytes of the returned UTF-8, so 2047 characters are 4094 bytes.
TEST_F(IniPrefs, LongValuesAreCutAt2047Characters) {
  const std::string value(3000, 'v');
  save("S", "long", value);
  EXPECT_EQ(get("S", "long"), value.substr(0, 2047));
  EXPECT_EQ(get("S", "missing", value), value.substr(0, 2047));
  // Characters, not UTF-8 bytes: each "é" is one byte of the file.
  std::string accented;
  for (int i = 0; i < 2100; ++i) accented += "é";
  save("S", "accented", accented);
  EXPECT_EQ(get("S", "accented"), accented.substr(0, std::size_t{2047} * 2));
}

// The file holds one byte per character, such as E9 for "é" and 80 for the euro sign. Ignoring
// case also works for accented letters. A character the code page lacks is stored as a question
// mark, so the original is lost.
TEST_F(IniPrefs, TextsAreKeptInTheServersCodePage) {
  save("Région", "Clé", "Zürich €");
  EXPECT_EQ(contents(), "[R\xE9gion]\nCl\xE9=Z\xFCrich \x80\n");
  EXPECT_EQ(get("RÉGION", "CLÉ"), "Zürich €");
  save("S", "k", "Ω");
  EXPECT_EQ(get("S", "k"), "?");
}

// A name without a folder is looked up in the folder that ORVANE_INI_DIR gives, for writing and
// reading alike.
TEST_F(IniPrefs, ABareFileNameGoesToTheIniFolder) {
  const ScopedSetting folderSetting("ORVANE_INI_DIR", folder.string());
  save("S", "k", "v", "bare.ini");
  EXPECT_EQ(contents("bare.ini"), "[S]\nk=v\n");
  EXPECT_EQ(get("S", "k", "default", "bare.ini"), "v");
}

TEST_F(IniPrefs, FilesThatCannotBeUsedReadAsTheDefault) {
  std::filesystem::create_directories(folder / "a folder");
  write("[S]\nk=v\n", "locked.ini");
  ::chmod(file("locked.ini").c_str(), 0);
  // Root can read a file whatever its permission bits say, so the check of the locked file would
  // fail there and is skipped.
  const bool rootReadsAnything = ::geteuid() == 0;
  const struct {
    std::string path;
  } cases[] = {{file("missing.ini")}, {file("a folder")}, {""}, {file("no folder/x.ini")}};
  for (const auto& c : cases) {
    EXPECT_EQ(get("S", "k", "default", c.path), "default") << c.path;
    save("S", "k", "v", c.path);  // not reported
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
  // Saving doesn't create folders on the way to the file.
  EXPECT_FALSE(std::filesystem::exists(folder / "no folder"));
  if (!rootReadsAnything) {
    EXPECT_EQ(get("S", "k", "default", file("locked.ini")), "default");
  }

  // Deleting from a file that doesn't exist is not an error, and it doesn't create the file
  // either.
  std::string section = "S";
  std::string key = "k";
  std::string missing = file("never.ini");
  prefs.ProfileDeleteItem(section, key, missing);
  prefs.ProfileDeleteSection(section, missing);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Each of these would change the meaning of the lines written. A line break splits the entry, a
// "]" ends the section name early, an "=" moves the split between key and value, and a key that
// starts with "[", even after blanks, would be read as a section header.
TEST_F(IniPrefs, EntriesThatWouldNotReadBackFail) {
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "two\nlines"}, {"S", "k", "carriage\rreturn"},
      {"S\n[T]", "k", "v"},     {"S", "k\nx", "v"},
      {"S]", "k", "v"},         {"S", "a=b", "v"},
      {"S", "[T]", "v"},        {"S", "  [T]", "v"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { save(c.section, c.key, c.value); }).number,
              orvane::err::InvalidProcedureCall)
        << c.section << "/" << c.key << "=" << c.value;
  }
  // The texts are checked before anything is written, so a refused entry doesn't leave even an
  // empty file behind.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// The mode 0640 must survive a save, even if the save puts a new file in place of the old one.
TEST_F(IniPrefs, AReplacedFileKeepsItsPermissions) {
  write("[S]\nk=v\n");
  ::chmod(file().c_str(), 0640);
  save("S", "k", "w");
  EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file is left beside it
}

// Both threads add 150 keys to one section, and each save changes a file that the other is
// changing too. If two saves overlapped, the later one could write back contents read before the
// other's entry was added, and that entry would vanish.
TEST_F(IniPrefs, ConcurrentWritersKeepEachOthersEntries) {
  constexpr int kEntries = 150;
  auto writer = [this](const std::string& prefix) {
    // Each thread has its own object, so a lock held inside one object would not be enough to
    // pass.
    orvane::InIPrefs own;
    for (int i = 0; i < kEntries; ++i) {
      std::string section = "Shared";
      std::string key = prefix + std::to_string(i);
      std::string value = std::to_string(i);
      std::string path = file();
      own.ProfileSaveItem(section, key, value, path);
    }
  };
  std::thread first(writer, "a");
  std::thread second(writer, "b");
  first.join();
  second.join();
  for (int i = 0; i < kEntries; ++i) {
    for (const char* prefix : {"a", "b"}) {
      EXPECT_EQ(get("Shared", prefix + std::to_string(i)), std::to_string(i)) << prefix << i;
    }
  }
}

}  // namespace
