// The document engine: opening templates, bookmarks, the insertion point and tables made from
// text, table formats, protection and saving, checked on the XML of the saved files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "documents/docx/document.hpp"
#include "documents/docx/package.hpp"
#include "documents/docx/selection.hpp"
#include "documents/docx/table.hpp"
#include "documents/docx/xml.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"

namespace {

namespace docx = orvane::docx;
namespace fs = std::filesystem;
using orvane::test::failureOf;
using orvane::test::SavedDocument;
using Blocks = std::vector<std::string>;

// The text goes into the XML as it is, so callers must pass none that needs escaping. The preserve
// attribute keeps spaces at either end.
std::string p(const std::string& text) {
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The bookmark is empty: its end follows its start directly. The id is what pairs the two markers,
// so a second bookmark in the same body would need another id.
std::string bookmarkParagraph(const std::string& name, int id = 1) {
  const std::string n = std::to_string(id);
  return "<w:p><w:bookmarkStart w:id=\"" + n + "\" w:name=\"" + name +
         "\"/><w:bookmarkEnd w:id=\"" + n + "\"/></w:p>";
}

// Googletest builds a new fixture for each test, so each one gets its own folder. Within a test,
// open() and saved() reuse the same two file names, and a later call overwrites the earlier file.
class DocxEngine : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder.file(name); }

  std::unique_ptr<docx::Document> open(const std::string& body) {
    orvane::test::writeTemplate(path("template.dotx"), body);
    return docx::Document::open(path("template.dotx"));
  }

  // May be called several times on one document, which is how tests compare its state before and
  // after a further change.
  SavedDocument saved(docx::Document& document) {
    document.saveAs(path("saved.docx"));
    return SavedDocument(path("saved.docx"));
  }

  // Every bookmark start has its end, and each name appears once.
  static void expectPairedBookmarks(const SavedDocument& document) {
    std::vector<std::string> starts, ends;
    for (pugi::xpath_node n : document.body().select_nodes(".//w:bookmarkStart")) {
      starts.emplace_back(n.node().attribute("w:id").value());
    }
    for (pugi::xpath_node n : document.body().select_nodes(".//w:bookmarkEnd")) {
      ends.emplace_back(n.node().attribute("w:id").value());
    }
    // Nested or overlapping bookmarks can end in another order than they start, such as starts 1,
    // 2 and ends 2, 1, so both lists are sorted before comparing. Duplicates stay in the lists, so
    // a start copied without its end shows up.
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(starts, ends);
  }

  orvane::test::TempFolder folder;
};

// Each case spoils one thing about a file and expects error 5 with a description holding both the
// reason and the path, so a user can tell which file to mend and why.
TEST_F(DocxEngine, FilesThatAreNoTemplateFailWithTheirReason) {
  const auto writeFile = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  };
  // Builds a package with just the parts given, so a case can leave out or replace any one of
  // them.
  const auto writePackage = [&](const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& parts) {
    docx::Package package;
    for (const auto& [part, bytes] : parts) package.put(part, bytes);
    package.write(path(name));
    return path(name);
  };
  const std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  const auto rootRels = [](const std::string& target) {
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/officeDocument\" Target=\"" +
           target + "\"/></Relationships>";
  };
  // A valid empty document, so the macro case can be refused only for the content type it
  // declares.
  const std::string body =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body/></w:document>";
  struct Case {
    std::string what;
    std::string file;
    std::string reason;
  };
  // The files are written while this array is being built, so all of them exist before the first
  // is opened. The spreadsheet case has a sound relationship to a part that exists; it is refused
  // because that part is no word-processing document.
  const Case cases[] = {
      {"missing", path("missing.dotx"), "does not exist"},
      {"a folder", folder.path().string(), "is a folder"},
      {"text", writeFile("text.dotx", "Dear member,\r\n"), "is not a .docx or .dotx file"},
      {"a zip of something else", writePackage("other.zip", {{"notes.txt", "hello"}}),
       "holds no word-processing document part"},
      {"a document part that is missing",
       writePackage("nopart.dotx", {{"[Content_Types].xml", types},
                                    {"_rels/.rels", rootRels("word/document.xml")}}),
       "holds no word-processing document part"},
      {"a spreadsheet",
       writePackage("book.xlsx", {{"[Content_Types].xml", types},
                                  {"_rels/.rels", rootRels("xl/workbook.xml")},
                                  {"xl/workbook.xml", "<workbook/>"}}),
       "holds no word-processing document part"},
      {"damaged XML",
       writePackage("damaged.dotx", {{"[Content_Types].xml", types},
                                     {"_rels/.rels", rootRels("word/document.xml")},
                                     {"word/document.xml", "<w:document><w:body>"}}),
       "is damaged: the part word/document.xml is not well-formed XML"},
      {"macros",
       writePackage(
           "macro.dotm",
           {{"[Content_Types].xml",
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.ms-word.template.macroEnabledTemplate.main+xml\"/></Types>"},
            {"_rels/.rels", rootRels("word/document.xml")},
            {"word/document.xml", body}}),
       "holds macros"},
  };
  for (const Case& c : cases) {
    const orvane::Error e = failureOf([&] { docx::Document::open(c.file); });
    EXPECT_EQ(e.number, 5) << c.what;
    EXPECT_NE(e.description.find(c.reason), std::string::npos) << c.what << ": " << e.description;
    EXPECT_NE(e.description.find(c.file), std::string::npos) << c.what << ": " << e.description;
  }
}

