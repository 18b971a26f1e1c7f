#pragma once

#include <memory>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

// XML pieces shared by the engine's parts. Elements of the word-processing vocabulary are named
// with the "w:" prefix that every producer of these files declares for it.
namespace orvane::docx::xml {

inline constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The element order of a schema sequence, for inserting a child at its schema position.
using Order = std::span<const std::string_view>;

// Parses one part of a package; error 5 naming the part when it is not well-formed XML.
std::unique_ptr<pugi::xml_document> parse(const std::string& bytes, std::string_view partName);

// The part as UTF-8 XML with its declaration, without added white space (run text keeps its own).
std::string serialize(const pugi::xml_document& document);

// Whether node is an element of that name.
bool is(pugi::xml_node node, std::string_view name);

// The child element of that name, added at its place in `order` when there is none. Children
// whose names `order` does not list count as coming after all of those it lists.
pugi::xml_node ensureChild(pugi::xml_node parent, const char* name, Order order);

// Sets an attribute, adding it when absent.
void setAttribute(pugi::xml_node node, const char* name, std::string_view value);

// Appends text to a run: lines become w:br, tabs w:tab, form feeds page breaks, everything else
// w:t text with its spaces kept. Characters XML cannot carry (other control characters, ill-formed
// UTF-8, U+FFFE and U+FFFF) are left out or replaced by U+FFFD, so the part stays well-formed
// whatever the text holds.
void appendText(pugi::xml_node run, std::string_view text);

// A new w:r before `before` in parent (at the end when before is null), holding a copy of
// `properties` (a w:rPr, or null for none) and the text.
pugi::xml_node insertRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node properties,
                         std::string_view text);

// The first child of a paragraph after its properties, where its text starts (null when none).
pugi::xml_node paragraphStart(pugi::xml_node paragraph);

// Splits a paragraph before its child `at` (at its end when at is null): the new paragraph after it
// takes `at` and what follows, with a copy of the paragraph properties. A section break belongs to
// the paragraph end, so it moves to the new paragraph.
pugi::xml_node splitParagraph(pugi::xml_node paragraph, pugi::xml_node at);

// The last run among the children of parent before `before` (all of them when before is null),
// looking inside each child, or null when there is none.
pugi::xml_node runBefore(pugi::xml_node parent, pugi::xml_node before);

// The text a reader sees in node: w:t contents, with a tab for w:tab and a line feed for w:br.
std::string visibleText(pugi::xml_node node);

// Whether a paragraph shows nothing: no run holds more than its properties.
bool isEmptyParagraph(pugi::xml_node paragraph);

// Makes the runs of node bold (w:b and w:bCs in their place in each w:rPr).
void makeBold(pugi::xml_node node);

}  // namespace orvane::docx::xml
