/*
 * Reads, edits and writes the XML of a document part through pugixml handles. Parsing yields an
 * owned document; the editing functions then work on nodes inside it, and serializing turns the
 * tree back into bytes. Insertions that must respect a schema sequence go through ensureChild,
 * which compares positions in an order table, while new text goes through appendText, which turns
 * control characters into elements. The node handles own nothing, so the document must outlive
 * them.
 */
#include "documents/docx/xml.hpp"

#include <algorithm>
#include <sstream>

#include "orvane/error.hpp"
#include "text/unicode.hpp"

namespace orvane::docx::xml {
namespace {

// Code points XML 1.0 can carry as character data, besides tab and the line ends.
bool isXmlChar(char32_t cp) {
  // The gap between the first two ranges holds the surrogates, which are not characters on their
  // own. 0x1F fails all three ranges, 0x20 passes the first.
  return (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The position of name in order; names it does not list come after all it lists.
std::size_t rank(Order order, std::string_view name) {
  // A name that is not found yields end(), so its rank is the size of the table, one more than the
  // last listed position.
  const auto found = std::find(order.begin(), order.end(), name);
  return static_cast<std::size_t>(found - order.begin());
}

// Position in this table is what ensureChild compares, so moving an entry changes where new run
// properties are inserted.
constexpr std::string_view kRunPropertyOrder[] = {"w:rStyle",
                                                  "w:rFonts",
                                                  "w:b",
                                                  "w:bCs",
                                                  "w:i",
                                                  "w:iCs",
                                                  "w:caps",
                                                  "w:smallCaps",
                                                  "w:strike",
                                                  "w:dstrike",
                                                  "w:outline",
                                                  "w:shadow",
                                                  "w:emboss",
                                                  "w:imprint",
                                                  "w:noProof",
                                                  "w:snapToGrid",
                                                  "w:vanish",
                                                  "w:webHidden",
                                                  "w:color",
                                                  "w:spacing",
                                                  "w:w",
                                                  "w:kern",
                                                  "w:position",
                                                  "w:sz",
                                                  "w:szCs",
                                                  "w:highlight",
                                                  "w:u",
                                                  "w:effect",
                                                  "w:bdr",
                                                  "w:shd",
                                                  "w:fitText",
                                                  "w:vertAlign",
                                                  "w:rtl",
                                                  "w:cs",
                                                  "w:em",
                                                  "w:lang",
                                                  "w:eastAsianLayout",
                                                  "w:specVanish",
                                                  "w:oMath"};

// With one entry, w:rPr ranks 0 and any other element 1, so a missing w:rPr is inserted before the
// first child element of the run.
constexpr std::string_view kRunOrder[] = {"w:rPr"};

}  // namespace

std::unique_ptr<pugi::xml_document> parse(const std::string& bytes, std::string_view partName) {
  // The document is held by pointer because nodes refer into it: it can change owner without
  // moving in memory.
  auto document = std::make_unique<pugi::xml_document>();
  // White space alone in an element is kept: a w:t holding one space is text a reader sees.
  const pugi::xml_parse_result result = document->load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
      pugi::encoding_auto);
  if (!result) {
    throw err::invalidArgument("the part " + std::string(partName) + " is not well-formed XML (" +
                               result.description() + " at byte " + std::to_string(result.offset) +
                               ")");
  }
  return document;
}

std::string serialize(const pugi::xml_document& document) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  // The declaration is switched off here because the line above has already written one, with the
  // standalone attribute.
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

bool is(pugi::xml_node node, std::string_view name) {
  // A null node has another type than node_element, so callers may pass the result of a failed
  // look-up and get false.
  return node.type() == pugi::node_element && name == node.name();
}

pugi::xml_node ensureChild(pugi::xml_node parent, const char* name, Order order) {
  if (pugi::xml_node existing = parent.child(name)) return existing;
  const std::size_t wanted = rank(order, name);
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Inserts before the first element that ranks higher. For w:b (rank 2) among w:rFonts (1) and
    // w:sz (23), the first is passed over and w:b lands before w:sz. An equal rank does not stop
    // the search, so unlisted names are appended at the end.
    if (child.type() == pugi::node_element && rank(order, child.name()) > wanted) {
      return parent.insert_child_before(name, child);
    }
  }
  return parent.append_child(name);
}

void setAttribute(pugi::xml_node node, const char* name, std::string_view value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  // The view need not end in a null character, which set_value requires, hence the temporary
  // string.
  attribute.set_value(std::string(value).c_str());
}

void appendText(pugi::xml_node run, std::string_view text) {
  std::string pending;
  // Text gathers in pending until a break, a tab or the end of the input forces it out, so a
  // stretch of plain characters becomes one w:t. Without the flush before each w:br or w:tab, the
  // elements would come out in the wrong order.
  const auto flush = [&] {
    if (pending.empty()) return;
    pugi::xml_node t = run.append_child("w:t");
    t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(pending.c_str());
    pending.clear();
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = text::nextCodePoint(text, pos);
    // "a\r\nb" gives a w:t with a, one w:br and a w:t with b; "\n\r" gives two breaks, since only
    // a line feed after a carriage return is absorbed.
    if (cp == '\r' || cp == '\n' || cp == '\v' || cp == '\f') {
      // A carriage return and line feed together end one line.
      if (cp == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
      flush();
      pugi::xml_node br = run.append_child("w:br");
      if (cp == '\f') br.append_attribute("w:type") = "page";
    } else if (cp == '\t') {
      flush();
      run.append_child("w:tab");
    } else if (isXmlChar(cp)) {
      text::appendUtf8(pending, cp);
    }
  }
  flush();
  // Empty text, or text whose characters were all dropped, still leaves the run with a w:t.
  // Content the run had before the call counts too, so nothing is added to a run that already has
  // some.
  if (!run.child("w:t") && !run.child("w:br") && !run.child("w:tab")) {
    run.append_child("w:t").append_attribute("xml:space") = "preserve";
  }
}

pugi::xml_node insertRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node properties,
                         std::string_view text) {
  pugi::xml_node run =
      before ? parent.insert_child_before("w:r", before) : parent.append_child("w:r");
  // The properties go in before the text because w:rPr has to be the first child of a run.
  if (properties) run.append_copy(properties);
  appendText(run, text);
  return run;
}

pugi::xml_node paragraphStart(pugi::xml_node paragraph) {
  pugi::xml_node first = paragraph.first_child();
  return is(first, "w:pPr") ? first.next_sibling() : first;
}

pugi::xml_node splitParagraph(pugi::xml_node paragraph, pugi::xml_node at) {
  pugi::xml_node second = paragraph.parent().insert_child_after("w:p", paragraph);
  if (pugi::xml_node properties = paragraph.child("w:pPr")) {
    second.append_copy(properties);
    // Removed after the copy was made, so the section break survives in the second paragraph
    // alone.
    properties.remove_child("w:sectPr");
  }
  while (at) {
    // The next sibling is read before the move; afterwards the node is the last child of the new
    // paragraph and has no next sibling, which would end the loop after one step.
    pugi::xml_node next = at.next_sibling();
    second.append_move(at);
    at = next;
  }
  return second;
}

pugi::xml_node runBefore(pugi::xml_node parent, pugi::xml_node before) {
  // Walks backwards, so the nearest preceding child that is or contains a run decides the result.
  pugi::xml_node node = before ? before.previous_sibling() : parent.last_child();
  for (; node; node = node.previous_sibling()) {
    if (is(node, "w:r")) return node;
    // For a wrapper such as a hyperlink, the last of its nested runs is the one closest to the
    // starting point.
    pugi::xpath_node_set runs = node.select_nodes(".//w:r");
    if (!runs.empty()) return runs[runs.size() - 1].node();
  }
  return {};
}

std::string visibleText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (is(child, "w:t")) {
      text += child.text().get();
    } else if (is(child, "w:tab")) {
      text += '\t';
    } else if (is(child, "w:br") || is(child, "w:cr")) {
      text += '\n';
    } else if (child.type() == pugi::node_element) {
      // Other elements are descended into, so the text of runs inside wrappers is joined in
      // document order.
      text += visibleText(child);
    }
  }
  return text;
}

bool isEmptyParagraph(pugi::xml_node paragraph) {
  for (pugi::xpath_node found : paragraph.select_nodes(".//w:r")) {
    for (pugi::xml_node child : found.node().children()) {
      // The test looks at elements, not at text: a run with an empty w:t already makes the
      // paragraph count as non-empty.
      if (child.type() == pugi::node_element && !is(child, "w:rPr")) return false;
    }
  }
  return true;
}

void makeBold(pugi::xml_node node) {
  for (pugi::xpath_node found : node.select_nodes(".//w:r")) {
    // Runs without properties get a w:rPr first, because both bold elements have to sit inside it.
    pugi::xml_node properties = ensureChild(found.node(), "w:rPr", kRunOrder);
    // An explicit w:val="0" would switch bold off again.
    ensureChild(properties, "w:b", kRunPropertyOrder).remove_attribute("w:val");
    ensureChild(properties, "w:bCs", kRunPropertyOrder).remove_attribute("w:val");
  }
}

}  // namespace orvane::docx::xml
