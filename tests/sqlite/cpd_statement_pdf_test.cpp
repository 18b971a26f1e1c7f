// The saved statement opens in a word processor: LibreOffice converts the sample member's
// statement, and a document whose bookmarks hold markup, control characters and a long text, to
// PDF, and the text of each PDF is what the documents hold. Both go through one conversion run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/schema_loader.hpp"
#include "fixtures/script_program.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "orvane/worddoc.hpp"

namespace {

namespace fs = std::filesystem;

// What a command prints; the test fails when it does not end with status 0.
std::string output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command << "\n" << out;
  return out;
}

class StatementInAWordProcessor : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder.file(name); }

  orvane::test::TempFolder folder;
};

TEST_F(StatementInAWordProcessor, LibreOfficeReadsTheSavedDocuments) {
  const std::string database = "sqlite:" + path("sample.db");
  orvane::db::initDatabase(database, true);
  orvane::test::writeStatementScript(path("script.json"), database, path("statement.docx"));
  const nlohmann::json results =
      orvane::test::runScriptProgram(path("script.json"), ORVANE_SOURCE_DIR);
  ASSERT_EQ(results.size(), 7u);
  ASSERT_EQ(results[4]["result"], true) << results[6].dump();

  orvane::WordDoc doc;
  std::string templateName = orvane::test::sampleTemplate();
  ASSERT_TRUE(doc.SetOptions(templateName));
  std::string name = "memberName";
  std::string markup = "<w:b/>&amp; ]]> \x01\x02 \"O'Neil\"";
  doc.AddBookmarkField(name, markup);
  name = "Address";
  std::string longText;
  while (longText.size() < 20000) longText += "lorem ipsum dolor ";
  longText += "the end";
  doc.AddBookmarkField(name, longText);
  std::string saveName = path("hostile.docx");
  orvane::Optional<std::uint8_t> readOnly(3);
  ASSERT_TRUE(doc.ClearOptions(saveName, readOnly));

  // A profile of its own, so that the conversion neither uses nor disturbs anyone's LibreOffice.
  output("cd '" + folder.path().string() +
         "' && timeout 180 soffice -env:UserInstallation=file://" + path("profile") +
         " --headless --norestore --convert-to pdf --outdir '" + folder.path().string() +
         "' statement.docx hostile.docx 2>&1");
  ASSERT_TRUE(fs::exists(path("statement.pdf")))
      << "install-deps installs libreoffice-writer-nogui";
  ASSERT_TRUE(fs::exists(path("hostile.pdf")));

  const std::string statement = output("pdftotext '" + path("statement.pdf") + "' -");
  for (const char* text :
       {"Continuing Professional Development statement", "Ms F McAllister",
        "Flat 11, Carlton Court", "60 Woodhouse Lane", "LS2 9JT",
        "Surveyors CPD scheme 2024 to 2026", "01 Jan 2024", "31 Dec 2026",
        "Period Name:", "Year 2024", "Year 2025", "Year 2026", "Grade:", "Commended",
        "Satisfactory", "Description", "Site safety refresher", "12 Jan 2026", "02 Feb 2026"}) {
    EXPECT_NE(statement.find(text), std::string::npos) << text << " is missing from\n" << statement;
  }
  const std::string hostile = output("pdftotext '" + path("hostile.pdf") + "' -");
  EXPECT_NE(hostile.find("<w:b/>&amp; ]]>"), std::string::npos) << hostile.substr(0, 2000);
  EXPECT_NE(hostile.find("\"O'Neil\""), std::string::npos) << hostile.substr(0, 2000);
  EXPECT_NE(hostile.find("the end"), std::string::npos);
}

}  // namespace
