/*
 * Keeps the built-in table formats as rows of constants and writes a chosen one out as a
 * WordprocessingML table style. A format number leads through tableFormat to a row of kFormats,
 * and writeTableStyle turns that row into the children of a style element, with small helpers for
 * borders, shading and conditional parts. The position of a row is its number, so a row added or
 * moved in the middle renumbers those behind it. In the rows an empty string means that the format
 * sets no such colour. Nothing here changes after start-up; the output goes only into the node the
 * caller passes.
 */
#include "documents/docx/table_styles.hpp"

#include <iterator>
#include <string>
#include <string_view>

#include "orvane/error.hpp"

namespace orvane::docx {
namespace {

// clang-format off
constexpr TableFormat kFormats[] = {
    // id                  name                     outer     insideH   insideV   lines     heading   heading   bold   italic band      first col bold
    {"TableSimple1",       "Table Simple 1",        "single", "single", "none",   "000000", "",       "",       true,  false, "",       "",       false},
    {"TableSimple2",       "Table Simple 2",        "none",   "none",   "single", "000000", "",       "",       true,  false, "",       "",       true},
    {"TableSimple3",       "Table Simple 3",        "single", "none",   "none",   "000000", "000000", "FFFFFF", true,  false, "",       "",       false},
    {"TableClassic1",      "Table Classic 1",       "thick",  "single", "single", "000000", "",       "",       false, true,  "",       "",       false},
    {"TableClassic2",      "Table Classic 2",       "single", "single", "single", "000000", "800080", "FFFFFF", true,  false, "",       "",       true},
    {"TableClassic3",      "Table Classic 3",       "single", "single", "single", "000000", "000080", "FFFFFF", true,  false, "C0C0C0", "",       false},
    {"TableClassic4",      "Table Classic 4",       "single", "single", "single", "000000", "000080", "FFFFFF", true,  false, "",       "C0C0C0", true},
    {"TableColorful1",     "Table Colorful 1",      "thick",  "none",   "none",   "000000", "000000", "FFFFFF", true,  true,  "DDEEEE", "",       true},
    {"TableColorful2",     "Table Colorful 2",      "single", "none",   "none",   "000000", "800000", "FFFFFF", true,  true,  "FFFFCC", "",       false},
    {"TableColorful3",     "Table Colorful 3",      "thick",  "single", "single", "000080", "008080", "FFFFFF", true,  false, "",       "C0C0C0", true},
    {"TableColumns1",      "Table Columns 1",       "none",   "none",   "single", "000000", "",       "",       true,  false, "",       "C0C0C0", true},
    {"TableColumns2",      "Table Columns 2",       "single", "none",   "single", "000000", "C0C0C0", "",       true,  false, "",       "",       true},
    {"TableColumns3",      "Table Columns 3",       "thick",  "none",   "single", "000080", "000080", "FFFFFF", true,  false, "",       "",       true},
    {"TableColumns4",      "Table Columns 4",       "none",   "none",   "double", "000000", "",       "",       true,  false, "",       "EEEEEE", true},
    {"TableColumns5",      "Table Columns 5",       "single", "none",   "single", "808080", "808080", "FFFFFF", true,  false, "",       "",       false},
    {"TableGrid1",         "Table Grid 1",          "single", "single", "single", "000000", "",       "",       false, false, "",       "",       false},
    {"TableGrid2",         "Table Grid 2",          "none",   "single", "single", "000000", "",       "",       true,  false, "",       "",       true},
    {"TableGrid3",         "Table Grid 3",          "thick",  "single", "single", "000000", "",       "",       true,  false, "",       "",       true},
    {"TableGrid4",         "Table Grid 4",          "double", "single", "single", "000000", "",       "",       true,  false, "",       "",       false},
    {"TableGrid5",         "Table Grid 5",          "thick",  "single", "single", "000000", "C0C0C0", "",       true,  false, "",       "",       true},
    {"TableGrid6",         "Table Grid 6",          "thick",  "single", "single", "000000", "",       "",       true,  false, "EEEEEE", "",       false},
    {"TableGrid7",         "Table Grid 7",          "single", "single", "single", "000000", "",       "",       true,  true,  "",       "",       true},
    {"TableGrid8",         "Table Grid 8",          "single", "single", "single", "000080", "000080", "FFFFFF", true,  false, "",       "",       false},
    {"TableList1",         "Table List 1",          "single", "none",   "none",   "000000", "FFFFCC", "",       true,  true,  "",       "",       false},
    {"TableList2",         "Table List 2",          "none",   "none",   "none",   "008000", "",       "",       true,  false, "CCFFCC", "",       false},
    {"TableList3",         "Table List 3",          "single", "none",   "none",   "000080", "",       "000080", true,  false, "",       "",       false},
    {"TableList4",         "Table List 4",          "single", "single", "none",   "000000", "000000", "FFFFFF", true,  false, "",       "",       false},
    {"TableList5",         "Table List 5",          "thick",  "single", "none",   "000000", "",       "",       true,  false, "",       "",       true},
    {"TableList6",         "Table List 6",          "thick",  "none",   "none",   "000000", "808080", "FFFFFF", true,  false, "EEEEEE", "",       false},
    {"TableList7",         "Table List 7",          "none",   "none",   "none",   "000000", "C0C0C0", "",       true,  false, "EEEEEE", "",       true},
    {"TableList8",         "Table List 8",          "none",   "none",   "none",   "000000", "000080", "FFFFFF", true,  false, "DDDDFF", "",       false},
    {"Table3Deffects1",    "Table 3D effects 1",    "thick",  "single", "single", "808080", "C0C0C0", "",       true,  false, "",       "",       false},
    {"Table3Deffects2",    "Table 3D effects 2",    "thick",  "single", "single", "808080", "C0C0C0", "",       true,  false, "",       "C0C0C0", true},
    {"Table3Deffects3",    "Table 3D effects 3",    "thick",  "none",   "none",   "808080", "C0C0C0", "",       true,  false, "EEEEEE", "",       false},
    {"TableContemporary",  "Table Contemporary",    "none",   "thick",  "none",   "FFFFFF", "000000", "FFFFFF", true,  false, "EEEEEE", "",       false},
    {"TableElegant",       "Table Elegant",         "double", "single", "single", "000000", "",       "",       false, false, "",       "",       false},
    {"TableProfessional",  "Table Professional",    "single", "single", "single", "000000", "000000", "FFFFFF", true,  false, "",       "",       false},
    {"TableSubtle1",       "Table Subtle 1",        "none",   "none",   "none",   "000000", "",       "",       true,  false, "EEFFEE", "",       false},
    {"TableSubtle2",       "Table Subtle 2",        "none",   "none",   "single", "808080", "",       "",       true,  false, "",       "EEEEFF", true},
    {"TableWeb1",          "Table Web 1",           "double", "single", "single", "808080", "",       "",       true,  false, "",       "",       false},
    {"TableWeb2",          "Table Web 2",           "thick",  "single", "single", "808080", "",       "",       true,  false, "",       "",       false},
    {"TableWeb3",          "Table Web 3",           "thick",  "double", "double", "808080", "",       "",       true,  false, "",       "",       false},
};
// clang-format on

void addBorder(pugi::xml_node borders, const char* side, std::string_view kind, const char* color) {
  // The side is written even for "none", so that the style says outright that it has no line
  // there.
  pugi::xml_node b = borders.append_child(side);
  const bool none = kind == "none";
  // "thick" is a word of the format rows only: it becomes a "single" line with a larger size.
  // Other kinds, such as "double", go out under their own name. The std::string supplies the
  // terminating zero a string_view need not have, and it lives until the assignment has copied the
  // text.
  b.append_attribute("w:val") = none              ? "nil"
                                : kind == "thick" ? "single"
                                                  : std::string(kind).c_str();
  // A "nil" border draws nothing, so size, spacing and colour would have no meaning.
  if (none) return;
  // Sizes are in eighths of a point: 12 is a line of one and a half points, 4 of half a point.
  b.append_attribute("w:sz") = kind == "thick" ? "12" : "4";
  b.append_attribute("w:space") = "0";
  b.append_attribute("w:color") = color;
}

void addShading(pugi::xml_node tcPr, const char* fill) {
  // The pattern "clear" puts nothing over the background, so the cell shows the plain fill colour;
  // w:color would be that of the pattern.
  pugi::xml_node shd = tcPr.append_child("w:shd");
  shd.append_attribute("w:val") = "clear";
  shd.append_attribute("w:color") = "auto";
  shd.append_attribute("w:fill") = fill;
}

// One conditional part of the style (heading row, first column, banded rows).
void addConditional(pugi::xml_node style, const char* type, bool bold, bool italic,
                    const char* color, const char* fill) {
  // A part that would set nothing is left out altogether. Table Grid 1 has no bold, no italic and
  // no colours for its heading, first column or bands, so its style consists of spacing, borders
  // and margins alone. Colour and fill are read without a null check: pass "" for none, never a
  // null pointer.
  if (!bold && !italic && *color == '\0' && *fill == '\0') return;
  pugi::xml_node part = style.append_child("w:tblStylePr");
  part.append_attribute("w:type") = type;
  // A part with a fill alone, such as the band of Table Grid 6, gets no empty w:rPr.
  if (bold || italic || *color != '\0') {
    pugi::xml_node rPr = part.append_child("w:rPr");
    // Bold, italic and colour are appended in the order the schema gives them within w:rPr.
    if (bold) rPr.append_child("w:b");
    if (italic) rPr.append_child("w:i");
    if (*color != '\0') rPr.append_child("w:color").append_attribute("w:val") = color;
  }
  // The cell properties come after the run properties, as the schema wants them in w:tblStylePr.
  if (*fill != '\0') addShading(part.append_child("w:tcPr"), fill);
}

}  // namespace

// Numbers start at 1: 1 gives Table Simple 1 from index 0, and 42 gives Table Web 3 from index 41.
// The reference is to a constant that lasts as long as the program, so callers may keep it.
const TableFormat& tableFormat(int number) {
  // The upper bound follows the length of kFormats, but the 42 in the message is plain text and
  // has to be changed by hand when rows are added. Number 0 is refused here too; Table::autoFormat
  // deals with it, as no style, without asking for a format.
  if (number < 1 || number > static_cast<int>(std::size(kFormats))) {
    throw err::invalidArgument("there is no table format " + std::to_string(number) + " (0 to 42)");
  }
  return kFormats[number - 1];
}

// Expects a style element that has none of this content yet: everything is appended, so a second
// call on the same node would double it. The calls follow the order the schema sets for a style:
// name, paragraph properties, table properties, then the conditional parts.
void writeTableStyle(pugi::xml_node style, const TableFormat& format) {
  style.append_attribute("w:type") = "table";
  // Tables refer to a style by w:styleId, through w:tblStyle, while w:name is the name shown to
  // users.
  style.append_attribute("w:styleId") = format.id;
  style.append_child("w:name").append_attribute("w:val") = format.name;
  // Paragraphs in the table get no space after them and single line spacing: with the rule "auto"
  // the line value counts in 240ths of a line, so 240 is one line.
  pugi::xml_node spacing = style.append_child("w:pPr").append_child("w:spacing");
  spacing.append_attribute("w:after") = "0";
  spacing.append_attribute("w:line") = "240";
  spacing.append_attribute("w:lineRule") = "auto";
  pugi::xml_node tblPr = style.append_child("w:tblPr");
  // A band is one row high, so the band2Horz part written at the end shades every second banded
  // row.
  tblPr.append_child("w:tblStyleRowBandSize").append_attribute("w:val") = "1";
  pugi::xml_node borders = tblPr.append_child("w:tblBorders");
  // The four outer sides share one kind of line, while the inner horizontal and vertical lines
  // have a kind each. All six use the format's one line colour.
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
    addBorder(borders, side, format.outer, format.lineColor);
  }
  addBorder(borders, "w:insideH", format.insideH, format.lineColor);
  addBorder(borders, "w:insideV", format.insideV, format.lineColor);
  pugi::xml_node margins = tblPr.append_child("w:tblCellMar");
  // Each side gets 108 twentieths of a point, or 5.4 points. Column fitting in table.cpp allows
  // for these margins in kCellMargins, so a larger value here needs a larger one there.
  for (const char* side : {"w:left", "w:right"}) {
    pugi::xml_node m = margins.append_child(side);
    m.append_attribute("w:w") = "108";
    m.append_attribute("w:type") = "dxa";
  }
  // The conditional parts only describe how a heading row, first column or band would look.
  // Whether a table shows them is up to its own w:tblLook, which Table::autoFormat writes from the
  // options.
  addConditional(style, "firstRow", format.headingBold, format.headingItalic, format.headingColor,
                 format.headingFill);
  // The format rows hold no italic setting and no text colour for the first column, so those are
  // fixed to false and empty.
  addConditional(style, "firstCol", format.firstColumnBold, false, "", format.firstColumnFill);
  // Only the second band is described, and only by its fill; the first keeps the look of the table
  // as a whole. A format without a band colour gets no such part.
  addConditional(style, "band2Horz", false, false, "", format.bandFill);
}

}  // namespace orvane::docx