// Only the main part's content type has to change from template to document. Styles and settings
// must come out byte for byte as they went in, since nothing here altered them.
TEST_F(DocxEngine, ATemplateSavesAsADocumentAndKeepsItsOtherParts) {
  auto document = docx::Document::open(orvane::test::sampleTemplate());
  const SavedDocument result = saved(*document);
  const std::string types = result.part("[Content_Types].xml");
  EXPECT_NE(types.find("wordprocessingml.document.main+xml"), std::string::npos);
  EXPECT_EQ(types.find("template.main"), std::string::npos);
  docx::Package original = docx::Package::read(orvane::test::sampleTemplate(), "template");
  EXPECT_EQ(result.part("word/styles.xml"), *original.find("word/styles.xml"));
  EXPECT_EQ(result.part("word/settings.xml"), *original.find("word/settings.xml"));
}

// Each case fills one bookmark and checks four things: the resulting blocks, that the bookmark now
// encloses exactly the new text, the formatting that text took, and that no marker lost its
// partner.
TEST_F(DocxEngine, FillingReplacesTheBookmarkContentAndKeepsTheBookmark) {
  const std::string start = "<w:bookmarkStart w:id=\"1\" w:name=\"who\"/>";
  const std::string end = "<w:bookmarkEnd w:id=\"1\"/>";
  const std::string boldRun = "<w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r>";
  struct Case {
    std::string what;
    std::string body;
    std::string name;
    Blocks blocks;
    bool bold;  // whether the new text took bold formatting
  };
  // In the two-paragraph case the text before the start, "A ", and the text after the end, " B",
  // survive around the value and give one paragraph, "A New B". In the whole-paragraph case the
  // table between the markers goes too, and only the paragraph after the end marker remains beside
  // the new one.
  const Case cases[] = {
      {"one run",
       "<w:p><w:r><w:t xml:space=\"preserve\">Dear </w:t></w:r>" + start +
           "<w:r><w:t>name</w:t></w:r>" + end + "<w:r><w:t>,</w:t></w:r></w:p>",
       "who",
       {"p:Dear New,"},
       false},
      {"the name in other letters",
       "<w:p>" + start + "<w:r><w:t>name</w:t></w:r>" + end + "</w:p>",
       "WHO",
       {"p:New"},
       false},
      {"several runs take the first one's formatting",
       "<w:p>" + start + boldRun + "<w:r><w:t>er</w:t></w:r>" + end + "</w:p>",
       "who",
       {"p:New"},
       true},
      {"an empty bookmark takes the formatting before it",
       "<w:p>" + boldRun + start + end + "</w:p>",
       "who",
       {"p:oldNew"},
       true},
      {"across two paragraphs, which become one",
       "<w:p><w:r><w:t xml:space=\"preserve\">A </w:t></w:r>" + start +
           "<w:r><w:t>x</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r>" + end +
           "<w:r><w:t xml:space=\"preserve\"> B</w:t></w:r></w:p>",
       "who",
       {"p:A New B"},
       false},
      {"whole paragraphs between the markers",
       start + p("x") + "<w:tbl><w:tr><w:tc>" + p("cell") + "</w:tc></w:tr></w:tbl>" + p("y") +
           end + p("after"),
       "who",
       {"p:New", "p:after"},
       false},
      {"a bookmark inside keeps both its markers",
       "<w:p>" + start + "<w:r><w:t>a</w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"inner\"/>" +
           "<w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>" + end + "</w:p>",
       "who",
       {"p:New"},
       false},
  };
  for (const Case& c : cases) {
    auto document = open(c.body);
    EXPECT_TRUE(document->fillBookmark(c.name, "New")) << c.what;
    const SavedDocument result = saved(*document);
    EXPECT_EQ(result.blocks(), c.blocks) << c.what;
    // The name is asked for as "who" even where the fill used "WHO": matching ignores case, but
    // the bookmark keeps its own spelling.
    EXPECT_EQ(result.bookmarkText("who"), "New") << c.what;
    // Finds the text element holding exactly "New" and steps up to its run. This also requires the
    // value to have a run text of its own instead of being merged into a neighbour's. Pugixml
    // gives null nodes when nothing matches, and the bold check then reads false.
    const pugi::xml_node run = result.body()
                                   .find_node([](pugi::xml_node n) {
                                     return std::string_view(n.name()) == "w:t" &&
                                            std::string_view(n.text().get()) == "New";
                                   })
                                   .parent();
    EXPECT_EQ(static_cast<bool>(run.child("w:rPr").child("w:b")), c.bold) << c.what;
    expectPairedBookmarks(result);
  }
}

