/*
 * Measures, formats and reshapes the tables of a document by editing their w:tbl elements directly
 * in the pugixml tree. A Table owns no data: it holds a node handle and a pointer to its Document,
 * which supplies the character width, the text width and the style names, so edits show in the
 * tree at once. Column widths come from fitting, from sharing among tables, from the equal split
 * of a new table or from a join, and each of these ends in applyGrid, which keeps the grid, the
 * cell widths and the spans in agreement. Rows and cells are looked up afresh on each call.
 */
#include "documents/docx/table.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "documents/docx/document.hpp"
#include "documents/docx/xml.hpp"
#include "orvane/error.hpp"
#include "text/unicode.hpp"

namespace orvane::docx {
namespace {

// WordprocessingML prescribes the sequence of the children of w:tblPr, and of w:tcPr below, so
// these lists go to xml::ensureChild together with the name wanted. Keep them in the schema's
// sequence when adding a name.
constexpr std::string_view kTablePropertyOrder[] = {"w:tblStyle",
                                                    "w:tblpPr",
                                                    "w:tblOverlap",
                                                    "w:bidiVisual",
                                                    "w:tblStyleRowBandSize",
                                                    "w:tblStyleColBandSize",
                                                    "w:tblW",
                                                    "w:jc",
                                                    "w:tblCellSpacing",
                                                    "w:tblInd",
                                                    "w:tblBorders",
                                                    "w:shd",
                                                    "w:tblLayout",
                                                    "w:tblCellMar",
                                                    "w:tblLook",
                                                    "w:tblCaption",
                                                    "w:tblDescription"};
constexpr std::string_view kCellPropertyOrder[] = {
    "w:cnfStyle", "w:tcW",   "w:gridSpan",      "w:hMerge",    "w:vMerge", "w:tcBorders", "w:shd",
    "w:noWrap",   "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"};
constexpr std::string_view kRowPropertyOrder[] = {
    "w:cnfStyle",  "w:divId",    "w:gridBefore", "w:gridAfter",      "w:wBefore", "w:wAfter",
    "w:cantSplit", "w:trHeight", "w:tblHeader",  "w:tblCellSpacing", "w:jc",      "w:hidden"};
constexpr std::string_view kRowOrder[] = {"w:tblPrEx", "w:trPr"};
// Both stand before the first w:tr of a table.
constexpr std::string_view kTableOrder[] = {"w:tblPr", "w:tblGrid"};
constexpr std::string_view kParagraphOrder[] = {"w:pPr"};
// Only the front of the w:pPr sequence is needed here, since w:keepNext comes right after w:pStyle
// and is the one paragraph property this code adds.
constexpr std::string_view kParagraphPropertyOrder[] = {"w:pStyle", "w:keepNext"};
constexpr std::string_view kCellOrder[] = {"w:tcPr"};

// Narrowest column a fitted table gets, and what the cell margins take with a little room to
// spare, in twentieths of a point.
constexpr int kMinimumColumn = 400;
constexpr int kCellMargins = 320;
// Texts up to this many characters keep to one line.
constexpr std::size_t kUnbrokenLength = 20;

// Collects the direct children of that name, so rows of a table nested in a cell are not counted.
// The result is a snapshot: joinWithTableAbove can move the rows to another parent while it loops
// over it.
std::vector<pugi::xml_node> elements(pugi::xml_node parent, const char* name) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node n : parent.children(name)) found.push_back(n);
  return found;
}

