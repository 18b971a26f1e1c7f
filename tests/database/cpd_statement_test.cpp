// CPD statements and address blocks on every backend: the sample member's statement made by the
// orvane program, a programme without periods, bookmarks filled from query columns, and the
// address block of each shape of location row.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "db/sql_text.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/script_program.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "orvane/worddoc.hpp"

namespace {

using orvane::test::SavedDocument;
using Cells = std::vector<std::vector<std::string>>;
using Bold = std::vector<std::vector<bool>>;

// The first row of every course table, and the only row when a programme has no periods.
const std::vector<std::string> kHeader = {"Name", "Value", "Start", "End", "Description"};

// All five parameters are strings, so a swapped pair compiles. The value comes before the grade
// here, after the two dates.
Cells heading(const std::string& period, const std::string& start, const std::string& end,
              const std::string& value, const std::string& grade) {
  // The rows have different lengths, two cells and then four and four, and the comparison checks
  // this shape along with the texts.
  return {
      {"Period Name:", period}, {"Start:", start, "End:", end}, {"Value:", value, "Grade:", grade}};
}

// The folder and the document object are new for each test, so a saved file or a bookmark query
// does not reach the next one.
class CpdStatement : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
    // Set once the base class has prepared the database, so that the object reads from the backend
    // under test.
    doc.DNSConnectionString = connectionString();
  }
  std::string path(const std::string& name) const { return folder.file(name); }

  // The template name is taken by value and the other arguments are named locals, so the call gets
  // variables it can bind to and write to. The connection is left empty, which leaves the string
  // set in SetUp as the only one named.
  bool generate(std::string templateName) {
    std::string saveName = path("statement.docx");
    std::string connection;
    orvane::Optional<std::uint8_t> noProtection;
    return doc.GenerateCPDDocument(templateName, saveName, connection, noProtection);
  }

  // Declared before doc and so destroyed after it: the folder outlives the object that writes into
  // it.
  orvane::test::TempFolder folder;
  orvane::WordDoc doc;
};