// The two outcomes differ on purpose of the caller's needs: an absent bookmark returns false and
// leaves the text alone, while one that starts in a table cell and ends outside the table throws
// error 5, as there is no single place to put the text.
TEST_F(DocxEngine, AMissingBookmarkChangesNothingAndOneAcrossCellsFails) {
  auto document = open(p("text"));
  EXPECT_FALSE(document->hasBookmark("who"));
  EXPECT_FALSE(document->fillBookmark("who", "New"));
  EXPECT_EQ(saved(*document).blocks(), Blocks{"p:text"});

  auto crossing = open(
      "<w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id=\"1\" w:name=\"who\"/>"
      "<w:r><w:t>a</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:bookmarkEnd "
      "w:id=\"1\"/></w:p>");
  EXPECT_EQ(failureOf([&] { crossing->fillBookmark("who", "New"); }).number, 5);
}

// A value must never become markup, and characters XML cannot carry must not spoil the file. The
// text is read back from the saved file, so escaping and parsing are both covered.
TEST_F(DocxEngine, ValuesAreWrittenAsTextWhateverTheyHold) {
  struct Case {
    std::string what;
    std::string value;
    std::string text;  // what a reader sees
  };
  // The control character literal is split because a hex escape would take the following b or c as
  // another digit. The nul case passes its length, 3, since a plain literal would stop at the nul.
  // Byte 7F is allowed in XML and stays. In the ill-formed case C3 lacks its continuation byte and
  // FF is never valid, so each becomes one replacement character and the space between them
  // survives.
  const Case cases[] = {
      {"markup", "<w:b/>&amp;<b>x</b>", "<w:b/>&amp;<b>x</b>"},
      {"end of character data", "a]]>b", "a]]>b"},
      {"control characters",
       std::string("a\x01"
                   "b\x1F"
                   "c\x7F",
                   6),
       "abc\x7F"},
      {"a nul", std::string("a\0b", 3), "ab"},
      {"line ends and tabs", "one\r\ntwo\rthree\nfour\tfive", "one\ntwo\nthree\nfour\tfive"},
      {"ill-formed UTF-8", "caf\xC3 \xFF", "caf\xEF\xBF\xBD \xEF\xBF\xBD"},
      {"100,000 characters", std::string(100000, 'x'), std::string(100000, 'x')},
  };
  for (const Case& c : cases) {
    auto document = open(bookmarkParagraph("who"));
    ASSERT_TRUE(document->fillBookmark("who", c.value)) << c.what;
    const SavedDocument result = saved(*document);
    EXPECT_EQ(result.bookmarkText("who"), c.text) << c.what;
    // Had the first value been parsed as markup, its w:b would appear as an element here.
    EXPECT_EQ(result.body().select_nodes(".//w:b").size(), 0u) << c.what;
  }
}

