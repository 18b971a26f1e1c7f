/*
 * Tracks where text goes into the document and what was last inserted, as a place, a stretch of
 * text or a table. A place is a paragraph and the child that new content goes before, with a null
 * child meaning the paragraph's end. insertAfter() starts or extends a text selection,
 * convertToTable() accepts only that state and leaves a table selected, and collapse() turns
 * either back into a place. The node handles must stay alive between calls, and isWithin() tells
 * whether a node holds one of them.
 */
#include "documents/docx/selection.hpp"

#include <vector>

#include "documents/docx/document.hpp"
#include "documents/docx/xml.hpp"
#include "orvane/error.hpp"

namespace orvane::docx {
namespace {

// The lines of text, split at a carriage return and line feed, a lone carriage return or a lone
// line feed. Text ending in a line end has an empty last line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Skips the line feed of a pair, which would otherwise count as the end of another, empty
    // line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> splitCells(std::string_view line, std::string_view separator) {
  std::vector<std::string> cells;
  // An empty separator would match at start forever, so the line stays one cell. Otherwise "a,,b"
  // with "," gives a, an empty cell and b.
  if (separator.empty()) return {std::string(line)};
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(separator, start)) != std::string_view::npos;
       start = at + separator.size()) {
    cells.emplace_back(line.substr(start, at - start));
  }
  cells.emplace_back(line.substr(start));
  return cells;
}

// Removes the children of paragraph from `from` up to, not including, `to` (null: the end).
void removeChildren(pugi::xml_node paragraph, pugi::xml_node from, pugi::xml_node to) {
  while (from && from != to) {
    // Taken first, since a removed node can no longer lead to its sibling.
    pugi::xml_node next = from.next_sibling();
    paragraph.remove_child(from);
    from = next;
  }
}

bool contains(pugi::xml_node outer, pugi::xml_node inner) {
  for (; inner; inner = inner.parent()) {
    if (inner == outer) return true;
  }
  return false;
}

}  // namespace

Selection::Selection(Document& document) : document_(document) { reset(); }

void Selection::setInsertionPoint(pugi::xml_node paragraph, pugi::xml_node before) {
  kind_ = Kind::Point;
  paragraph_ = paragraph;
  before_ = before;
  startParagraph_ = startBefore_ = table_ = pugi::xml_node();
  text_.clear();
}

void Selection::reset() {
  pugi::xml_node body = document_.body();
  pugi::xml_node first = body.child("w:p");
  if (!first) first = body.prepend_child("w:p");
  setInsertionPoint(first, xml::paragraphStart(first));
}

bool Selection::isWithin(pugi::xml_node node) const {
  for (pugi::xml_node held : {paragraph_, before_, startParagraph_, startBefore_, table_}) {
    if (held && contains(node, held)) return true;
  }
  return false;
}

void Selection::collapse() {
  if (kind_ == Kind::Table) {
    pugi::xml_node next = table_.next_sibling();
    // Typing below a table needs a paragraph right after it, so one is made when something else or
    // nothing follows.
    if (!xml::is(next, "w:p")) next = table_.parent().insert_child_after("w:p", table_);
    setInsertionPoint(next, xml::paragraphStart(next));
  } else if (kind_ == Kind::Text) {
    setInsertionPoint(paragraph_, before_);
  }
}

void Selection::typeParagraph() {
  collapse();
  pugi::xml_node second = xml::splitParagraph(paragraph_, before_);
  setInsertionPoint(second, xml::paragraphStart(second));
}

void Selection::moveDown() {
  const bool fromTable = kind_ == Kind::Table;
  collapse();
  if (fromTable) return;
  pugi::xml_node next = paragraph_.next_sibling();
  // Only an empty paragraph is entered; otherwise the insertion point stays in its own paragraph.
  if (xml::is(next, "w:p") && xml::isEmptyParagraph(next)) {
    setInsertionPoint(next, xml::paragraphStart(next));
  }
}

void Selection::endOfLine() {
  collapse();
  before_ = pugi::xml_node();
}

void Selection::insertAfter(std::string_view text) {
  if (text.empty()) return;
  if (kind_ == Kind::Table) collapse();
  if (kind_ == Kind::Point) {
    // The formatting is copied once, when the selection starts, from the run before the point;
    // later calls and the table cells reuse it.
    runProperties_.reset();
    if (pugi::xml_node properties = xml::runBefore(paragraph_, before_).child("w:rPr")) {
      runProperties_.append_copy(properties);
    }
    startParagraph_ = paragraph_;
    startBefore_ = before_;
    kind_ = Kind::Text;
  }
  const std::vector<std::string_view> lines = splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      const bool startsHere = startBefore_ == before_ && startParagraph_ == paragraph_;
      pugi::xml_node second = xml::splitParagraph(paragraph_, before_);
      // A selection that began at the split point now begins at the end of the first half.
      if (startsHere) startBefore_ = pugi::xml_node();
      paragraph_ = second;
      before_ = xml::paragraphStart(second);
    }
    if (lines[i].empty()) continue;
    const pugi::xml_node run =
        xml::insertRun(paragraph_, before_, runProperties_.first_child(), lines[i]);
    // The run goes in ahead of before_, so a selection still starting there must start at the run
    // instead, or it would miss its first text.
    if (startBefore_ == before_ && startParagraph_ == paragraph_) startBefore_ = run;
  }
  text_ += text;
}

Table Selection::convertToTable(std::string_view separator) {
  if (kind_ != Kind::Text) {
    throw err::invalidArgument("no inserted text is selected to convert to a table");
  }
  std::vector<std::string_view> lines = splitLines(text_);
  // A closing line end adds no row: "a,b", "c" and an empty last line give two rows, and the
  // resize below pads the second to c and an empty cell.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  std::vector<std::vector<std::string>> rows;
  std::size_t columns = 0;
  for (std::string_view line : lines) {
    rows.push_back(splitCells(line, separator));
    columns = std::max(columns, rows.back().size());
  }
  for (auto& row : rows) row.resize(columns);

  // Take the inserted text out, leaving what was before it and what followed it.
  const pugi::xml_node first = startParagraph_;
  pugi::xml_node tail = paragraph_;
  if (first == paragraph_) {
    removeChildren(first, startBefore_, before_);
    // What followed the text moves to the paragraph that will stand below the table.
    tail = xml::splitParagraph(first, before_);
  } else {
    removeChildren(first, startBefore_, pugi::xml_node());
    for (pugi::xml_node p = first.next_sibling(); p != paragraph_;) {
      pugi::xml_node next = p.next_sibling();
      p.parent().remove_child(p);
      p = next;
    }
    removeChildren(paragraph_, xml::paragraphStart(paragraph_), before_);
  }
  if (!xml::paragraphStart(first)) {
    // The line held nothing but the text: the table takes its place. Its section break, if any,
    // went with the split to the paragraph below.
    first.parent().remove_child(first);
  }
  pugi::xml_node table =
      buildTable(tail, rows, runProperties_.first_child(), document_.textWidth());
  table = joinWithTableAbove(table);
  setInsertionPoint(tail, xml::paragraphStart(tail));
  // These come after setInsertionPoint(), which resets both to a plain point.
  kind_ = Kind::Table;
  table_ = table;
  return Table(document_, table);
}

}  // namespace orvane::docx
