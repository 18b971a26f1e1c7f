// WordDoc against a stand-in SQL Server: the statements it sends, the statement it writes from
// scripted rows, and how each step's failures surface.
#include "orvane/worddoc.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "fixtures/recording_backend.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "frame/thread_state.hpp"

namespace {

namespace fs = std::filesystem;
using orvane::Optional;
using orvane::Variant;
using orvane::test::failureOf;
using orvane::test::SavedDocument;
using Cells = std::vector<std::vector<std::string>>;

// These follow the order of the aliases in the activity statement, and activity() must give its
// values in the same order.
const std::vector<std::string> kActivityColumns = {
    "periodRef",  "periodDesc",  "periodValue",       "periodStart", "periodEnd",   "periodGrade",
    "courseDesc", "courseValue", "courseDescription", "obj_desc",    "courseStart", "courseEnd"};

// One activity row as the activity statement gives it.
std::vector<Variant> activity(Variant periodRef, const std::string& period, Variant course,
                              const std::string& objective) {
  // periodRef and course arrive as Variants so that a test can pass Null or a number that is too
  // large. The other fixed values let the expected tables be written out cell by cell.
  return {std::move(periodRef),
          Variant(period),
          Variant(20),
          Variant("01 Jan 2024"),
          Variant("31 Dec 2024"),
          Variant("Commended"),
          std::move(course),
          Variant(3),
          Variant("Seminar"),
          Variant(objective),
          Variant("14 Feb 2024"),
          Variant("14 Feb 2024")};
}

// The stand-in answers the activity statement with these rows.
void answerActivities(orvane::test::RecordingBackend& server,
                      std::vector<std::vector<Variant>> rows) {
  // The opening words are enough to tell this statement from the programme statement, which starts
  // with SELECT ip.value.
  server.answer("SELECT cp.period_ref", {kActivityColumns, std::move(rows)});
}

class WordDocStatements : public testing::Test {
 protected:
  void SetUp() override {
    // The environment belongs to the whole process, so the earlier value is kept here for TearDown
    // to put back.
    if (const char* log = std::getenv("ORVANE_EVENT_LOG")) previousLog = log;
    ::setenv("ORVANE_EVENT_LOG", path("event.log").c_str(), 1);
    doc.DNSConnectionString = server.connectionString();
  }
  void TearDown() override {
    // Empty text means that no earlier value was found, so the variable is removed rather than set
    // to nothing.
    if (previousLog.empty()) {
      ::unsetenv("ORVANE_EVENT_LOG");
    } else {
      ::setenv("ORVANE_EVENT_LOG", previousLog.c_str(), 1);
    }
  }

  std::string path(const std::string& name) const { return folder.file(name); }

  bool generate(orvane::WordDoc& object, std::string templateName,
                Optional<std::uint8_t> protectDoc = {}) {
    // Each call saves under the same name, so a test that generates twice reads the result of the
    // later run. The connection string is left empty, which makes the object use its
    // DNSConnectionString field.
    std::string saveName = path("statement.docx");
    std::string connectionString;
    return object.GenerateCPDDocument(templateName, saveName, connectionString, protectDoc);
  }
  bool generate(std::string templateName, Optional<std::uint8_t> protectDoc = {}) {
    return generate(doc, std::move(templateName), protectDoc);
  }

