#pragma once

#include <pugixml.hpp>

// The table formats that sites store by number (WordTableFormat): 1-3 Simple 1-3, 4-7 Classic 1-4,
// 8-10 Colorful 1-3, 11-15 Columns 1-5, 16-23 Grid 1-8, 24-31 List 1-8, 32-34 3D effects 1-3,
// 35 Contemporary, 36 Elegant, 37 Professional, 38-39 Subtle 1-2, 40-42 Web 1-3. Each is a table
// style under the name word processors know it by; a document that lacks one gets its definition.
namespace orvane::docx {

struct TableFormat {
  const char* id;
  const char* name;
  const char* outer;    // outside edges: "single", "thick", "double" or "none"
  const char* insideH;  // lines between rows
  const char* insideV;  // lines between columns
  const char* lineColor;
  const char* headingFill;   // shading of the heading row, "" for none
  const char* headingColor;  // text colour of the heading row, "" for that of the body
  bool headingBold;
  bool headingItalic;
  const char* bandFill;  // shading of every second body row, "" for none
  const char* firstColumnFill;
  bool firstColumnBold;
};

// The format of that number (1 to 42); error 5 for any other.
const TableFormat& tableFormat(int number);

// Writes the style definition of the format into an empty w:style element.
void writeTableStyle(pugi::xml_node style, const TableFormat& format);

}  // namespace orvane::docx