// The number of grid columns the cell covers. A missing w:tcPr, w:gridSpan or w:val reads as 1
// through pugixml's null handles, and zero or a negative number is raised to 1, so adding up spans
// always moves forward.
int spanOf(pugi::xml_node cell) {
  return std::max(1, cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
}

// Reads the widths from the grid, not from the cells. A column without a width counts as
// kMinimumColumn, and a table without a grid gives an empty list.
std::vector<int> gridWidths(pugi::xml_node table) {
  std::vector<int> widths;
  for (pugi::xml_node column : table.child("w:tblGrid").children("w:gridCol")) {
    widths.push_back(column.attribute("w:w").as_int(kMinimumColumn));
  }
  return widths;
}

// The type "dxa" means twentieths of a point, the unit of the widths in this code.
void setWidth(pugi::xml_node node, int width) {
  xml::setAttribute(node, "w:w", std::to_string(width));
  xml::setAttribute(node, "w:type", "dxa");
}

// Makes the grid the given columns and every row cover all of them (the last cell of a short row
// spans what it lacks), with each cell as wide as the columns it spans.
void applyGrid(pugi::xml_node table, const std::vector<int>& widths) {
  // The grid is rebuilt from nothing, so columns left from an earlier layout do not survive.
  pugi::xml_node grid = xml::ensureChild(table, "w:tblGrid", kTableOrder);
  while (grid.first_child()) grid.remove_child(grid.first_child());
  for (int width : widths) {
    grid.append_child("w:gridCol").append_attribute("w:w") = std::to_string(width).c_str();
  }
  const int columns = static_cast<int>(widths.size());
  for (pugi::xml_node row : table.children("w:tr")) {
    std::vector<pugi::xml_node> cells = elements(row, "w:tc");
    if (cells.empty()) continue;
    int covered = 0;
    for (pugi::xml_node cell : cells) covered += spanOf(cell);
    // In a grid of 5 columns, a row whose cells span 1 and 2 covers 3, so its last cell goes from
    // 2 to 2 + 5 - 3 = 4. A row that already covers the grid or more is left as it is.
    if (covered < columns) {
      pugi::xml_node properties = xml::ensureChild(cells.back(), "w:tcPr", kCellOrder);
      xml::setAttribute(xml::ensureChild(properties, "w:gridSpan", kCellPropertyOrder), "w:val",
                        std::to_string(spanOf(cells.back()) + columns - covered));
    }
    int column = 0;
    for (pugi::xml_node cell : cells) {
      // Read again after the padding above, so the last cell's width includes the columns it has
      // just gained.
      const int span = spanOf(cell);
      int width = 0;
      // The second bound keeps a row that covers more than the grid from reading past widths;
      // columns beyond the grid add nothing to the cell's width.
      for (int c = column; c < column + span && c < columns; ++c) width += widths[c];
      column += span;
      pugi::xml_node properties = xml::ensureChild(cell, "w:tcPr", kCellOrder);
      setWidth(xml::ensureChild(properties, "w:tcW", kCellPropertyOrder), width);
      pugi::xml_node spanNode = properties.child("w:gridSpan");
      // A span of one is what a cell has without the element.
      if (spanNode && span == 1) properties.remove_child(spanNode);
    }
  }
}

// Counts from the rows rather than from w:tblGrid, so the fit does not depend on the grid being up
// to date. Gives 0 for a table without cells.
int columnCount(pugi::xml_node table) {
  int columns = 0;
  for (pugi::xml_node row : table.children("w:tr")) {
    int covered = 0;
    for (pugi::xml_node cell : row.children("w:tc")) covered += spanOf(cell);
    columns = std::max(columns, covered);
  }
  return columns;
}

// What a cell's text needs, in twentieths of a point: on one line, and with its lines broken
// between words. A short text (a date, a number, a label) is never broken.
struct Needs {
  int widest;
  int narrowest;
};

// Estimates with one width for every character rather than measuring glyphs. At a character width
// of 100, "Annual membership fee" has 21 characters, over the limit of 20, so widest is 21 * 100 +
// 320 = 2420 and narrowest follows the 10 letters of "membership": 1320.
Needs needsOf(pugi::xml_node cell, int characterWidth) {
  const std::string text = xml::visibleText(cell);
  std::size_t longestLine = 0;
  std::size_t longestWord = 0;
  std::size_t line = 0;
  std::size_t word = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = text::nextCodePoint(text, pos);
    // A code point above 0xFFFF counts as two, as it would in UTF-16.
    line = cp == '\n' ? 0 : line + (cp > 0xFFFF ? 2 : 1);
    // Only a space or a line end closes a word, so a hyphenated word counts whole.
    word = cp == '\n' || cp == ' ' ? 0 : word + (cp > 0xFFFF ? 2 : 1);
    longestLine = std::max(longestLine, line);
    longestWord = std::max(longestWord, word);
  }
  // Past a page's worth the count no longer matters, and the widths stay far from overflow.
  longestLine = std::min<std::size_t>(longestLine, 100000);
  longestWord = std::min<std::size_t>(longestWord, 100000);
  // For a short text both needs come out equal, which is what stops autoFitContents from narrowing
  // its column unless even the narrowest widths overfill the page.
  const std::size_t unbroken = longestLine <= kUnbrokenLength ? longestLine : longestWord;
  return {static_cast<int>(longestLine) * characterWidth + kCellMargins,
          static_cast<int>(unbroken) * characterWidth + kCellMargins};
}

