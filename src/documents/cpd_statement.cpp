// The CPD statement of WordDoc: for one individual's programme, each period as a heading table
// followed by a table of its activities, written at the template's "CPDStatement" bookmark.
#include <memory>
#include <string>
#include <vector>

#include "db/dialect.hpp"
#include "db/pool.hpp"
#include "documents/docx/document.hpp"
#include "documents/docx/selection.hpp"
#include "documents/docx/table.hpp"
#include "orvane/worddoc.hpp"

namespace orvane {
namespace {

constexpr const char* kStatementBookmark = "CPDStatement";

// The programme's own values, under the names of the template bookmarks they fill.
std::string programmeStatement(const db::Dialect& d, std::int32_t indProgrammeRef) {
  // JOIN binds tighter than the comma, so the status and grade joins hang on ip alone and leave
  // their values Null when nothing matches. The programme and its unit are matched in the WHERE
  // clause instead, so a programme whose unit has no lookup row gives no row at all.
  return "SELECT ip.value AS " + d.alias("programmeValue") + ", " + d.date106("ip.start_date") +
         " AS " + d.alias("programmeStart") + ", " + d.date106("ip.end_date") + " AS " +
         d.alias("programmeEnd") + ", ips.lookup_full_desc AS " + d.alias("programmeStatus") +
         ", cgl.lookup_full_desc AS " + d.alias("programmeGrade") + ", cp.description AS " +
         d.alias("programmeName") + ", cpu.lookup_full_desc AS " + d.alias("programmeUnit") +
         " FROM cpd_programme cp, ind_programme ip LEFT JOIN lookup ips ON ip.status = "
         "ips.lookup_ref LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref LEFT JOIN lookup "
         "cgl ON cg.grade_lookup_ref = cgl.lookup_ref, lookup cpu WHERE cp.programme_ref = "
         "ip.programme_ref AND cpu.lookup_ref = cp.unit AND ip.ind_prog_ref = " +
         std::to_string(indProgrammeRef);
}

// One row per activity, the rows of a period together, periods and activities in date order.
std::string activityStatement(const db::Dialect& d, std::int32_t indProgrammeRef) {
  // Activities are matched in the WHERE clause, so a period without any gives no row and gets no
  // heading. Grade and objective come through LEFT JOINs: an activity without an objective keeps
  // its row, with obj_desc as ''.
  return "SELECT cp.period_ref AS periodRef, cp.description AS periodDesc, ip.value AS "
         "periodValue, " +
         d.date106("ip.start_date") + " AS periodStart, " + d.date106("ip.end_date") +
         " AS periodEnd, cgl.lookup_full_desc AS periodGrade, cc.description AS courseDesc, "
         "ic.value AS courseValue, ic.detail AS courseDescription, " +
         d.isNull("co.description, ''") + " AS obj_desc, " + d.date106("ic.start_date") +
         " AS courseStart, " + d.date106("ic.end_date") +
         " AS courseEnd FROM ind_period ip  LEFT JOIN cpd_grade cg ON ip.grade_ref = cg.grade_ref "
         "LEFT JOIN lookup cgl ON cg.grade_lookup_ref = cgl.lookup_ref, cpd_period cp, ind_cpd ic "
         "LEFT JOIN cpd_source cs ON cs.ind_cpd_ref = ic.ind_CPD_ref LEFT JOIN cpd_object co ON "
         "co.object_ref = cs.object_ref, cpd_course cc WHERE cp.period_ref = ip.period_ref AND "
         "cc.course_ref = ic.course_ref AND ip.ind_period_ref = ic.ind_period_ref AND "
         "ip.ind_prog_ref = " +
         std::to_string(indProgrammeRef) +
         " ORDER BY ip.start_date asc, ip.end_date asc, ic.start_date asc, ic.end_date asc";
}

// A column's text; a Null adds nothing.
std::string textOf(const db::Rows& rows, const char* column) {
  const Variant value = rows.field(column);
  // A period without a grade arrives here as Null, for instance, and its Grade cell stays empty.
  return value.isNull() ? std::string() : value.toString();
}

}  // namespace

bool WordDoc::BuildCpdStatement() {
  docx::Document& doc = document();
  if (!doc.hasBookmark(kStatementBookmark)) return false;
  // Statements take the server-specific pieces from the dialect of the object's own server.
  const db::Dialect& dialect = db::borrow(DNSConnectionString)->dialect();
  FillBookmarksFromSql(programmeStatement(dialect, IndProgrammeRef), "");

  db::PooledConnection connection = db::borrow(DNSConnectionString);
  const std::unique_ptr<db::Rows> rows =
      connection->query(activityStatement(dialect, IndProgrammeRef));
  doc.selectBookmark(kStatementBookmark);
  docx::Selection& selection = doc.selection();
  const auto writeTableRow = [&](const std::string& text) {
    selection.insertAfter(text);
    return selection.convertToTable("|");
  };

  std::int16_t currentPeriod = 0;
  std::string pendingRows;
  std::vector<docx::Table> courseTables;
  // The period heading just written, kept on the page of the activities under it once they follow.
  pugi::xml_node headingTable;
  const auto keepHeadingWithActivities = [&] {
    if (headingTable) docx::Table(doc, headingTable).keepWithNext();
    headingTable = pugi::xml_node();
  };
  for (; !rows->eof(); rows->next()) {
    const std::int16_t periodRef = rows->field("periodRef").toInteger();
    if (periodRef != currentPeriod) {
      if (!pendingRows.empty()) {
        InsertCourseTable(pendingRows);
        courseTables.push_back(*lastTable_);
        keepHeadingWithActivities();
      }
      selection.typeParagraph();
      selection.moveDown();
      selection.endOfLine();
      // Three conversions, each directly under the last: one heading table of three rows.
      writeTableRow("Period Name:|" + textOf(*rows, "periodDesc"));
      selection.moveDown();
      selection.endOfLine();
      writeTableRow("Start:|" + textOf(*rows, "periodStart") + "|End:|" +
                    textOf(*rows, "periodEnd"));
      selection.moveDown();
      selection.endOfLine();
      lastTable_ = std::make_unique<docx::Table>(writeTableRow(
          "Value:|" + textOf(*rows, "periodValue") + "|Grade:|" + textOf(*rows, "periodGrade")));
      lastTable_->autoFitContents();
      lastTable_->autoFormat(0);
      for (auto [row, column] : {std::pair{1, 1}, {2, 1}, {2, 3}, {3, 1}, {3, 3}}) {
        lastTable_->setBold(row, column);
      }
      lastTable_->keepRowsWhole();
      pendingRows.clear();
      headingTable = lastTable_->node();
    }
    std::string objective = textOf(*rows, "obj_desc");
    if (!objective.empty()) objective += " - ";
    currentPeriod = periodRef;
    pendingRows += objective + textOf(*rows, "courseDesc") + "|" + textOf(*rows, "courseValue") +
                   "|" + textOf(*rows, "courseStart") + "|" + textOf(*rows, "courseEnd") + "|" +
                   textOf(*rows, "courseDescription") + "\r\n";
  }
  // Also when there were no rows: a programme without periods shows the header row alone.
  InsertCourseTable(pendingRows);
  courseTables.push_back(*lastTable_);
  keepHeadingWithActivities();
  // A reader compares the periods' activities column by column, so every period's table has the
  // same columns; the heading tables keep fitting their own text.
  docx::shareColumnWidths(courseTables, doc.textWidth());
  lastTable_.reset();
  return true;
}

void WordDoc::InsertCourseTable(const std::string& rowText) {
  docx::Selection& selection = document().selection();
  selection.moveDown();
  selection.typeParagraph();
  selection.moveDown();
  selection.endOfLine();
  selection.insertAfter("Name|Value|Start|End|Description\r\n" + rowText);
  lastTable_ = std::make_unique<docx::Table>(selection.convertToTable("|"));
  if (WordTableFormat < 0) WordTableFormat = 0;
  docx::AutoFormatOptions options;
  options.firstColumn = false;
  lastTable_->autoFormat(WordTableFormat, options);
  // Printed, an activity stays on one page, and a table that runs onto the next page repeats
  // its column names there.
  lastTable_->keepRowsWhole();
  lastTable_->makeHeaderRow();
  selection.moveDown();
  selection.endOfLine();
}

}  // namespace orvane