  std::string eventLog() const {
    // If no log was written, the stream fails to open and the result is empty text.
    std::ifstream in(path("event.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Members are built in this order and destroyed in reverse, so fresh is in place before the
  // server and the document exist and outlasts them both.
  orvane::test::FirstUseState fresh;
  orvane::test::RecordingBackend server;
  orvane::WordDoc doc;
  orvane::test::TempFolder folder;
  std::string previousLog;
};

TEST_F(WordDocStatements, SqlServerReceivesTheStatementsAsPagesAlwaysSentThem) {
  // A programme number makes generation send two statements, the programme and then its
  // activities, both ending up with 12 in their conditions. ReturnAddress adds the third, with 7.
  // Without scripted rows the run must still succeed.
  doc.IndProgrammeRef = 12;
  ASSERT_TRUE(generate(orvane::test::sampleTemplate())) << doc.ErrDesc;
  std::int32_t location = 7;
  std::string delimiter = ", ";
  std::string none;
  doc.ReturnAddress(location, delimiter, none);
  // The whole texts and their order are compared, so even the double space before the first LEFT
  // JOIN of the activity statement counts.
  EXPECT_EQ(
      server.statements(),
      (std::vector<std::string>{
          "SELECT ip.value AS programmeValue, convert(varchar, ip.start_date, 106) AS "
          "programmeStart, convert(varchar, ip.end_date, 106) AS programmeEnd, "
          "ips.lookup_full_desc AS programmeStatus, cgl.lookup_full_desc AS programmeGrade, "
          "cp.description AS programmeName, cpu.lookup_full_desc AS programmeUnit FROM "
          "cpd_programme cp, ind_programme ip LEFT JOIN lookup ips ON ip.status = ips.lookup_ref "
          "LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON "
          "cg.grade_lookup_ref = cgl.lookup_ref, lookup cpu WHERE cp.programme_ref = "
          "ip.programme_ref AND cpu.lookup_ref = cp.unit AND ip.ind_prog_ref = 12",
          "SELECT cp.period_ref AS periodRef, cp.description AS periodDesc, ip.value AS "
          "periodValue, convert(varchar, ip.start_date, 106) AS periodStart, convert(varchar, "
          "ip.end_date, 106) AS periodEnd, cgl.lookup_full_desc AS periodGrade, cc.description AS "
          "courseDesc, ic.value AS courseValue, ic.detail AS courseDescription, "
          "isNull(co.description, '') AS obj_desc, convert(varchar, ic.start_date, 106) AS "
          "courseStart, convert(varchar, ic.end_date, 106) AS courseEnd FROM ind_period ip  LEFT "
          "JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup cgl ON "
          "cg.grade_lookup_ref = cgl.lookup_ref, cpd_period cp, ind_cpd ic LEFT JOIN cpd_source "
          "cs ON cs.ind_cpd_ref = ic.ind_CPD_ref LEFT JOIN cpd_object co ON co.object_ref = "
          "cs.object_ref, cpd_course cc WHERE cp.period_ref = ip.period_ref AND cc.course_ref = "
          "ic.course_ref AND ip.ind_period_ref = ic.ind_period_ref AND ip.ind_prog_ref = 12 ORDER "
          "BY ip.start_date asc, ip.end_date asc, ic.start_date asc, ic.end_date asc",
          "SELECT display_name, building_number, building_name, address1, address2, address3, "
          "town, county, postcode, country FROM location l WHERE l.location_ref = 7",
      }));
}

// The period number starts at 0, so rows of period 0 open no heading and go into the course table
// of the rows after them; a Null adds nothing to a course line.
TEST_F(WordDocStatements, RowsBecomeHeadingAndCourseTablesInTheirOrder) {
  doc.IndProgrammeRef = 1;
  answerActivities(server,
                   {
                       activity(0, "Unassigned", Variant("Induction"), ""),
                       activity(1, "Year 2024", Variant("Party wall update"), "Keep up to date"),
                       activity(1, "Year 2024", Variant::null(), ""),
                       activity(2, "Year 2025", Variant("Ethics"), ""),
                   });
  ASSERT_TRUE(generate(orvane::test::sampleTemplate())) << doc.ErrDesc;
  const auto tables = SavedDocument(path("statement.docx")).tables();
  // Period 0 gives a course table alone, and periods 1 and 2 give a heading and a course table
  // each: 1 + 2 + 2 = 5.
  ASSERT_EQ(tables.size(), 5u);
  const std::vector<std::string> header = {"Name", "Value", "Start", "End", "Description"};
  EXPECT_EQ(tables[0].cells,
            (Cells{header, {"Induction", "3", "14 Feb 2024", "14 Feb 2024", "Seminar"}}));
  EXPECT_EQ(tables[1].cells, (Cells{{"Period Name:", "Year 2024"},
                                    {"Start:", "01 Jan 2024", "End:", "31 Dec 2024"},
                                    {"Value:", "20", "Grade:", "Commended"}}));
  // An objective goes before the course name with a dash between them. The second row has no
  // objective and a Null course, so its name cell is empty, yet the row is still written with its
  // other values. Both rows share period 1 and therefore one table.
  EXPECT_EQ(
      tables[2].cells,
      (Cells{header,
             {"Keep up to date - Party wall update", "3", "14 Feb 2024", "14 Feb 2024", "Seminar"},
             {"", "3", "14 Feb 2024", "14 Feb 2024", "Seminar"}}));
  EXPECT_EQ(tables[3].cells[0], (std::vector<std::string>{"Period Name:", "Year 2025"}));
  // The header and the one course of period 2.
  EXPECT_EQ(tables[4].cells.size(), 2u);
}

TEST_F(WordDocStatements, EveryFailureOfTheSequenceIsCapturedAndNothingIsSaved) {
  using orvane::WordDoc;
  using orvane::test::RecordingBackend;
  using Arrange = std::function<void(WordDoc&, RecordingBackend&)>;
  // For cases that need no database: the programme number keeps its starting value and no
  // statement is queued.
  const Arrange nothing = [](WordDoc&, RecordingBackend&) {};
  // Queues a statement whose single column is named Address. That column is stricter than an
  // ordinary bookmark column, where a Null just leaves the bookmark empty: here Null fails with 94
  // and blank text with 13.
  const auto queueAddress = [](Variant value) {
    return [value](WordDoc& object, RecordingBackend& server) {
      std::string sql = "SELECT home AS Address";
      server.answer(sql, {{"Address"}, {{value}}});
      object.AddSqlBookMark(sql);
    };
  };
  // Sets the programme number first, so that generation reaches the programme and activity
  // statements, then applies the change that makes the case fail.
  const auto withStatement = [](Arrange more) {
    return [more = std::move(more)](WordDoc& object, RecordingBackend& server) {
      object.IndProgrammeRef = 1;
      more(object, server);
    };
  };
  struct Case {
    std::string what;
    Arrange arrange;
    std::string templateName;
    Optional<std::uint8_t> protectDoc;
    // ErrNo is text, so the numbers are written as strings.
    std::string number;
    std::string description;  // a part of ErrDesc
  };
  const std::string sample = orvane::test::sampleTemplate();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // case reads it. Its name has the right extension but its content is not a zip archive.
  std::ofstream(path("text.dotx")) << "text";
  const Case cases[] = {
      {"a missing template", nothing, path("none.dotx"), {}, "5", "none.dotx\" does not exist"},
      {"a template that is no zip",
       nothing,
       path("text.dotx"),
       {},
       "5",
       "not a .docx or .dotx file"},
      {"no connection string",
       withStatement(
           [](WordDoc& object, RecordingBackend&) { object.DNSConnectionString.clear(); }),
       sample,
       {},
       "-2147467259",
       ""},
      {"a rejected statement",
       withStatement([](WordDoc&, RecordingBackend& server) {
         server.fail("SELECT ip.value", orvane::Error(-2147217900, "Invalid column name"));
       }),
       sample,
       {},
       "-2147217900",
       "Invalid column name"},
      {"a Null address column",
       queueAddress(Variant::null()),
       sample,
       {},
       "94",
       "Invalid use of Null"},
      {"an empty address column", queueAddress(Variant(" ")), sample, {}, "13", "Type mismatch"},
      {"a period number past 16 bits",
       withStatement([](WordDoc&, RecordingBackend& server) {
         // The largest signed 16-bit number is 32767, so 40000 cannot be held as a period number.
         answerActivities(server, {activity(40000, "Year", Variant("Course"), "")});
       }),
       sample,
       {},
       "6",
       "Overflow"},
      {"an unknown table format",
       withStatement([](WordDoc& object, RecordingBackend&) { object.WordTableFormat = 50; }),
       sample,
       {},
       "5",
       "no table format 50"},
      {"an unknown protection type", nothing, sample, std::uint8_t{9}, "5", "no protection type 9"},
  };
  for (const Case& c : cases) {
    // A new server and object for each case keep scripted answers, queued statements and a
    // captured failure from reaching the next one. The save path is shared, which works because no
    // case may leave a file there.
    RecordingBackend caseServer;
    WordDoc object;
    object.DNSConnectionString = caseServer.connectionString();
    c.arrange(object, caseServer);
    EXPECT_FALSE(generate(object, c.templateName, c.protectDoc)) << c.what;
    EXPECT_EQ(object.ErrNo, c.number) << c.what;
    // Finding an empty text gives position 0, so the case without a connection string is judged by
    // its number alone.
    EXPECT_NE(object.ErrDesc.find(c.description), std::string::npos)
        << c.what << ": " << object.ErrDesc;
    EXPECT_FALSE(fs::exists(path("statement.docx"))) << c.what;
  }
}

TEST_F(WordDocStatements, ASuccessLeavesTheCapturedFailureAsItWas) {
  EXPECT_FALSE(generate(path("none.dotx")));
  EXPECT_TRUE(generate(orvane::test::sampleTemplate()));
  // The second run succeeded, yet the error fields still describe the first. A caller must
  // therefore go by the returned value, not by ErrNo, to know how the latest run ended.
  EXPECT_EQ(doc.ErrNo, "5");
  EXPECT_NE(doc.ErrDesc.find("none.dotx"), std::string::npos);
}

TEST_F(WordDocStatements, WithoutTheStatementBookmarkTheDocumentIsSavedAndTheResultIsFalse) {
  const std::string noStatement = path("letter.dotx");
  // This template has a programmeName bookmark but not the one that marks where the statement
  // goes.
  orvane::test::writeTemplate(noStatement,
                              "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"programmeName\"/><w:r>"
                              "<w:t>name</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>");
  doc.IndProgrammeRef = 12;
  EXPECT_FALSE(generate(noStatement));
  // False comes back without a captured failure, so the two have to be told apart by ErrNo. The
  // document was saved with its bookmark text untouched, and no statement was sent although a
  // programme number was set.
  EXPECT_EQ(doc.ErrNo, "");
  EXPECT_EQ(SavedDocument(path("statement.docx")).bookmarkText("programmeName"), "name");
  EXPECT_TRUE(server.statements().empty());
}

TEST_F(WordDocStatements, QueuedStatementsFillBookmarksWithoutAStatement) {
  std::string sql = "SELECT label_name AS memberName";
  // Each column fills the bookmark of the same name. The blanks around the member's name must be
  // trimmed, and the Null must replace the template's text with nothing.
  server.answer(
      sql, {{"memberName", "programmeName"}, {{Variant("  Ms F McAllister  "), Variant::null()}}});
  doc.AddSqlBookMark(sql);
  ASSERT_TRUE(generate(orvane::test::sampleTemplate())) << doc.ErrDesc;
  const SavedDocument saved(path("statement.docx"));
  EXPECT_EQ(saved.bookmarkText("memberName"), "Ms F McAllister");
  EXPECT_EQ(saved.bookmarkText("programmeName"), "");
  // No programme number was set, so no period or course tables are written.
  EXPECT_TRUE(saved.tables().empty());
  // A second run on the same object runs the queued statement again.
  ASSERT_TRUE(generate(orvane::test::sampleTemplate()));
  EXPECT_EQ(server.statementsStartingWith(sql).size(), 2u);
}

TEST_F(WordDocStatements, ElevenStatementsQueueAndTheTwelfthFails) {
  for (int i = 0; i < 11; ++i) {
    std::string sql = "SELECT " + std::to_string(i) + " AS memberName";
    doc.AddSqlBookMark(sql);
  }
  std::string twelfth = "SELECT 11 AS memberName";
  // The failure goes straight to the caller of AddSqlBookMark instead of being kept in ErrNo, and
  // the eleven statements queued before it still run.
  EXPECT_EQ(failureOf([&] { doc.AddSqlBookMark(twelfth); }).number, 9);
  ASSERT_TRUE(generate(orvane::test::sampleTemplate()));
  EXPECT_EQ(server.statements().size(), 11u);
  EXPECT_TRUE(server.statementsStartingWith(twelfth).empty());
}

TEST_F(WordDocStatements, TheDocumentIsProtectedOnlyWhenProtectDocIsGiven) {
  ASSERT_TRUE(generate(orvane::test::sampleTemplate()));
  EXPECT_EQ(SavedDocument(path("statement.docx")).protection(), "");
  ASSERT_TRUE(generate(orvane::test::sampleTemplate(), std::uint8_t{3}));
  EXPECT_EQ(SavedDocument(path("statement.docx")).protection(), "readOnly");
  // 0 is a protection type of its own, so an Optional that holds 0 must not be treated like an
  // empty one.
  ASSERT_TRUE(generate(orvane::test::sampleTemplate(), std::uint8_t{0}));
  EXPECT_EQ(SavedDocument(path("statement.docx")).protection(), "trackedChanges");
}

TEST_F(WordDocStatements, AFailedSaveIsLoggedAndTheEngineStillEnds) {
  std::string templateName = orvane::test::sampleTemplate();
  // SetOptions and ClearOptions are called directly here, as the opening and closing steps around
  // a document, to see what each does with a failure.
  ASSERT_TRUE(doc.SetOptions(templateName));
  std::string saveName = path("no such folder/statement.docx");
  Optional<std::uint8_t> noProtection;
  // A failed save is not thrown: it gives false and one line in the event log.
  EXPECT_FALSE(doc.ClearOptions(saveName, noProtection));
  const std::string log = eventLog();
  EXPECT_NE(log.find(" Orvane Word Error: 5: cannot save the document as \"" + saveName),
            std::string::npos)
      << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  std::string name = "memberName", value = "x";
  // Adding a field fails because ClearOptions ended the engine even though the save went wrong.
  // Another SetOptions is needed before further work.
  EXPECT_EQ(failureOf([&] { doc.AddBookmarkField(name, value); }).number, 5);
  // Protection failures are the caller's, before anything is saved.
  ASSERT_TRUE(doc.SetOptions(templateName));
  saveName = path("statement.docx");
  Optional<std::uint8_t> badProtection(7);
  // Unlike a failed save, an unknown protection type is thrown to the caller.
  EXPECT_EQ(failureOf([&] { doc.ClearOptions(saveName, badProtection); }).number, 5);
  EXPECT_FALSE(fs::exists(saveName));
}

TEST_F(WordDocStatements, ANegativeTableFormatBecomesNone) {
  doc.IndProgrammeRef = 1;
  doc.WordTableFormat = -3;
  answerActivities(server, {activity(1, "Year 2024", Variant("Ethics"), "")});
  ASSERT_TRUE(generate(orvane::test::sampleTemplate()));
  // The field itself is changed from -3 to 0, not just the value used for the run.
  EXPECT_EQ(doc.WordTableFormat, 0);
  // The first row already belongs to period 1, so table 0 is its heading and table 1 its course
  // table.
  EXPECT_EQ(SavedDocument(path("statement.docx")).tables().at(1).style, "");
}

TEST_F(WordDocStatements, TheObjectKeepsItsOwnConnectionString) {
  orvane::frame::state().CurrentConnectionString = "sqlite:elsewhere.db";
  doc.DNSConnectionString.clear();
  std::string templateName = orvane::test::sampleTemplate();
  std::string saveName = path("statement.docx");
  std::string connectionString = server.connectionString();
  Optional<std::uint8_t> noProtection;
  doc.IndProgrammeRef = 1;
  ASSERT_TRUE(doc.GenerateCPDDocument(templateName, saveName, connectionString, noProtection));
  // The argument is stored in the object while the shared state keeps its value. The two
  // statements that reach the server show which string the run used.
  EXPECT_EQ(doc.DNSConnectionString, server.connectionString());
  EXPECT_EQ(orvane::frame::state().CurrentConnectionString, "sqlite:elsewhere.db");
  EXPECT_EQ(server.statements().size(), 2u);
}

}  // namespace
