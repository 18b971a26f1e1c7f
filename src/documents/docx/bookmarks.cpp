// Bookmarks of the document's text: w:bookmarkStart (with w:name and w:id) and the w:bookmarkEnd of
// the same w:id after it, at run level or between paragraphs, possibly spanning runs and
// paragraphs.
#include <optional>
#include <vector>

#include "documents/docx/document.hpp"
#include "documents/docx/selection.hpp"
#include "documents/docx/xml.hpp"
#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane::docx {
namespace {

struct Bookmark {
  pugi::xml_node start;
  pugi::xml_node end;
};

// The node after node in document order within root, or null.
pugi::xml_node following(pugi::xml_node node, pugi::xml_node root) {
  if (node.first_child()) return node.first_child();
  for (; node && node != root; node = node.parent()) {
    if (node.next_sibling()) return node.next_sibling();
  }
  return {};
}

bool isMarker(pugi::xml_node node) {
  return xml::is(node, "w:bookmarkStart") || xml::is(node, "w:bookmarkEnd");
}

std::optional<Bookmark> findBookmark(pugi::xml_node body, std::string_view name) {
  for (pugi::xml_node node = body.first_child(); node; node = following(node, body)) {
    if (!xml::is(node, "w:bookmarkStart") ||
        !text::equalNoCase(node.attribute("w:name").value(), name)) {
      continue;
    }
    const std::string_view id = node.attribute("w:id").value();
    for (pugi::xml_node end = following(node, body); end; end = following(end, body)) {
      if (xml::is(end, "w:bookmarkEnd") && id == end.attribute("w:id").value()) {
        return Bookmark{node, end};
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The run properties that replacement text takes: those of the first run it replaces, else those
// of the run just before the bookmark in its paragraph.
pugi::xml_node formattingFor(const std::vector<pugi::xml_node>& removed, pugi::xml_node start) {
  for (pugi::xml_node node : removed) {
    pugi::xml_node run = xml::is(node, "w:r") ? node : node.select_node(".//w:r").node();
    if (run) return run.child("w:rPr");
  }
  if (!xml::is(start.parent(), "w:p")) return {};
  return xml::runBefore(start.parent(), start).child("w:rPr");
}

}  // namespace

bool Document::hasBookmark(std::string_view name) { return findBookmark(body(), name).has_value(); }

bool Document::fillBookmark(std::string_view name, std::string_view text) {
  const std::optional<Bookmark> found = findBookmark(body(), name);
  if (!found) return false;
  const pugi::xml_node start = found->start;
  const pugi::xml_node end = found->end;
  const pugi::xml_node startParent = start.parent();
  const pugi::xml_node endParent = end.parent();

  // What lies between the markers, in document order, and where the one new run goes.
  std::vector<pugi::xml_node> removed;
  pugi::xml_node paragraph;
  pugi::xml_node before;
  pugi::xml_node merged;  // a paragraph whose remainder joins the target paragraph
  // Markers that share a paragraph (or an element inside one) enclose runs; otherwise they mark
  // the ends of whole or partial paragraphs.
  bool inParagraph = false;
  for (pugi::xml_node n = startParent; n && !inParagraph; n = n.parent()) {
    inParagraph = xml::is(n, "w:p");
  }
  if (startParent == endParent && inParagraph) {
    for (pugi::xml_node n = start.next_sibling(); n != end; n = n.next_sibling())
      removed.push_back(n);
    paragraph = startParent;
    before = end;
  } else {
    const pugi::xml_node startBlock = xml::is(startParent, "w:p") ? startParent : start;
    const pugi::xml_node endBlock = xml::is(endParent, "w:p") ? endParent : end;
    if (startBlock.parent() != endBlock.parent()) {
      throw err::invalidArgument("the bookmark \"" + std::string(name) +
                                 "\" crosses table cells or fields and cannot be filled");
    }
    if (startBlock != start) {
      for (pugi::xml_node n = start.next_sibling(); n; n = n.next_sibling()) removed.push_back(n);
    }
    for (pugi::xml_node n = startBlock.next_sibling(); n != endBlock; n = n.next_sibling()) {
      removed.push_back(n);
    }
    if (endBlock != end) {
      for (pugi::xml_node n = xml::paragraphStart(endBlock); n != end; n = n.next_sibling()) {
        removed.push_back(n);
      }
    }
    if (startBlock != start) {
      // Text over several paragraphs loses the paragraph ends inside it.
      paragraph = startBlock;
      if (endBlock != end) merged = endBlock;
    } else if (endBlock != end) {
      paragraph = endBlock;
      before = end;
    } else {
      paragraph = start.parent().insert_child_before("w:p", end);
      for (pugi::xml_node n : removed) {
        if (xml::is(n, "w:p") && n.child("w:pPr")) {
          paragraph.append_copy(n.child("w:pPr")).remove_child("w:sectPr");
          break;
        }
      }
    }
  }

  bool selectionLost = false;
  for (pugi::xml_node n : removed) selectionLost = selectionLost || selection_->isWithin(n);
  if (merged) selectionLost = selectionLost || selection_->isWithin(merged);

  const pugi::xml_node run = xml::insertRun(paragraph, before, formattingFor(removed, start), text);
  // Markers of other bookmarks inside the replaced content stay, so every start keeps its end.
  for (pugi::xml_node n : removed) {
    if (isMarker(n)) {
      paragraph.insert_move_before(n, run);
      continue;
    }
    for (pugi::xpath_node marker : n.select_nodes(".//w:bookmarkStart | .//w:bookmarkEnd")) {
      paragraph.insert_move_before(marker.node(), run);
    }
    n.parent().remove_child(n);
  }
  if (merged) {
    while (pugi::xml_node n = xml::paragraphStart(merged)) paragraph.append_move(n);
    merged.parent().remove_child(merged);
  }
  if (selectionLost) selection_->reset();
  return true;
}

void Document::selectBookmark(std::string_view name) {
  const std::optional<Bookmark> found = findBookmark(body(), name);
  if (!found) {
    throw err::invalidArgument("the document has no bookmark \"" + std::string(name) + "\"");
  }
  pugi::xml_node end = found->end;
  // Inside a paragraph the insertion point follows the end marker (or the run-level element that
  // holds it); between paragraphs it starts the paragraph that follows.
  for (pugi::xml_node n = end; n.parent(); n = n.parent()) {
    if (xml::is(n.parent(), "w:p")) {
      selection_->setInsertionPoint(n.parent(), n.next_sibling());
      return;
    }
  }
  pugi::xml_node next = end.next_sibling();
  if (!xml::is(next, "w:p")) next = end.parent().insert_child_after("w:p", end);
  selection_->setInsertionPoint(next, xml::paragraphStart(next));
}

}  // namespace orvane::docx
