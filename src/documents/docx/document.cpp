/*
 * Turns the parts of a word-processing package into XML trees on demand and edits those trees in
 * place. Document::open reads the package, locates the main part through the package relationships
 * and only then creates the selection; the other methods rely on the part name found there. XML is
 * reached through part(), whose cache of parsed trees is the shared state, so an edit made by one
 * method is seen by the next. Settings and styles are looked up through the main part's
 * relationships, and relatedPart creates them when they are absent. The package's own bytes for a
 * parsed part stay out of date until saveAs serializes the trees back.
 */
#include "documents/docx/document.hpp"

#include <algorithm>
#include <utility>

#include "core/ascii_case.hpp"
#include "documents/docx/selection.hpp"
#include "documents/docx/table_styles.hpp"
#include "documents/docx/xml.hpp"
#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane::docx {
namespace {

constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
// Used only to write new relationships. Reading compares just the last word of a type, see
// endsWithWord.
constexpr std::string_view kRelationshipBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

constexpr std::string_view kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr std::string_view kTemplateType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";

// The schema fixes the order of the children of w:settings, so a new element cannot simply be
// appended. The list stops at w:documentProtection, the one element placed with it.
constexpr std::string_view kSettingsOrder[] = {"w:writeProtection",
                                               "w:view",
                                               "w:zoom",
                                               "w:removePersonalInformation",
                                               "w:removeDateAndTime",
                                               "w:doNotDisplayPageBoundaries",
                                               "w:displayBackgroundShape",
                                               "w:printPostScriptOverText",
                                               "w:printFractionalCharacterWidth",
                                               "w:printFormsData",
                                               "w:embedTrueTypeFonts",
                                               "w:embedSystemFonts",
                                               "w:saveSubsetFonts",
                                               "w:saveFormsData",
                                               "w:mirrorMargins",
                                               "w:alignBordersAndEdges",
                                               "w:bordersDoNotSurroundHeader",
                                               "w:bordersDoNotSurroundFooter",
                                               "w:gutterAtTop",
                                               "w:hideSpellingErrors",
                                               "w:hideGrammaticalErrors",
                                               "w:activeWritingStyle",
                                               "w:proofState",
                                               "w:formsDesign",
                                               "w:attachedTemplate",
                                               "w:linkStyles",
                                               "w:stylePaneFormatFilter",
                                               "w:stylePaneSortMethod",
                                               "w:documentType",
                                               "w:mailMerge",
                                               "w:revisionView",
                                               "w:trackRevisions",
                                               "w:doNotTrackMoves",
                                               "w:doNotTrackFormatting",
                                               "w:documentProtection"};

// The folder of a part name ("word/" for "word/document.xml"), where its relative targets start.
std::string folderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The relationships part of a part: "word/_rels/document.xml.rels".
std::string relationshipsOf(std::string_view part) {
  const std::string folder = folderOf(part);
  return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

// A relationship target as a part name, from the folder of the part that holds it.
std::string resolve(const std::string& folder, std::string_view target) {
  // A target with a leading slash counts from the package root and ignores the folder.
  std::string path =
      target.starts_with('/') ? std::string(target.substr(1)) : folder + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  // Splits at slashes and drops empty and "." segments, while ".." removes the segment before it.
  // With folder "word/" and target "../customXml/item1.xml", "word" is pushed and popped again,
  // which gives "customXml/item1.xml". A ".." at the root has nothing to remove and is ignored.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string& segment : segments) name += (name.empty() ? "" : "/") + segment;
  return name;
}

// Compares only what follows the last slash of a type, so the transitional and strict OOXML
// namespaces both match. The size test comes first because it keeps the index of the slash from
// wrapping below zero.
bool endsWithWord(std::string_view type, std::string_view word) {
  return type.size() > word.size() && type.ends_with(word) &&
         type[type.size() - word.size() - 1] == '/';
}

// The target part of the first internal relationship of that type, or empty text.
std::string relationshipTarget(const pugi::xml_document& relationships, const std::string& folder,
                               std::string_view type) {
  // A missing Relationships root gives a null node, whose children are an empty range, so the
  // result is then empty text.
  for (pugi::xml_node r : relationships.child("Relationships").children("Relationship")) {
    // A relationship without TargetMode is internal: the missing attribute reads as empty text,
    // which differs from "External".
    if (endsWithWord(r.attribute("Type").value(), type) &&
        std::string_view(r.attribute("TargetMode").value()) != "External") {
      return resolve(folder, r.attribute("Target").value());
    }
  }
  return {};
}

Error noDocumentPart(const std::string& path) {
  return err::invalidArgument("the template \"" + path +
                              "\" holds no word-processing document part");
}

}  // namespace

// Leaves documentPart_ empty and selection_ null; open completes the object before a caller gets
// it.
Document::Document(Package package) : package_(std::move(package)) {}

// Defined here because the header only forward-declares Selection, and destroying the unique_ptr
// needs the complete type.
Document::~Document() = default;

std::unique_ptr<Document> Document::open(const std::string& path) {
  // Plain new, since make_unique cannot reach the private constructor. Package::read stays outside
  // the try block because its errors already start with "the template" and name the file.
  std::unique_ptr<Document> document(new Document(Package::read(path, "the template")));
  try {
    document->findDocumentPart(path);
  } catch (const Error& e) {
    // Errors that already name the file pass through unchanged. Others, such as one about a part's
    // XML, gain the file name and keep their error number.
    if (e.description.starts_with("the template")) throw;
    throw Error(e.number, "the template \"" + path + "\" is damaged: " + e.description);
  }
  // Comes after findDocumentPart because body(), through which a selection reaches the text, needs
  // documentPart_ to be set.
  document->selection_ = std::make_unique<Selection>(*document);
  return document;
}

void Document::findDocumentPart(const std::string& path) {
  // Presence is checked before part() is called, since part() would parse empty text for a part
  // that the package lacks.
  if (!package_.has(kContentTypesPart) || !package_.has("_rels/.rels")) throw noDocumentPart(path);
  const std::string main = relationshipTarget(part("_rels/.rels"), "", "officeDocument");
  if (main.empty() || !package_.has(main)) throw noDocumentPart(path);
  pugi::xml_node root = part(main).document_element();
  if (!xml::is(root, "w:document") || !root.child("w:body")) throw noDocumentPart(path);
  // Set only once the part is known to have a w:document root with a w:body, which body() relies
  // on later.
  documentPart_ = main;

  // The content type is what tells a document from a template.
  pugi::xml_node types = part(std::string(kContentTypesPart)).child("Types");
  pugi::xml_node override;
  for (pugi::xml_node o : types.children("Override")) {
    // Part names in a package compare without regard to case, and PartName carries a leading slash
    // that the names used here do not.
    if (text::asciiLower(o.attribute("PartName").value()) == text::asciiLower("/" + main)) {
      override = o;
    }
  }
  // Without an Override the part's type would come from a Default entry for its extension. The new
  // entry has no ContentType yet, so it reads as empty below and receives the document type.
  if (!override) {
    override = types.append_child("Override");
    override.append_attribute("PartName") = ("/" + main).c_str();
  }
  const std::string type = override.attribute("ContentType").value();
  // Matches the macro-enabled types of documents and templates alike, whatever their letter case.
  if (text::asciiLower(type).find("macroenabled") != std::string::npos) {
    throw err::invalidArgument("the template \"" + path +
                               "\" holds macros; only .docx and .dotx files are used");
  }
  // Only a missing type or the template type is replaced; another type stays as it is. The change
  // is made in the cached tree and reaches the file through saveAs.
  if (type.empty() || type == kTemplateType) {
    xml::setAttribute(override, "ContentType", kDocumentType);
  }
}

// The trees are held by pointer and are not removed from the map, so a returned reference stays
// valid while further parts are parsed. Once a part is parsed, its tree is what counts, and new
// bytes put into the package under that name would be overwritten by saveAs.
pugi::xml_document& Document::part(const std::string& name) {
  auto found = parsed_.find(name);
  if (found != parsed_.end()) return *found->second;
  const std::string* bytes = package_.find(name);
  auto parsed = xml::parse(bytes ? *bytes : std::string(), name);
  return *parsed_.emplace(name, std::move(parsed)).first->second;
}

// Gives nullptr in three cases: the document part has no relationships part, no internal
// relationship has the type, or the target is not in the package. Adds nothing to the package,
// unlike relatedPart.
pugi::xml_document* Document::findRelatedPart(std::string_view type) {
  const std::string relationshipsName = relationshipsOf(documentPart_);
  if (!package_.has(relationshipsName)) return nullptr;
  const std::string target =
      relationshipTarget(part(relationshipsName), folderOf(documentPart_), type);
  if (target.empty() || !package_.has(target)) return nullptr;
  return &part(target);
}

pugi::xml_document& Document::relatedPart(std::string_view type, std::string_view contentType,
                                          const char* emptyXml) {
  if (pugi::xml_document* found = findRelatedPart(type)) return *found;
  const std::string folder = folderOf(documentPart_);
  const std::string relationshipsName = relationshipsOf(documentPart_);
  // The empty list must be in the package before part() is called for it, because part() parses
  // what the package holds.
  if (!package_.has(relationshipsName)) {
    package_.put(relationshipsName,
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                 "relationships\"/>");
  }
  pugi::xml_document& relationships = part(relationshipsName);

  std::string file = std::string(type) + ".xml";
  // The plain name may belong to a part that the document does not relate to. If "word/styles.xml"
  // is taken, "word/styles2.xml" is tried, then "word/styles3.xml".
  for (int n = 2; package_.has(folder + file); ++n)
    file = std::string(type) + std::to_string(n) + ".xml";
  package_.put(folder + file, emptyXml);

  pugi::xml_node list = relationships.child("Relationships");
  std::string id = "rIdOrvane";
  // Ids must be unique within one relationships part, so the number rises from rIdOrvane1 until
  // one is free.
  for (int n = 1;; ++n) {
    const std::string candidate = id + std::to_string(n);
    if (!list.find_child_by_attribute("Relationship", "Id", candidate.c_str())) {
      id = candidate;
      break;
    }
  }
  pugi::xml_node relationship = list.append_child("Relationship");
  relationship.append_attribute("Id") = id.c_str();
  relationship.append_attribute("Type") =
      (std::string(kRelationshipBase) + std::string(type)).c_str();
  // The target is relative to the document part's folder: "styles.xml" beside "word/document.xml"
  // resolves to "word/styles.xml", the name under which the part was put.
  relationship.append_attribute("Target") = file.c_str();

  // Without its own Override the new part would get the type that the package gives to .xml files
  // in general, and a reader would not recognize it.
  pugi::xml_node override =
      part(std::string(kContentTypesPart)).child("Types").append_child("Override");
  override.append_attribute("PartName") = ("/" + folder + file).c_str();
  override.append_attribute("ContentType") = std::string(contentType).c_str();
  return part(folder + file);
}

Selection& Document::selection() { return *selection_; }

// The node points into the cached tree, so changes made through it are saved with the document.
pugi::xml_node Document::body() { return part(documentPart_).document_element().child("w:body"); }

void Document::protect(int type) {
  static constexpr std::pair<int, const char*> kProtections[] = {
      {0, "trackedChanges"}, {1, "comments"}, {2, "forms"}, {3, "readOnly"}};
  const auto* found = std::find_if(std::begin(kProtections), std::end(kProtections),
                                   [type](const auto& p) { return p.first == type; });
  // Checked before the settings are touched, so a wrong number leaves the document as it was. -1
  // is not in the table and is let through to the removal below.
  if (type != -1 && found == std::end(kProtections)) {
    throw err::invalidArgument("there is no protection type " + std::to_string(type) +
                               " (-1 none, 0 tracked changes, 1 comments, 2 forms, 3 read only)");
  }
  pugi::xml_node settings =
      relatedPart("settings",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml",
                  "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                  "main\"/>")
          .child("w:settings");
  if (!settings) throw err::invalidArgument("the document's settings part is damaged");
  // The old element goes first, so that attributes such as a password hash do not carry over to
  // the new protection and w:edit is not added twice.
  settings.remove_child("w:documentProtection");
  if (type == -1) return;
  pugi::xml_node protection = xml::ensureChild(settings, "w:documentProtection", kSettingsOrder);
  protection.append_attribute("w:edit") = found->second;
  // Without enforcement the kind of protection is recorded but not applied.
  protection.append_attribute("w:enforcement") = "1";
}

std::string Document::tableStyle(int number) {
  const TableFormat& format = tableFormat(number);
  pugi::xml_node styles =
      relatedPart("styles",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml",
                  "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                  "main\"/>")
          .child("w:styles");
  if (!styles) throw err::invalidArgument("the document's styles part is damaged");
  for (pugi::xml_node style : styles.children("w:style")) {
    if (std::string_view(style.attribute("w:type").value()) != "table") continue;
    // The style may be present under another id, so a matching name is enough. The id returned is
    // then the one the document uses, which can differ from format.id.
    if (format.id == style.attribute("w:styleId").value() ||
        text::equalNoCase(format.name, style.child("w:name").attribute("w:val").value())) {
      return style.attribute("w:styleId").value();
    }
  }
  writeTableStyle(styles.append_child("w:style"), format);
  return format.id;
}

int Document::textWidth() {
  pugi::xml_node section = body().last_child();
  // A null node makes the reads below fall back to their defaults: 11906 - 1440 - 1440 = 9026.
  if (!xml::is(section, "w:sectPr")) section = pugi::xml_node();
  const int page = section.child("w:pgSz").attribute("w:w").as_int(11906);
  pugi::xml_node margins = section.child("w:pgMar");
  const int width =
      page - margins.attribute("w:left").as_int(1440) - margins.attribute("w:right").as_int(1440);
  // Wide margins on a narrow page could leave a tiny or negative width; the result is at least
  // 1440, which is one inch.
  return std::max(width, 1440);
}

int Document::characterWidth() {
  // Font sizes are stored in half-points, so 20 means 10 points. It stays in force when the styles
  // part, or an element on the way to the size, is missing.
  int halfPoints = 20;
  // Uses findRelatedPart so that measuring does not add a styles part to the document.
  if (pugi::xml_document* styles = findRelatedPart("styles")) {
    halfPoints = styles->child("w:styles")
                     .child("w:docDefaults")
                     .child("w:rPrDefault")
                     .child("w:rPr")
                     .child("w:sz")
                     .attribute("w:val")
                     .as_int(halfPoints);
  }
  // Two thirds of an em covers the wider letters, digits and bold text of the usual faces.
  const int em = std::max(halfPoints, 2) * 10;
  return em * 2 / 3;
}

void Document::saveAs(const std::string& path) {
  // Only parsed parts are serialized again; the others keep the bytes they came with. The trees
  // stay cached, so the document can be edited further and saved again.
  for (const auto& [name, parsed] : parsed_) package_.put(name, xml::serialize(*parsed));
  package_.write(path);
}

}  // namespace orvane::docx