// w:sz counts eighths of a point, so 4 draws a half-point line.
pugi::xml_node border(pugi::xml_node borders, const char* side) {
  pugi::xml_node b = borders.append_child(side);
  b.append_attribute("w:val") = "single";
  b.append_attribute("w:sz") = "4";
  b.append_attribute("w:space") = "0";
  b.append_attribute("w:color") = "auto";
  return b;
}

void keepParagraphWithNext(pugi::xml_node paragraph) {
  xml::ensureChild(xml::ensureChild(paragraph, "w:pPr", kParagraphOrder), "w:keepNext",
                   kParagraphPropertyOrder);
}

}  // namespace

// Copying a Table copies the handle, not the table: both copies edit the same node. The document
// has to outlive them.
Table::Table(Document& document, pugi::xml_node table) : document_(&document), table_(table) {}

int Table::rowCount() const { return static_cast<int>(elements(table_, "w:tr").size()); }

// Counts w:tc elements, not grid columns: a cell spanning three columns is one cell.
int Table::cellCount(int row) const {
  const std::vector<pugi::xml_node> rows = elements(table_, "w:tr");
  if (row < 1 || row > static_cast<int>(rows.size())) return 0;
  return static_cast<int>(elements(rows[row - 1], "w:tc").size());
}

// Works in three passes: measure the cells, widen columns for the cells that span several, then
// choose widths between each column's narrowest and widest need. Both lists start at
// kMinimumColumn, so an empty column keeps that width.
void Table::autoFitContents() {
  const int columns = columnCount(table_);
  if (columns == 0) return;
  std::vector<int> widest(columns, kMinimumColumn);
  std::vector<int> narrowest(columns, kMinimumColumn);
  const int characterWidth = document_->characterWidth();
  struct Spanning {
    int first;
    int span;
    Needs needs;
  };
  std::vector<Spanning> spanning;
  for (pugi::xml_node row : table_.children("w:tr")) {
    int column = 0;
    for (pugi::xml_node cell : row.children("w:tc")) {
      const int span = spanOf(cell);
      const Needs needs = needsOf(cell, characterWidth);
      if (span == 1) {
        widest[column] = std::max(widest[column], needs.widest);
        narrowest[column] = std::max(narrowest[column], needs.narrowest);
      } else {
        // Held back until the single cells have set their columns; otherwise a spanning cell would
        // widen a column that a later row makes wide enough anyway.
        spanning.push_back({column, std::min(span, columns - column), needs});
      }
      column += span;
      if (column >= columns) break;
    }
  }
  // A cell over several columns widens the last of them when together they are too narrow.
  const auto widen = [](std::vector<int>& widths, const Spanning& s, int need) {
    const auto first = widths.begin() + s.first;
    const int have = std::accumulate(first, first + s.span, 0);
    // With columns of 400 and 600 and a need of 1500, the last column grows by 500 to 1100.
    if (have < need) widths[s.first + s.span - 1] += need - have;
  };
  // Each cell sees the widths as the earlier ones left them, so two cells over the same columns do
  // not add their needs twice.
  for (const Spanning& s : spanning) {
    widen(widest, s, s.needs.widest);
    widen(narrowest, s, s.needs.narrowest);
  }
  // Every column on one line when the page allows; otherwise each column gets what its words need
  // and the room left is shared in proportion to what the columns' lines would take beyond that.
  // Words too long for the page share the page beyond the narrowest column in proportion.
  const int available = document_->textWidth();
  const long long wide = std::accumulate(widest.begin(), widest.end(), 0LL);
  const long long narrow = std::accumulate(narrowest.begin(), narrowest.end(), 0LL);
  std::vector<int> widths = widest;
  // Moves low towards high by the fraction room / whole. The division rounds down, so the shares
  // may fall a few units short of the room but do not exceed it. The guard covers columns that are
  // all at the minimum, where whole is 0.
  const auto share = [](int low, int high, long long room, long long whole) {
    return low + static_cast<int>(whole > 0 ? (high - low) * room / whole : 0);
  };
  const long long floor = static_cast<long long>(columns) * kMinimumColumn;
  // When the widest needs fit, the loop does not run and they stand. Otherwise, with 9000
  // available, narrowest needs of 1000 and 2000 and widest of 4000 and 8000, the room is 6000 out
  // of 9000, giving 3000 and 6000. With narrowest needs of 5400 and 10400 and 8800 available, the
  // page is shared from 400 up instead, giving 3066 and 5733. If even the minimum widths overfill
  // the page, the room is 0 and each column gets 400.
  for (int c = 0; c < columns && wide > available; ++c) {
    widths[c] =
        narrow >= available
            ? share(kMinimumColumn, narrowest[c], std::max(available - floor, 0LL), narrow - floor)
            : share(narrowest[c], widest[c], available - narrow, wide - narrow);
  }
  // Undoes the fixed width and layout that setColumnWidths sets: without w:tblLayout a table is
  // laid out automatically, and the widths written below are preferred ones.
  pugi::xml_node properties = xml::ensureChild(table_, "w:tblPr", kTableOrder);
  pugi::xml_node width = xml::ensureChild(properties, "w:tblW", kTablePropertyOrder);
  xml::setAttribute(width, "w:w", "0");
  xml::setAttribute(width, "w:type", "auto");
  properties.remove_child("w:tblLayout");
  applyGrid(table_, widths);
}

