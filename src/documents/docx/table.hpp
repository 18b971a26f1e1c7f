#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace orvane::docx {

class Document;

// Which parts of a table format apply, besides its borders, shading, fonts and colours (which
// always do). The defaults are those of a format applied without options: heading row and first
// column formatted, last row and last column not, and the columns fitted to their contents.
struct AutoFormatOptions {
  bool headingRows = true;
  bool lastRow = false;
  bool firstColumn = true;
  bool lastColumn = false;
  bool autoFit = true;
};

// A table of a document. The handle stays valid while the table is in the document.
class Table {
 public:
  Table(Document& document, pugi::xml_node table);

  // Number of rows, and of cells in row `row` (1-based; 0 for a row that does not exist).
  int rowCount() const;
  int cellCount(int row) const;

  // Fits the columns to their contents, within the width between the page margins.
  void autoFitContents();

  // Applies table format `format`: 0 none (no style and no borders), 1 to 42 the table styles the
  // numbers name (Simple 1 ... Web 3), added to the document's styles when it lacks them. Any
  // other number fails with error 5 and changes nothing.
  void autoFormat(int format, const AutoFormatOptions& options = {});

  // Makes the text of cell (row, column) bold (both 1-based); error 5 when there is no such cell.
  void setBold(int row, int column);

  // Keeps every row on one page: a row that does not fit above the foot of a page moves to the
  // next page whole, so that no line of it stands apart from the rest.
  void keepRowsWhole();

  // Makes the first row the table's header row: repeated at the top of each page the table runs
  // onto, in bold so that it stands out from the rows under it, and never alone at the foot of a
  // page.
  void makeHeaderRow();

  // Keeps the table, and the empty paragraphs right after it, on the page of what follows them:
  // a heading never stands at the foot of a page apart from what it heads.
  void keepWithNext();

  // The widths of the columns, in twentieths of a point.
  std::vector<int> columnWidths() const;

  // Gives the columns these widths and keeps them: the table no longer fits itself to its text.
  void setColumnWidths(const std::vector<int>& widths);

  pugi::xml_node node() const { return table_; }

 private:
  Document* document_;
  pugi::xml_node table_;
};

// A new table before `before` (a child of the body or of a cell) of the rows' cells, each cell one
// paragraph with its text in a run formatted with `runProperties` (a w:rPr, or null). Columns share
// `width` equally and every border is a single line, as text converted to a table first looks.
pugi::xml_node buildTable(pugi::xml_node before, const std::vector<std::vector<std::string>>& rows,
                          pugi::xml_node runProperties, int width);

// Gives tables of the same columns the same column widths: each column as wide as the widest of
// it in any of them, narrowed in proportion when together they are wider than `available`.
void shareColumnWidths(std::vector<Table>& tables, int available);

// Two tables with nothing between them read as one, so a table directly under another is joined
// to it: its rows move into the table above. Gives the table that holds the rows.
pugi::xml_node joinWithTableAbove(pugi::xml_node table);

}  // namespace orvane::docx
