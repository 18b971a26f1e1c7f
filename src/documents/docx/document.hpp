#pragma once

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "documents/docx/package.hpp"

namespace orvane::docx {

class Selection;

// One word-processing document, opened from a .docx or .dotx file and edited in memory until it is
// saved. Bookmark names compare without regard to letter case: a document cannot hold two
// bookmarks whose names differ only in case.
class Document {
 public:
  // Opens the file at path as a new document: a template gives a document, not a template, so
  // what is saved is a .docx whatever was opened. A missing file, one that is no zip archive, one
  // without a word-processing document part and a macro-enabled file each fail with error 5 and a
  // description naming the file.
  static std::unique_ptr<Document> open(const std::string& path);

  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document();

  // Whether the document's text has a bookmark of that name.
  bool hasBookmark(std::string_view name);

  // Replaces what the bookmark holds with text and keeps the bookmark around it. The text becomes
  // one run formatted as the first run it replaces; line ends in it become line breaks. False, with
  // nothing changed, when there is no such bookmark; error 5 when the bookmark crosses table cells.
  bool fillBookmark(std::string_view name, std::string_view text);

  // Moves the insertion point to the end of the bookmark; error 5 when there is no such bookmark.
  void selectBookmark(std::string_view name);

  // The insertion point and what it selects; it starts at the beginning of the document.
  Selection& selection();

  // Protects the document: -1 none, 0 tracked changes, 1 comments, 2 forms, 3 read only. Any other
  // number fails with error 5 and changes nothing.
  void protect(int type);

  // Writes the document as a .docx file (see Package::write: never half-written at path).
  void saveAs(const std::string& path);

  // The w:body of the document part.
  pugi::xml_node body();

  // The style id of table format `number` (1 to 42), adding the style to the document's styles
  // when it has none of that id or name.
  std::string tableStyle(int number);

  // The width between the page margins of the last section, in twentieths of a point.
  int textWidth();

  // A generous average width of one character of the document's default font size, in
  // twentieths of a point, for fitting columns to their text.
  int characterWidth();

 private:
  explicit Document(Package package);

  // Finds the document part, and makes a template's content type that of a document. `path` names
  // the file in messages.
  void findDocumentPart(const std::string& path);

  // The parsed part, parsed on first use and written back when the document is saved.
  pugi::xml_document& part(const std::string& name);
  // The part the document part relates to with a relationship of that type (its last word, e.g.
  // "styles"), or nullptr.
  pugi::xml_document* findRelatedPart(std::string_view type);
  // The part the document part relates to with a relationship of that type (its last word, e.g.
  // "styles"), made from `emptyXml` with the content type when the document has none.
  pugi::xml_document& relatedPart(std::string_view type, std::string_view contentType,
                                  const char* emptyXml);

  Package package_;
  std::string documentPart_;
  std::map<std::string, std::unique_ptr<pugi::xml_document>, std::less<>> parsed_;
  std::unique_ptr<Selection> selection_;
};

}  // namespace orvane::docx