void Table::autoFormat(int format, const AutoFormatOptions& options) {
  // An unknown number fails here, before anything changes.
  const std::string style = format == 0 ? std::string() : document_->tableStyle(format);
  pugi::xml_node properties = xml::ensureChild(table_, "w:tblPr", kTableOrder);
  // Only format 0 is sure to have an empty name here; it drops the style, and the removal of the
  // borders below then leaves the table without lines of its own.
  if (style.empty()) {
    properties.remove_child("w:tblStyle");
  } else {
    xml::setAttribute(xml::ensureChild(properties, "w:tblStyle", kTablePropertyOrder), "w:val",
                      style);
  }
  // A format replaces the lines a conversion drew.
  properties.remove_child("w:tblBorders");
  // The bits say which conditional parts of the style apply, with 0x400 turning vertical banding
  // off. The default options give 0x20 + 0x80 + 0x400, written as "04A0".
  const unsigned look = (options.headingRows ? 0x20u : 0u) | (options.lastRow ? 0x40u : 0u) |
                        (options.firstColumn ? 0x80u : 0u) | (options.lastColumn ? 0x100u : 0u) |
                        0x400u;
  pugi::xml_node node = xml::ensureChild(properties, "w:tblLook", kTablePropertyOrder);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", look);
  xml::setAttribute(node, "w:val", hex);
  // The same choices again as separate attributes, since w:tblLook can carry either form. A change
  // to the bits above has to be made here too, or the two disagree.
  xml::setAttribute(node, "w:firstRow", options.headingRows ? "1" : "0");
  xml::setAttribute(node, "w:lastRow", options.lastRow ? "1" : "0");
  xml::setAttribute(node, "w:firstColumn", options.firstColumn ? "1" : "0");
  xml::setAttribute(node, "w:lastColumn", options.lastColumn ? "1" : "0");
  xml::setAttribute(node, "w:noHBand", "0");
  xml::setAttribute(node, "w:noVBand", "1");
  if (options.autoFit) autoFitContents();
}