// What a new user runs: scripts/cpd_statement.json from the repository's folder, on the sample
// database, with only the connection string and the file name changed.
TEST_P(CpdStatement, TheSampleMembersStatementThroughTheProgram) {
  orvane::test::writeStatementScript(path("script.json"), connectionString(),
                                     path("statement.docx"));
  const nlohmann::json results =
      orvane::test::runScriptProgram(path("script.json"), ORVANE_SOURCE_DIR);
  ASSERT_EQ(results.size(), 7u);
  for (const nlohmann::json& result : results) EXPECT_EQ(result["ok"], true) << result.dump();
  EXPECT_EQ(results[4]["result"], true);
  EXPECT_EQ(results[5]["result"], "") << results[6].dump();

  const SavedDocument saved(path("statement.docx"));
  const std::pair<const char*, const char*> bookmarks[] = {
      {"memberName", "Ms F McAllister"},
      {"Address",
       "Flat 11, Carlton Court\n60 Woodhouse Lane\nLeeds\nWest Yorkshire\nLS2 9JT\nUnited Kingdom"},
      {"programmeName", "Surveyors CPD scheme 2024 to 2026"},
      {"programmeStart", "01 Jan 2024"},
      {"programmeEnd", "31 Dec 2026"},
      {"programmeValue", "60"},
      {"programmeUnit", "Hours"},
      {"programmeStatus", "In progress"},
      {"programmeGrade", "Commended"},
  };
  for (const auto& [name, text] : bookmarks) EXPECT_EQ(saved.bookmarkText(name), text) << name;
  // The day the script ran, whatever form the server gives it, in place of the template's words.
  const std::string issued = saved.bookmarkText("issueDate");
  EXPECT_NE(issued, "issue date");
  EXPECT_NE(issued.find("20"), std::string::npos) << issued;

  const std::vector<orvane::test::TableView> tables = saved.tables();
  ASSERT_EQ(tables.size(), 6u);
  EXPECT_EQ(tables[0].cells, heading("Year 2024", "01 Jan 2024", "31 Dec 2024", "20", "Commended"));
  EXPECT_EQ(tables[1].cells,
            (Cells{kHeader,
                   {"Keep up to date with legislation - Party wall legislation update", "3",
                    "14 Feb 2024", "14 Feb 2024", "Half-day seminar, Leeds"},
                   {"Site safety refresher", "7", "20 May 2024", "20 May 2024",
                    "One-day course with assessment"},
                   {"Maintain professional ethics - Ethics and professional standards", "10",
                    "01 Sep 2024", "30 Nov 2024", "Online modules 1 to 5"}}));
  EXPECT_EQ(tables[2].cells,
            heading("Year 2025", "01 Jan 2025", "31 Dec 2025", "22.5", "Satisfactory"));
  EXPECT_EQ(tables[3].cells,
            (Cells{kHeader,
                   {"Building pathology: damp and timber defects", "7", "11 Mar 2025",
                    "11 Mar 2025", "Day course at the hospice's new wing, Durham"},
                   {"Improve client care - Writing expert witness reports", "14", "09 Jun 2025",
                    "10 Jun 2025", "Two-day workshop, Manchester"},
                   {"Develop management skills - Mentoring a trainee surveyor", "1.5",
                    "01 Oct 2025", "31 Dec 2025", "Monthly session with the trainee surveyor"}}));
  EXPECT_EQ(tables[4].cells, heading("Year 2026", "01 Jan 2026", "31 Dec 2026", "6", ""));
  EXPECT_EQ(tables[5].cells,
            (Cells{kHeader,
                   {"Develop management skills - Project management fundamentals", "6",
                    "12 Jan 2026", "02 Feb 2026", "Evening classes, weeks 1 to 4"}}));
  const Bold labels = {{true, false}, {true, false, true, false}, {true, false, true, false}};
  for (std::size_t i = 0; i < tables.size(); i += 2) {
    EXPECT_EQ(tables[i].bold, labels) << "heading table " << i;
    EXPECT_EQ(tables[i].style, "") << "heading table " << i;
    EXPECT_EQ(tables[i + 1].style, "TableGrid1") << "course table " << i + 1;
  }
  // As issued on paper: no row breaks across a page, each activity table repeats its (bold)
  // column names on every page it runs onto, and the periods' activity tables line up column by
  // column while their heading tables fit their own text.
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(tables[i].keptWhole, std::vector<bool>(tables[i].cells.size(), true)) << i;
  }
  for (std::size_t i = 1; i < tables.size(); i += 2) {
    std::vector<bool> header(tables[i].cells.size(), false);
    header[0] = true;
    EXPECT_EQ(tables[i].header, header) << "course table " << i;
    EXPECT_EQ(tables[i].bold[0], std::vector<bool>(5, true)) << "course table " << i;
    EXPECT_EQ(tables[i].bold[1], std::vector<bool>(5, false)) << "course table " << i;
    EXPECT_EQ(tables[i].columns, tables[1].columns) << "course table " << i;
    EXPECT_EQ(tables[i].layout, "fixed") << "course table " << i;
    EXPECT_EQ(tables[i - 1].layout, "") << "heading table " << i - 1;
    EXPECT_EQ(tables[i - 1].header, std::vector<bool>(3, false)) << "heading table " << i - 1;
  }
  // A period heading stays on the page of its activities: every paragraph of the heading table
  // and the empty one under it keep with what follows; of an activity table only the header row.
  const auto keptWithNext = [](pugi::xml_node paragraph) {
    return static_cast<bool>(paragraph.child("w:pPr").child("w:keepNext"));
  };
  std::vector<pugi::xml_node> tableNodes;
  for (pugi::xml_node table : saved.body().children("w:tbl")) tableNodes.push_back(table);
  ASSERT_EQ(tableNodes.size(), tables.size());
  for (std::size_t i = 0; i < tableNodes.size(); i += 2) {
    for (pugi::xpath_node p : tableNodes[i].select_nodes(".//w:p")) {
      EXPECT_TRUE(keptWithNext(p.node())) << "heading table " << i;
    }
    EXPECT_TRUE(keptWithNext(tableNodes[i].next_sibling("w:p"))) << "under heading table " << i;
    const pugi::xml_node rows[] = {tableNodes[i + 1].child("w:tr"),
                                   tableNodes[i + 1].child("w:tr").next_sibling("w:tr")};
    EXPECT_TRUE(keptWithNext(rows[0].child("w:tc").child("w:p"))) << "course table " << i + 1;
    EXPECT_FALSE(keptWithNext(rows[1].child("w:tc").child("w:p"))) << "course table " << i + 1;
  }
  EXPECT_FALSE(keptWithNext(tableNodes.back().next_sibling("w:p")));
  ASSERT_EQ(tables[1].columns.size(), 5u);
  EXPECT_LE(std::accumulate(tables[1].columns.begin(), tables[1].columns.end(), 0), 9638);
  // Each column is as wide as the widest of it: the long names of 2024 and the long description
  // of 2025 both fit.
  EXPECT_GT(tables[1].columns[0], tables[1].columns[1]);
  EXPECT_GT(tables[1].columns[4], tables[1].columns[1]);
  // The statement follows the paragraph of its bookmark; one empty paragraph keeps each table
  // apart from the next.
  std::vector<std::string> blocks = saved.blocks();
  const std::vector<std::string> statement(blocks.end() - 14, blocks.end());
  EXPECT_EQ(statement, (std::vector<std::string>{"p:Activities by period", "p:", "table",
                                                 "p:", "table", "p:", "table", "p:", "table",
                                                 "p:", "table", "p:", "table", "p:"}));
}

