// Hostile texts in what the library writes outside the database: INI preferences, document
// bookmarks and assembled connection strings. Each reads back as its format can hold it, never
// adding an entry, markup or attribute of its own; malformed text or a NUL is refused first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/file_bytes.hpp"
#include "db/backends/odbc/connection_string.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "orvane/error.hpp"
#include "orvane/iniprefs.hpp"
#include "orvane/oledb.hpp"
#include "reliability/hostile_texts.hpp"
#include "text/code_page.hpp"
#include "utilities/ini_file.hpp"

namespace {

using orvane::test::HostileText;
using orvane::test::hostileTexts;
using orvane::test::sameText;

// What an INI file can hold of a text: its characters in the server's code page ("?" for one it
// lacks), the first 2,047 of them read back.
std::string keptInIni(const std::string& text) {
  std::string bytes = orvane::text::toCodePage(text);
  if (bytes.size() > 2047) bytes.resize(2047);
  return orvane::text::fromCodePage(bytes);
}

TEST(HostileFiles, AnIniEntryHoldsAnyTextAsItsFileCanAndNothingMore) {
  const orvane::test::TempFolder folder;
  std::string file = folder.file("hostile.ini");
  orvane::InIPrefs prefs;
  long tried = 0;
  for (const HostileText& hostile : hostileTexts()) {
    for (const char* where : {"section", "key", "value"}) {
      SCOPED_TRACE(std::string(where) + " = " + hostile.name);
      ++tried;
      std::string section = "Hostile", key = "Entry", value = "value", fallback = "absent";
      std::string& chosen = where[0] == 's' ? section : where[0] == 'k' ? key : value;
      chosen = hostile.text;
      const auto before = orvane::core::readFileBytes(file);
      try {
        prefs.ProfileSaveItem(section, key, value, file);
      } catch (const orvane::Error& e) {
        EXPECT_TRUE(hostile.refused) << e.description;
        EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall);
        EXPECT_EQ(orvane::core::readFileBytes(file), before) << "a refused entry wrote";
        continue;
      }
      ASSERT_FALSE(hostile.refused) << "accepted";
      EXPECT_TRUE(sameText(prefs.ProfileGetItem(section, key, fallback, file), keptInIni(value)));
      // The entry is one line of one section: removing it leaves the file as it was.
      prefs.ProfileDeleteItem(section, key, file);
      EXPECT_EQ(prefs.ProfileGetItem(section, key, fallback, file), "absent");
      prefs.ProfileDeleteSection(section, file);
      const auto left = orvane::core::readFileBytes(file);
      EXPECT_EQ(left.value_or(""), before.value_or("")) << "the entry left lines behind";
    }
  }
  std::printf("figures: hostile input: %ld INI entries\n", tried);
}

// Every text but a refused one becomes the bookmark's text, never markup of its own.
TEST(HostileFiles, ABookmarkHoldsAnyTextAsTextAndNoMarkup) {
  const orvane::test::TempFolder folder;
  std::vector<HostileText> texts = hostileTexts();
  texts.push_back({"markup", "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold]]>&amp;"});
  const std::string saved = folder.file("statement.docx");
  const auto fill = [&](const std::string& text) {
    std::remove(saved.c_str());
    return orvane::test::saveSampleWith(saved, "memberName", text);
  };
  ASSERT_TRUE(fill("plain"));
  const std::size_t templateBold =
      orvane::test::SavedDocument(saved).body().select_nodes(".//w:b").size();
  long tried = 0;
  for (const HostileText& hostile : texts) {
    SCOPED_TRACE(hostile.name);
    ++tried;
    try {
      ASSERT_TRUE(fill(hostile.text));
    } catch (const orvane::Error& e) {
      EXPECT_TRUE(hostile.refused) << e.description;
      EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall);
      continue;
    }
    ASSERT_FALSE(hostile.refused) << "accepted";
    const orvane::test::SavedDocument result(saved);
    EXPECT_TRUE(sameText(result.bookmarkText("memberName"), hostile.text));
    EXPECT_EQ(result.body().select_nodes(".//w:b").size(), templateBold) << "the text added markup";
  }
  std::printf("figures: hostile input: %ld document bookmarks\n", tried);
}

// Whatever a page passes for the server, user, password and database, the assembled string holds
// those four attributes after the driver, each with the value given.
TEST(HostileFiles, AnAssembledConnectionStringGetsNoAttributeFromItsValues) {
  std::vector<HostileText> texts = hostileTexts();
  for (const char* attributeMaker :
       {"x;Trusted_Connection=yes", "{x};DATABASE=master", "x}};UID=sa", " x ", "{", "}", "x;;",
        "=;=", "x\";PWD=\"y", "x';PWD='y"}) {
    texts.push_back({attributeMaker, attributeMaker});
  }
  orvane::OleDB assembler;
  long tried = 0;
  for (const HostileText& hostile : texts) {
    for (int field = 0; field < 4; ++field) {
      SCOPED_TRACE(std::to_string(field) + " = " + hostile.name);
      ++tried;
      std::string values[4] = {"db1", "web", "secret", "members"};
      values[field] = hostile.text;
      bool encrypted = false;
      std::string assembled;
      try {
        assembled = assembler.fAssembleString(values[0], values[1], values[2], values[3], encrypted)
                        .toString();
      } catch (const orvane::Error& e) {
        EXPECT_TRUE(hostile.refused) << e.description;
        continue;
      }
      ASSERT_FALSE(hostile.refused) << "accepted";
      const auto attributes = orvane::db::odbc::parseAttributes(assembled);
      ASSERT_EQ(attributes.size(), 5u) << assembled.substr(0, 200);
      const char* keys[] = {"Driver", "server", "uid", "pwd", "database"};
      for (int i = 0; i < 5; ++i) EXPECT_EQ(attributes[i].key, keys[i]);
      EXPECT_EQ(attributes[0].value, "SQL Server");
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sameText(attributes[i + 1].value, values[i])) << keys[i + 1];
      }
    }
  }
  std::printf("figures: hostile input: %ld assembled connection strings\n", tried);
}

}  // namespace