// Follows the sequence a caller uses for a run of tables: type a line, move down to it, insert
// text, convert. The second conversion happens with no paragraph typed in between, so its row
// joins the first table.
TEST_F(DocxEngine, ConvertedTextBecomesTablesThatJoinWhenNothingLiesBetween) {
  auto document = open(bookmarkParagraph("here") + p("Closing text"));
  document->selectBookmark("here");
  docx::Selection& s = document->selection();
  s.typeParagraph();
  s.moveDown();
  s.endOfLine();
  s.insertAfter("Period Name:|Year 2024");
  s.convertToTable("|");
  s.moveDown();
  s.endOfLine();
  s.insertAfter("Start:|01 Jan 2024|End:|31 Dec 2024");
  // The returned table is the joined one, not just the new row: two rows, the first with 2 cells
  // and the second with 4. Rows are numbered from 1.
  const docx::Table joined = s.convertToTable("|");
  EXPECT_EQ(joined.rowCount(), 2);
  EXPECT_EQ(joined.cellCount(1), 2);
  EXPECT_EQ(joined.cellCount(2), 4);
  // A paragraph between keeps the next table apart; a closing line end adds no row and short rows
  // are padded to the longest.
  s.moveDown();
  // This paragraph is the only difference from the step that joined, and it is enough to start a
  // second table.
  s.typeParagraph();
  s.moveDown();
  s.endOfLine();
  s.insertAfter("a|b|c\r\nd\r\n");
  s.convertToTable("|");

  const SavedDocument result = saved(*document);
  EXPECT_EQ(result.blocks(), (Blocks{"p:", "table", "p:", "table", "p:", "p:Closing text"}));
  const auto tables = result.tables();
  ASSERT_EQ(tables.size(), 2u);
  // Joining does not pad: the first row keeps its two cells above a row of four. Padding applies
  // within one converted text, as the row "d" of the second table shows.
  EXPECT_EQ(tables[0].cells,
            (std::vector<std::vector<std::string>>{
                {"Period Name:", "Year 2024"}, {"Start:", "01 Jan 2024", "End:", "31 Dec 2024"}}));
  EXPECT_EQ(tables[1].cells,
            (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d", "", ""}}));
  // The short first row spans the grid of the row below it.
  pugi::xml_node firstRow = result.body().child("w:tbl").child("w:tr");
  // The grid has four columns and the first row two cells, so the first cell takes one column and
  // the last spans the remaining three.
  EXPECT_EQ(firstRow.last_child().child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(),
            3);
  expectPairedBookmarks(result);
}

// A table cannot sit inside a paragraph, so the paragraph is split at the insertion point: what
// stood on either side becomes a paragraph of its own, in the same order.
TEST_F(DocxEngine, TextAroundTheInsertionPointStaysOutsideTheTable) {
  auto document = open(
      "<w:p><w:r><w:t>before</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"here\"/>"
      "<w:bookmarkEnd w:id=\"1\"/><w:r><w:t>after</w:t></w:r></w:p>");
  document->selectBookmark("here");
  document->selection().insertAfter("x|y");
  document->selection().convertToTable("|");
  EXPECT_EQ(saved(*document).blocks(), (Blocks{"p:before", "table", "p:after"}));
}

// Moving down must not land in existing text, or the next insertion would turn that text into
// table cells.
TEST_F(DocxEngine, MovingDownEntersAnEmptyLineButNeverOneWithText) {
  struct Case {
    std::string what;
    std::string below;
    Blocks blocks;
  };
  // In each case typeParagraph adds one line under the bookmark. With an empty line below,
  // moveDown goes on into it, so the typed line stays empty above the table. With nothing or text
  // below, the insertion point stays on the typed line and the table takes its place.
  const Case cases[] = {
      {"nothing below", "", {"p:", "table", "p:"}},
      {"an empty line below", "<w:p/>", {"p:", "p:", "table", "p:"}},
      {"text below", p("Signed"), {"p:", "table", "p:", "p:Signed"}},
  };
  for (const Case& c : cases) {
    auto document = open(bookmarkParagraph("here") + c.below);
    document->selectBookmark("here");
    docx::Selection& s = document->selection();
    s.typeParagraph();
    s.moveDown();
    s.endOfLine();
    s.insertAfter("x|y");
    s.convertToTable("|");
    EXPECT_EQ(saved(*document).blocks(), c.blocks) << c.what;
  }
}

// Conversion works on text put in by insertAfter, so without any it fails with error 5. Selecting
// an unknown bookmark also throws, unlike filling one, which returns false.
TEST_F(DocxEngine, OnlyInsertedTextConvertsToATable) {
  auto document = open(bookmarkParagraph("here"));
  EXPECT_EQ(failureOf([&] { document->selection().convertToTable("|"); }).number, 5);
  EXPECT_EQ(failureOf([&] { document->selectBookmark("elsewhere"); }).number, 5);
}

TEST_F(DocxEngine, TableFormatsAddTheirStyleOnceAndSetWhatApplies) {
  auto document = open(bookmarkParagraph("here"));
  document->selectBookmark("here");
  document->selection().insertAfter("Name|Value\r\nEthics|10\r\n");
  docx::Table table = document->selection().convertToTable("|");

  // Valid numbers run from 0 to 42. Both ends are tried, and the borders checked next show that a
  // refused number leaves the table as it was.
  EXPECT_EQ(failureOf([&] { table.autoFormat(43); }).number, 5);
  EXPECT_EQ(failureOf([&] { table.autoFormat(-1); }).number, 5);
  EXPECT_TRUE(table.node().child("w:tblPr").child("w:tblBorders"))
      << "a failed format changed the table";

  docx::AutoFormatOptions options;
  options.firstColumn = false;
  // Applied twice so that the count below can show the style definition is added to the styles
  // part once, not once per call.
  table.autoFormat(16, options);
  table.autoFormat(16, options);
  // Saving leaves both the document and the table handle usable: the table is reformatted below
  // and saved again.
  SavedDocument result = saved(*document);
  EXPECT_EQ(result.tables().at(0).style, "TableGrid1");
  EXPECT_EQ(result.styles().select_nodes("w:style[@w:styleId='TableGrid1']").size(), 1u);
  pugi::xml_node properties = result.body().child("w:tbl").child("w:tblPr");
  // A freshly converted table carries borders of its own. They must go when a style is applied,
  // because direct table properties would override the style's.
  EXPECT_FALSE(properties.child("w:tblBorders"));
  // The val attribute packs the same switches as the separate attributes, so both forms have to
  // agree: first row on, first column off.
  EXPECT_STREQ(properties.child("w:tblLook").attribute("w:val").value(), "0420");
  EXPECT_STREQ(properties.child("w:tblLook").attribute("w:firstRow").value(), "1");
  EXPECT_STREQ(properties.child("w:tblLook").attribute("w:firstColumn").value(), "0");

  // Format 0 takes the style reference away again.
  table.autoFormat(0);
  EXPECT_EQ(saved(*document).tables().at(0).style, "");
}

// The set drops repeats, so 42 entries mean that no two numbers share a style id.
TEST_F(DocxEngine, EveryFormatNumberNamesAStyleOfItsOwn) {
  auto document = open(bookmarkParagraph("here"));
  std::set<std::string> ids;
  for (int format = 1; format <= 42; ++format) ids.insert(document->tableStyle(format));
  EXPECT_EQ(ids.size(), 42u);
  // Asking for a style adds its definition even though no table uses it. The total is 43 because
  // the styles part holds one table style besides the 42 requested.
  EXPECT_EQ(saved(*document).styles().select_nodes("w:style[@w:type='table']").size(), 43u);
}

// The format is looked up by the style's display name, not its id: the template calls its style
// "Table Grid 1" but gives it the id OurGrid, and that id must be returned. This lets an
// organisation's own look win over the built-in definition.
TEST_F(DocxEngine, AStyleTheTemplateHasUnderTheFormatsNameIsUsed) {
  orvane::test::writeTemplate(path("template.dotx"), bookmarkParagraph("here"));
  docx::Package package = docx::Package::read(path("template.dotx"), "template");
  // This is a copy, so the package does not see the edit until put stores it.
  std::string styles = *package.find("word/styles.xml");
  styles.insert(styles.rfind("</w:styles>"),
                "<w:style w:type=\"table\" w:styleId=\"OurGrid\"><w:name w:val=\"Table Grid 1\"/>"
                "</w:style>");
  package.put("word/styles.xml", styles);
  package.write(path("template.dotx"));
  auto document = docx::Document::open(path("template.dotx"));
  EXPECT_EQ(document->tableStyle(16), "OurGrid");
}

// One cell holds 400 characters, far more than a page is wide, so fitting to contents alone would
// overrun the text width and the columns have to be held back.
TEST_F(DocxEngine, FittedColumnsStayWithinThePageAndCellsMatchTheirColumns) {
  auto document = open(bookmarkParagraph("here"));
  document->selectBookmark("here");
  document->selection().insertAfter("Label:|" + std::string(400, 'w') + "|End:|x\r\nA|B|C|D\r\n");
  docx::Table table = document->selection().convertToTable("|");
  table.autoFitContents();
  // Rows and cells count from 1. The table has two rows of four cells, so row 3 and cell 5 are the
  // first positions out of range and must throw.
  table.setBold(1, 1);
  EXPECT_EQ(failureOf([&] { table.setBold(3, 1); }).number, 5);
  EXPECT_EQ(failureOf([&] { table.setBold(1, 5); }).number, 5);

  const SavedDocument result = saved(*document);
  pugi::xml_node tbl = result.body().child("w:tbl");
  std::vector<int> grid;
  for (pugi::xml_node c : tbl.child("w:tblGrid").children("w:gridCol"))
    grid.push_back(c.attribute("w:w").as_int());
  int total = 0;
  for (int w : grid) total += w;
  EXPECT_LE(total, document->textWidth());
  // A cell's stated width must equal the sum of the grid columns it covers; otherwise the two
  // disagree about where the column edges lie. The column counter starts again with each row.
  for (pugi::xml_node row : tbl.children("w:tr")) {
    std::size_t column = 0;
    for (pugi::xml_node cell : row.children("w:tc")) {
      // A cell without a gridSpan covers one column, hence the default of 1. The bounds-checked
      // at() below throws if a row's spans run past the grid.
      const int span = cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1);
      int width = 0;
      for (int i = 0; i < span; ++i) width += grid.at(column++);
      EXPECT_EQ(cell.child("w:tcPr").child("w:tcW").attribute("w:w").as_int(), width);
    }
  }
  // Only the first cell is bold, so the two refused calls changed nothing.
  EXPECT_EQ(
      result.tables().at(0).bold,
      (std::vector<std::vector<bool>>{{true, false, false, false}, {false, false, false, false}}));
}

// The order of elements in the settings part is fixed by its schema, so the test checks where the
// element stands as well as what it says.
TEST_F(DocxEngine, ProtectionTypesBecomeTheSettingsElementInItsPlace) {
  const std::pair<int, const char*> cases[] = {
      {0, "trackedChanges"}, {1, "comments"}, {2, "forms"}, {3, "readOnly"}};
  for (const auto& [type, edit] : cases) {
    auto document = open(p("text"));
    document->protect(type);
    const SavedDocument result = saved(*document);
    EXPECT_EQ(result.protection(), edit);
    pugi::xml_node protection = result.settings().child("w:documentProtection");
    EXPECT_STREQ(protection.attribute("w:enforcement").value(), "1");
    // Its schema position is before the default tab stop the template's settings hold.
    EXPECT_STREQ(protection.next_sibling().name(), "w:defaultTabStop");
  }
  auto document = open(p("text"));
  document->protect(3);
  // A refused type must leave the earlier protection in force, which the next save confirms; type
  // -1 then removes it.
  EXPECT_EQ(failureOf([&] { document->protect(4); }).number, 5);
  EXPECT_EQ(saved(*document).protection(), "readOnly");
  document->protect(-1);
  EXPECT_EQ(saved(*document).protection(), "");
}

// Protection needs a settings part and table formats need a styles part. This template has
// neither, and no relationships part for the document, so the engine must create all three and
// link them.
TEST_F(DocxEngine, PartsATemplateLacksAreAddedWhenNeeded) {
  orvane::test::writeTemplate(path("full.dotx"), bookmarkParagraph("here"));
  docx::Package full = docx::Package::read(path("full.dotx"), "template");
  docx::Package bare;
  bare.put("[Content_Types].xml", *full.find("[Content_Types].xml"));
  bare.put("_rels/.rels", *full.find("_rels/.rels"));
  bare.put("word/document.xml", *full.find("word/document.xml"));
  bare.write(path("bare.dotx"));

  // Opening must succeed with the optional parts absent; they are added only through the calls
  // that follow.
  auto document = docx::Document::open(path("bare.dotx"));
  document->protect(2);
  document->selectBookmark("here");
  document->selection().insertAfter("a|b");
  document->selection().convertToTable("|").autoFormat(24);
  const SavedDocument result = saved(*document);
  EXPECT_EQ(result.protection(), "forms");
  EXPECT_EQ(result.tables().at(0).style, "TableList1");
  // A part that is present but has no relationship from the document would be ignored by a reader,
  // so the links and content types are checked as well as the parts.
  const std::string relationships = result.part("word/_rels/document.xml.rels");
  EXPECT_NE(relationships.find("relationships/settings\" Target=\"settings.xml\""),
            std::string::npos);
  EXPECT_NE(relationships.find("relationships/styles\" Target=\"styles.xml\""), std::string::npos);
  const std::string types = result.part("[Content_Types].xml");
  EXPECT_NE(types.find("/word/settings.xml"), std::string::npos);
  EXPECT_NE(types.find("/word/styles.xml"), std::string::npos);
}

// The first save goes over a file that is no package, so nothing of the old content may matter or
// remain. The two failing saves come next, so the folder listing at the end covers leftovers from
// failure as well as from success.
TEST_F(DocxEngine, SavingReplacesTheFileWholeAndLeavesNothingElseBehind) {
  auto document = open(bookmarkParagraph("here"));
  std::ofstream(path("saved.docx")) << "an older file";
  document->fillBookmark("here", "new");
  EXPECT_EQ(saved(*document).bookmarkText("here"), "new");

  fs::create_directory(path("a folder"));
  EXPECT_EQ(failureOf([&] { document->saveAs(path("a folder")); }).number, 5);
  // A missing parent folder is not created; the save fails and names the full target path.
  const orvane::Error missing = failureOf([&] { document->saveAs(path("no such folder/x.docx")); });
  EXPECT_EQ(missing.number, 5);
  EXPECT_NE(missing.description.find("no such folder/x.docx"), std::string::npos);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.push_back(entry.path().filename());
  // Directory iteration has no set order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a folder", "saved.docx", "template.dotx"}));
}

// A save that replaces its target by name would destroy a pipe, device or link, and one that
// writes through it would reach somewhere else. Both are ruled out: the save must fail with error
// 5 and the entry must still be what it was.
TEST_F(DocxEngine, SavingRefusesATargetThatIsNoRegularFileAndFollowsNoLink) {
  auto document = open(bookmarkParagraph("here"));
  std::ofstream(path("kept.docx")) << "kept";
  // Opening a pipe for writing normally waits for a reader, and there is none here, so the refusal
  // has to come before any such open or the test would hang.
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_symlink(path("kept.docx"), path("link to a file"));
  fs::create_symlink("/dev/null", path("link to a device"));
  fs::create_symlink(path("nothing here"), path("dangling link"));
  // As root, a device node of its own in the test's folder; otherwise the link above stands in.
  const bool device = ::mknod(path("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

  struct Case {
    std::string name;
    fs::file_type type;
  };
  std::vector<Case> cases = {{"pipe", fs::file_type::fifo},
                             {"link to a file", fs::file_type::symlink},
                             {"link to a device", fs::file_type::symlink},
                             {"dangling link", fs::file_type::symlink}};
  // The case is added only when the node could be made, since creating one needs privileges an
  // ordinary user lacks.
  if (device) cases.push_back({"device", fs::file_type::character});
  for (const Case& c : cases) {
    const orvane::Error e = failureOf([&] { document->saveAs(path(c.name)); });
    EXPECT_EQ(e.number, 5) << c.name;
    EXPECT_NE(e.description.find(path(c.name)), std::string::npos) << e.description;
    // symlink_status looks at the entry itself, so a link reports as a link whatever it points to,
    // even when its target is missing.
    EXPECT_EQ(fs::symlink_status(path(c.name)).type(), c.type) << c.name << " was replaced";
  }
  // Writing through the dangling link would have created its target, and writing through the file
  // link would have changed "kept", so both are checked.
  EXPECT_FALSE(fs::exists(path("nothing here")));
  std::ifstream kept(path("kept.docx"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  // The fixture's own way of saving the sample must refuse the pipe too, reporting it as false.
  EXPECT_FALSE(orvane::test::saveSampleWith(path("pipe"), "memberName", "Ann"));
  EXPECT_EQ(fs::symlink_status(path("pipe")).type(), fs::file_type::fifo);

  // A link among the folders above the file is followed as any path is.
  fs::create_directory(path("real folder"));
  // Only the last part of the path is barred from being a link. Here the folder is one, and the
  // file arrives in the real folder behind it.
  fs::create_directory_symlink(path("real folder"), path("linked folder"));
  document->saveAs(path("linked folder/saved.docx"));
  EXPECT_TRUE(fs::is_regular_file(path("real folder/saved.docx")));
}

TEST_F(DocxEngine, TemplatesWithEntryNamesThatLeaveTheirFolderAreRefused) {
  // The list covers steps up at the start, in the middle and alone, an absolute path, backslashes,
  // and drive letters with and without a slash. Names count as leaving the folder even where this
  // platform would not read them so, as with C:/x.xml.
  const std::string unsafe[] = {"../../../../tmp/x",  "/tmp/x",   "word/../../x", "..",
                                "word\\media\\x.png", "C:/x.xml", "c:x.xml"};
  for (const std::string& name : unsafe) {
    // Read anew on each pass, so the package holds one planted name at a time and the error can
    // only be about that one.
    docx::Package package = docx::Package::read(orvane::test::sampleTemplate(), "template");
    package.put(name, "planted");
    package.write(path("unsafe.dotx"));
    const orvane::Error e = failureOf([&] { docx::Document::open(path("unsafe.dotx")); });
    EXPECT_EQ(e.number, 5) << name;
    EXPECT_NE(e.description.find(path("unsafe.dotx")), std::string::npos) << e.description;
    // The offending name is quoted in the message, next to the template's path, so the entry can
    // be found in the package.
    EXPECT_NE(e.description.find("\"" + name + "\""), std::string::npos) << e.description;
  }
  // Dots inside a name are no step up.
  docx::Package package = docx::Package::read(orvane::test::sampleTemplate(), "template");
  package.put("word/media/logo..v2.png", "picture");
  package.write(path("dots.dotx"));
  // Only a whole segment of two dots is a step up. The two dots in logo..v2.png are part of a
  // longer name, so the part must open and be copied through a save.
  auto document = docx::Document::open(path("dots.dotx"));
  document->saveAs(path("saved.docx"));
  EXPECT_EQ(*docx::Package::read(path("saved.docx"), "saved").find("word/media/logo..v2.png"),
            "picture");
}

// Refusal depends on use: a hugely inflating part matters only when it has to be read, so an
// unused one must not block an otherwise good template.
TEST_F(DocxEngine, AZipBombIsRefusedWhereUsedAndCopiedAsItIsWhereNot) {
  const std::string header =
      "<w:document xmlns:w=\"" + std::string(docx::xml::kWordNamespace) + "\"><w:body>";
  // 32 MiB of spaces compresses to very little. Whitespace is valid where it is placed, so the
  // document part is well-formed and its size is the only reason to refuse it.
  const std::string padding(32u << 20, ' ');
  docx::Package bomb = docx::Package::read(orvane::test::sampleTemplate(), "template");
  bomb.put("word/document.xml", header + padding + "</w:body></w:document>");
  bomb.write(path("bomb.dotx"));
  // Confirms that the file really is small on disk, under 1 MiB for 32 MiB of content; without
  // that the refusal below would prove nothing.
  ASSERT_LT(fs::file_size(path("bomb.dotx")), 1u << 20);
  const orvane::Error e = failureOf([&] { docx::Document::open(path("bomb.dotx")); });
  EXPECT_EQ(e.number, 5);
  EXPECT_NE(e.description.find(path("bomb.dotx")), std::string::npos) << e.description;
  EXPECT_NE(e.description.find("word/document.xml"), std::string::npos) << e.description;

  // The same padding in a part the document never reads is neither inflated nor refused.
  docx::Package unused = docx::Package::read(orvane::test::sampleTemplate(), "template");
  unused.put("word/media/padding.bin", padding);
  unused.write(path("unused.dotx"));
  auto document = docx::Document::open(path("unused.dotx"));
  document->fillBookmark("memberName", "Ann");
  document->saveAs(path("saved.docx"));
  // The saved file stays under 1 MiB, so the padding was carried over in compressed form.
  EXPECT_LT(fs::file_size(path("saved.docx")), 1u << 20);
  EXPECT_EQ(SavedDocument(path("saved.docx")).bookmarkText("memberName"), "Ann");
  // The test itself inflates the padding to compare it, so it reads the saved file with wider
  // limits than the defaults.
  const docx::InflateLimits generous{64u << 20, 100000, 0};
  docx::Package copied = docx::Package::read(path("saved.docx"), "saved", generous);
  EXPECT_EQ(*copied.find("word/media/padding.bin"), padding);
}

// Each part is 614,400 bytes, below the limit of 1,048,576, but the two together come to
// 1,228,800. So a.xml is handed out and b.xml is refused, though either would fit alone.
TEST_F(DocxEngine, PartsInflateTogetherToNoMoreThanTheTotal) {
  docx::Package parts;
  parts.put("a.xml", std::string(600 << 10, 'a'));
  parts.put("b.xml", std::string(600 << 10, 'b'));
  parts.write(path("parts.zip"));
  const docx::InflateLimits limits{1u << 20, 100, 1u << 20};
  docx::Package package = docx::Package::read(path("parts.zip"), "the template", limits);
  ASSERT_NE(package.find("a.xml"), nullptr);
  // Part names match without regard to case. Counting this second request again would already pass
  // the total, so success shows that the part is charged once.
  EXPECT_NE(package.find("A.XML"), nullptr) << "a part inflated twice counts once";
  const orvane::Error e = failureOf([&] { package.find("b.xml"); });
  EXPECT_EQ(e.number, 5);
  EXPECT_NE(e.description.find("b.xml"), std::string::npos) << e.description;
  // has() answers from the package's entries without inflating, so a part that is too large to
  // hand out is still reported as present.
  EXPECT_TRUE(package.has("b.xml"));
}

// The sample template is made from its XML parts; a part edited without remaking the template (or
// the other way round) shows here.
TEST(SampleTemplate, HoldsExactlyTheXmlPartsItIsMadeFrom) {
  const fs::path source = ORVANE_SOURCE_DIR "/schema/sample/cpd_template";
  docx::Package package = docx::Package::read(orvane::test::sampleTemplate(), "template");
  std::size_t parts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    ++parts;
    // Relative paths with forward slashes match the way parts are named inside the package, such
    // as word/document.xml.
    const std::string name = fs::relative(entry.path(), source).generic_string();
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string* packed = package.find(name);
    // Stops the test on a missing part, because the pointer is dereferenced on the next line.
    ASSERT_NE(packed, nullptr) << name << " is not in the template";
    EXPECT_EQ(*packed, bytes) << name << " differs: run cmake -P cmake/make_cpd_template.cmake";
  }
  // An empty source folder would run no comparison at all and pass, so at least one part must have
  // been seen.
  EXPECT_GT(parts, 0u);
}

}  // namespace