TEST_P(CpdStatement, AProgrammeWithoutPeriodsGetsTheHeaderRowAlone) {
  // Chooses the programme directly on the object, where the test above leaves that to the script.
  doc.IndProgrammeRef = 2;
  ASSERT_TRUE(generate(orvane::test::sampleTemplate())) << doc.ErrDesc;
  const SavedDocument saved(path("statement.docx"));
  EXPECT_EQ(saved.bookmarkText("programmeName"), "Student development record");
  EXPECT_EQ(saved.bookmarkText("programmeUnit"), "Points");
  EXPECT_EQ(saved.bookmarkText("programmeGrade"), "");
  const auto tables = saved.tables();
  // One table and not two: without a period there is no heading table either.
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].cells, Cells{kHeader});
}

// Only the first row counts; a column whose name holds "Address" fills its bookmark with the
// address block of the location it names, the word in lower case does not; a column without a
// bookmark is passed over.
TEST_P(CpdStatement, QueryColumnsFillTheBookmarksTheyName) {
  // The start and the end of a bookmark are joined by the id, so both get the same one and each
  // bookmark of the template needs a different number. The text between them, old, is what has to
  // be replaced.
  const auto bookmark = [](const std::string& name, int id) {
    return "<w:p><w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name +
           "\"/><w:r><w:t>old</w:t></w:r><w:bookmarkEnd w:id=\"" + std::to_string(id) +
           "\"/></w:p>";
  };
  orvane::test::writeTemplate(
      path("letter.dotx"),
      bookmark("homeAddress", 1) + bookmark("mailaddress", 2) + bookmark("town", 3));
  const orvane::db::Dialect& d = dialect();
  // The aliases are written by the backend's dialect because their exact case matters: homeAddress
  // has to arrive with its capital A, or it would be treated like mailaddress.
  std::string sql = "SELECT location_ref AS " + d.alias("homeAddress") + ", location_ref AS " +
                    d.alias("mailaddress") + ", town AS " + d.alias("town") + ", county AS " +
                    d.alias("nowhere") +
                    " FROM location WHERE location_ref IN (1001, 1016) ORDER BY location_ref DESC";
  // The descending order puts location 1016 before 1001, so the values expected below can come
  // only from the first row.
  doc.AddSqlBookMark(sql);
  ASSERT_TRUE(generate(path("letter.dotx"))) << doc.ErrDesc;
  const SavedDocument saved(path("statement.docx"));
  EXPECT_EQ(saved.bookmarkText("homeAddress"),
            "Flat 11, Carlton Court\n60 Woodhouse Lane\nLeeds\nWest Yorkshire\nLS2 9JT\nUnited "
            "Kingdom");
  // The same column as homeAddress, but here the reference itself is written, as text.
  EXPECT_EQ(saved.bookmarkText("mailaddress"), "1016");
  EXPECT_EQ(saved.bookmarkText("town"), "Leeds");
}

