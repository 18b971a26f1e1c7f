#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "documents/docx/table.hpp"

namespace orvane::docx {

class Document;

// The insertion point of a document and what it selects: nothing, the text just inserted, or the
// table just made from it. One line is one paragraph.
class Selection {
 public:
  // Starts at the beginning of the document.
  explicit Selection(Document& document);

  // Puts the insertion point in paragraph, before its child `before` (at its end when null).
  void setInsertionPoint(pugi::xml_node paragraph, pugi::xml_node before);

  // Back to the beginning of the document, selecting nothing.
  void reset();

  // Whether the insertion point or the selection lies in node, so that removing node would take it.
  bool isWithin(pugi::xml_node node) const;

  // Adds a paragraph break at the insertion point; the insertion point starts the new paragraph.
  void typeParagraph();

  // Moves the insertion point onto the line below. From a selected table it moves to the paragraph
  // after the table (added when there is none). From a line it moves to the next paragraph only
  // when that paragraph is empty: text that follows is never written into, so the insertion point
  // stays where it is.
  void moveDown();

  // Moves the insertion point to the end of its line.
  void endOfLine();

  // Inserts text at the insertion point, formatted as the run before it; each line end starts a new
  // paragraph. The selection grows to cover the inserted text and the insertion point follows it.
  void insertAfter(std::string_view text);

  // Turns the selected text into a table: one row per line (a line end closing the text adds no
  // row), cells split at `separator`, rows padded to the longest. What preceded the text on its
  // first line stays as a paragraph above the table and what followed it on its last line as a
  // paragraph below. A table directly under another joins it; the result is the joined table, and
  // the table is then selected. Error 5 when no inserted text is selected.
  Table convertToTable(std::string_view separator);

 private:
  enum class Kind { Point, Text, Table };

  // Ends a text or table selection, leaving the insertion point after it.
  void collapse();

  Document& document_;
  Kind kind_ = Kind::Point;
  pugi::xml_node paragraph_;
  pugi::xml_node before_;
  // A text selection starts before startBefore_ in startParagraph_ (at its end when null) and ends
  // at the insertion point.
  pugi::xml_node startParagraph_;
  pugi::xml_node startBefore_;
  std::string text_;
  pugi::xml_document runProperties_;
  pugi::xml_node table_;
};

}  // namespace orvane::docx
