// The document engine opens whatever template a site keeps. The input is a whole .docx or .dotx
// file when it starts as a zip archive does, else the XML of the sample template's document part.
// Any template either fails to open with the library's error or can be filled, written into and
// saved, and the saved document opens again with its bookmarks.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "documents/docx/document.hpp"
#include "documents/docx/package.hpp"
#include "documents/docx/selection.hpp"
#include "documents/docx/table.hpp"
#include "fuzz/fuzz_input.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::fuzz::require;
namespace docx = orvane::docx;

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string name =
        (std::filesystem::temp_directory_path() / "orvane-docx-fuzz-XXXXXX").string();
    require(mkdtemp(name.data()) != nullptr, "a scratch folder is made");
    return std::filesystem::path(name);
  }();
  return folder;
}

// The input as a template file in the scratch folder.
std::string templateFile(std::string_view input) {
  const std::string path = (scratchFolder() / "template.dotx").string();
  if (input.starts_with("PK\x03\x04")) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    return path;
  }
  static const docx::Package sample =
      docx::Package::read(ORVANE_SOURCE_DIR "/schema/sample/cpd_template.dotx", "the sample");
  docx::Package package = sample;
  package.put("word/document.xml", std::string(input));
  package.write(path);
  return path;
}

constexpr std::string_view kBookmarks[] = {"memberName", "Address", "CPDStatement"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = templateFile(orvane::fuzz::bytesOf(data, size));
  const std::string saved = (scratchFolder() / "saved.docx").string();
  std::unique_ptr<docx::Document> document;
  try {
    document = docx::Document::open(path);
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::InvalidProcedureCall,
            "a template that cannot open fails with 5");
    return 0;
  }
  bool filled[std::size(kBookmarks)] = {};
  try {
    for (std::size_t i = 0; i < std::size(kBookmarks); ++i) {
      if (!document->hasBookmark(kBookmarks[i])) continue;
      filled[i] = document->fillBookmark(kBookmarks[i], "Ann <O'Neil> & \"Co\"\nline two");
    }
    if (document->hasBookmark("CPDStatement")) {
      document->selectBookmark("CPDStatement");
      docx::Selection& selection = document->selection();
      selection.typeParagraph();
      selection.insertAfter("Unit\tValue\nFirst\t1\nSecond\t2");
      docx::Table table = selection.convertToTable("\t");
      table.autoFormat(16);
      table.setBold(1, 1);
      table.autoFitContents();
      selection.moveDown();
      selection.endOfLine();
    }
    document->protect(3);
    document->saveAs(saved);
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::InvalidProcedureCall, "the engine fails only with 5");
    return 0;
  }
  std::unique_ptr<docx::Document> reopened = docx::Document::open(saved);
  for (std::size_t i = 0; i < std::size(kBookmarks); ++i) {
    if (filled[i]) require(reopened->hasBookmark(kBookmarks[i]), "a filled bookmark is kept");
  }
  return 0;
}