TEST_P(CpdStatement, TheAddressBlockHoldsTheFilledPartsInPostalOrder) {
  using Parts = std::vector<std::optional<std::string>>;
  // An empty optional becomes NULL in the row, while a text of blanks is stored as it is. Both
  // count as not filled, and neither leaves a delimiter behind.
  struct Case {
    std::string what;
    Parts parts;  // building number and name, address lines 1-3, town, county, postcode, country
    std::string delimiter;
    std::string block;
  };
  const std::string crlf = "\r\n";
  // Number, name and first line are joined by single spaces, and everything after them by the
  // delimiter. A number without a first line moves to the next filled line, giving 12 Main Street.
  // Leading spaces of a part go but trailing ones stay, so "  Main Street  " and Leeds give "Main
  // Street  , Leeds".
  const Case cases[] = {
      {"every part",
       {"12", "Rose Cottage", "High Street", "Headingley", "Kirkstall", "Leeds", "West Yorkshire",
        "LS1 1AA", "United Kingdom"},
       crlf,
       "12 Rose Cottage High Street\r\nHeadingley\r\nKirkstall\r\nLeeds\r\nWest Yorkshire\r\n"
       "LS1 1AA\r\nUnited Kingdom"},
      {"some parts, one line",
       {"12", "Rose Cottage", "High Street", {}, {}, "Leeds", {}, "LS1 1AA", {}},
       ", ",
       "12 Rose Cottage High Street, Leeds, LS1 1AA"},
      {"the town alone", {{}, {}, {}, {}, {}, "Leeds", {}, {}, {}}, ", ", "Leeds"},
      {"number and name alone",
       {"12", "Rose Cottage", {}, {}, {}, {}, {}, {}, {}},
       ", ",
       "12 Rose Cottage"},
      {"a name without a number",
       {{}, "Rose Cottage", "High Street", {}, {}, "Leeds", {}, {}, {}},
       ", ",
       "Rose Cottage High Street, Leeds"},
      {"a number without a first line",
       {"12", {}, {}, "Main Street", {}, "Leeds", {}, {}, {}},
       ", ",
       "12 Main Street, Leeds"},
      {"blank parts, trailing spaces",
       {"  ", {}, "   ", "  Main Street  ", {}, "Leeds", {}, {}, {}},
       ", ",
       "Main Street  , Leeds"},
      {"no delimiter",
       {{}, {}, "High Street", {}, {}, "Leeds", {}, "LS1", {}},
       "",
       "High StreetLeedsLS1"},
      {"a longer delimiter",
       {{}, {}, "High Street", {}, {}, "Leeds", {}, {}, {}},
       " / ",
       "High Street / Leeds"},
  };
  std::int32_t ref = 9000;
  for (const Case& c : cases) {
    // Raised before use, so the first case is location 9001 and each case has a row of its own.
    // The same ref is then passed to ReturnAddress.
    std::string values = std::to_string(++ref);
    for (const auto& part : c.parts) {
      // SqlLiteral quotes the text for the statement; NULL must stay outside quotes, or it would
      // be stored as a word.
      values += ", " + (part ? orvane::general::SqlLiteral(*part) : std::string("NULL"));
    }
    exec(
        "INSERT INTO location (location_ref, building_number, building_name, address1, address2, "
        "address3, town, county, postcode, country) VALUES (" +
        values + ")");
    // Copied out of the constant case, so the call gets a variable of its own.
    std::string delimiter = c.delimiter;
    std::string none;
    EXPECT_EQ(doc.ReturnAddress(ref, delimiter, none).toString(), c.block) << c.what;
  }
  // Lies below the first reference used above, so no case has created it. A location that is not
  // found gives an empty text and no error.
  std::int32_t missing = 8999;
  std::string delimiter = ", ";
  std::string own = connectionString();
  doc.DNSConnectionString = "sqlite:not-used.db";
  EXPECT_EQ(doc.ReturnAddress(missing, delimiter, own).toString(), "");
  // The connection passed with the call has replaced the one set just before, and it stays on the
  // object for later calls.
  EXPECT_EQ(doc.DNSConnectionString, connectionString());
}

// Every test above, the run of the program included, is repeated on each backend.
INSTANTIATE_TEST_SUITE_P(Backends, CpdStatement, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