// Counts columns as cellCount does, by cells rather than by grid columns. A row or a column out of
// range falls through to the one error at the end.
void Table::setBold(int row, int column) {
  const std::vector<pugi::xml_node> rows = elements(table_, "w:tr");
  if (row >= 1 && row <= static_cast<int>(rows.size())) {
    const std::vector<pugi::xml_node> cells = elements(rows[row - 1], "w:tc");
    if (column >= 1 && column <= static_cast<int>(cells.size())) {
      xml::makeBold(cells[column - 1]);
      return;
    }
  }
  throw err::invalidArgument("the table has no cell (" + std::to_string(row) + ", " +
                             std::to_string(column) + ")");
}

void Table::keepRowsWhole() {
  for (pugi::xml_node row : table_.children("w:tr")) {
    xml::ensureChild(xml::ensureChild(row, "w:trPr", kRowOrder), "w:cantSplit", kRowPropertyOrder);
  }
}

// Bold and keep-with-next go on the cells' own paragraphs; the latter ties the header to the
// second row. A table without rows is left unchanged.
void Table::makeHeaderRow() {
  pugi::xml_node row = table_.child("w:tr");
  if (!row) return;
  xml::ensureChild(xml::ensureChild(row, "w:trPr", kRowOrder), "w:tblHeader", kRowPropertyOrder);
  for (pugi::xml_node cell : row.children("w:tc")) {
    xml::makeBold(cell);
    for (pugi::xml_node paragraph : cell.children("w:p")) keepParagraphWithNext(paragraph);
  }
}

// Keep-with-next binds a paragraph only to the one after it, so the whole chain has to be marked:
// the cells of each row, then the empty paragraphs below. The first sibling that is not an empty
// paragraph ends the chain and stays unmarked, as it is what the table is kept with.
void Table::keepWithNext() {
  for (pugi::xml_node row : table_.children("w:tr")) {
    for (pugi::xml_node cell : row.children("w:tc")) {
      for (pugi::xml_node paragraph : cell.children("w:p")) keepParagraphWithNext(paragraph);
    }
  }
  for (pugi::xml_node next = table_.next_sibling();
       xml::is(next, "w:p") && xml::isEmptyParagraph(next); next = next.next_sibling()) {
    keepParagraphWithNext(next);
  }
}

std::vector<int> Table::columnWidths() const { return gridWidths(table_); }

// The counterpart of autoFitContents: a total width and a fixed layout make the widths binding. A
// later autoFitContents, or autoFormat with autoFit on, replaces them.
void Table::setColumnWidths(const std::vector<int>& widths) {
  pugi::xml_node properties = xml::ensureChild(table_, "w:tblPr", kTableOrder);
  setWidth(xml::ensureChild(properties, "w:tblW", kTablePropertyOrder),
           std::accumulate(widths.begin(), widths.end(), 0));
  xml::setAttribute(xml::ensureChild(properties, "w:tblLayout", kTablePropertyOrder), "w:type",
                    "fixed");
  applyGrid(table_, widths);
}

// Grids of 1000, 3000 and of 2000, 1000, 1000 combine to 2000, 3000, 1000. With 3000 available,
// that total of 6000 is halved to 1000, 1500, 500. Tables without any grid columns leave
// everything unchanged.
void shareColumnWidths(std::vector<Table>& tables, int available) {
  std::vector<int> widths;
  for (const Table& table : tables) {
    const std::vector<int> own = table.columnWidths();
    if (own.size() > widths.size()) widths.resize(own.size(), 0);
    for (std::size_t c = 0; c < own.size(); ++c) widths[c] = std::max(widths[c], own[c]);
  }
  if (widths.empty()) return;
  const long long total = std::accumulate(widths.begin(), widths.end(), 0LL);
  if (total > available && total > 0) {
    for (int& width : widths) {
      // The product is taken in 64 bits so that it cannot overflow. kMinimumColumn takes
      // precedence over the proportion, so a very narrow column is raised to it even if the sum
      // then passes available.
      width = std::max(kMinimumColumn,
                       static_cast<int>(width * static_cast<long long>(available) / total));
    }
  }
  // Each table gets the full list; in one with fewer columns, applyGrid lets the last cell of a
  // row span the extra ones.
  for (Table& table : tables) table.setColumnWidths(widths);
}

// The node `before` must have a parent, as the table is inserted there as its preceding sibling.
pugi::xml_node buildTable(pugi::xml_node before, const std::vector<std::vector<std::string>>& rows,
                          pugi::xml_node runProperties, int width) {
  pugi::xml_node table = before.parent().insert_child_before("w:tbl", before);
  pugi::xml_node properties = table.append_child("w:tblPr");
  pugi::xml_node tableWidth = properties.append_child("w:tblW");
  tableWidth.append_attribute("w:w") = "0";
  tableWidth.append_attribute("w:type") = "auto";
  pugi::xml_node borders = properties.append_child("w:tblBorders");
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    border(borders, side);
  }
  // Appended empty to hold its place ahead of the rows; applyGrid fills it once the longest row is
  // known.
  table.append_child("w:tblGrid");
  std::size_t columns = 0;
  for (const auto& cells : rows) {
    columns = std::max(columns, cells.size());
    pugi::xml_node row = table.append_child("w:tr");
    for (const std::string& text : cells) {
      pugi::xml_node cell = row.append_child("w:tc");
      cell.append_child("w:tcPr");
      // Every cell holds a paragraph, an empty one too.
      pugi::xml_node paragraph = cell.append_child("w:p");
      if (!text.empty()) xml::insertRun(paragraph, pugi::xml_node(), runProperties, text);
    }
  }
  // Without cells there is no grid to fill, and the test also keeps the division from a zero
  // divisor. Rounding down may leave a few units of width unused: 9000 over 7 columns gives 1285
  // each, 8995 in total.
  if (columns > 0) {
    applyGrid(table, std::vector<int>(columns, width / static_cast<int>(columns)));
  }
  return table;
}

// Nodes that are not elements, such as whitespace or comments, do not separate two tables, but a
// paragraph between them does, and the table is then returned as it was.
pugi::xml_node joinWithTableAbove(pugi::xml_node table) {
  pugi::xml_node above = table.previous_sibling();
  while (above && above.type() != pugi::node_element) above = above.previous_sibling();
  if (!xml::is(above, "w:tbl")) return table;
  const std::vector<int> aboveWidths = gridWidths(above);
  // Read before the rows move, because the table and its grid are removed below.
  const std::vector<int> belowWidths = gridWidths(table);
  for (pugi::xml_node row : elements(table, "w:tr")) above.append_move(row);
  // The table's own properties go with it, so the moved rows take on the style and borders of the
  // table above. Handles to the removed table are no longer valid; callers go on with the returned
  // node.
  table.parent().remove_child(table);
  // The grid of the table with more columns serves both.
  applyGrid(above, belowWidths.size() > aboveWidths.size() ? belowWidths : aboveWidths);
  return above;
}

}  // namespace orvane::docx
