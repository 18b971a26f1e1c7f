/*
 * Takes one document from template to saved file. setOptionsWork opens it, bookmarks are filled by
 * name from single values or from the first row of a query, and clearOptionsWork saves and closes
 * it. application_ holds the engine while document_ is a plain pointer to the document it opened,
 * so the two are set and cleared together. generateCPDDocumentWork runs the steps in that order
 * and reports a failure through its result, ErrNo and ErrDesc.
 */
#include "orvane/worddoc.hpp"

#include <exception>
#include <utility>
#include <vector>

#include "core/string_helpers.hpp"
#include "db/pool.hpp"
#include "documents/docx/application.hpp"
#include "documents/docx/table.hpp"
#include "frame/boundary.hpp"
#include "frame/event_log.hpp"
#include "orvane/error.hpp"

namespace orvane {

WordDoc::WordDoc() = default;

WordDoc::~WordDoc() = default;

docx::Document& WordDoc::document() {
  if (document_ == nullptr) {
    throw err::invalidArgument("no document is open: SetOptions opens one");
  }
  return *document_;
}

// The template is opened through a local application first, so when addDocument throws, the
// members still hold what they held before. lastTable_ is cleared before the old application goes,
// as in clearOptionsWork.
bool WordDoc::setOptionsWork(std::string& templateName) {
  auto application = std::make_unique<docx::Application>();
  docx::Document& opened = application->addDocument(templateName);
  lastTable_.reset();
  application_ = std::move(application);
  document_ = &opened;
  return true;
}

bool WordDoc::addBookmarkFieldWork(std::string& bookName, std::string& bookValue) {
  return document().fillBookmark(bookName, bookValue);
}

// The size of sqlBookmarks_ is a fixed limit here, since nothing is appended: with 10 slots, the
// eleventh statement fails.
void WordDoc::addSqlBookMarkWork(std::string& sqlStatement) {
  if (sqlBookmarkCount_ >= static_cast<std::int16_t>(sqlBookmarks_.size())) {
    throw err::standard(err::SubscriptOutOfRange);
  }
  sqlBookmarks_[sqlBookmarkCount_++] = sqlStatement;
}

// Protection is applied before the save so that the file written carries it. A failed save is
// logged and turned into false, which lets the closing steps below run either way.
bool WordDoc::clearOptionsWork(std::string& saveName, Optional<std::uint8_t>& protectDoc) {
  bool result = true;
  if (protectDoc.given) document().protect(protectDoc.value);
  try {
    document().saveAs(saveName);
  } catch (const Error& e) {
    result = false;
    frame::writeEventLog("Word Error: " + std::to_string(e.number), e.description);
  }
  lastTable_.reset();
  document_ = nullptr;
  if (application_) application_->quit();
  application_.reset();
  return result;
}

bool WordDoc::generateCPDDocumentWork(std::string& templateName, std::string& saveName,
                                      std::string& connectionString,
                                      Optional<std::uint8_t>& protectDoc) {
  const auto capture = [this](const Error& e) {
    ErrNo = std::to_string(e.number);
    ErrDesc = e.description;
    return false;
  };
  bool result = true;
  try {
    if (!connectionString.empty()) DNSConnectionString = connectionString;
    // A step that returns false lowers the result but the later steps still run, so ClearOptions
    // is reached; a thrown error skips the rest.
    if (!SetOptions(templateName)) result = false;
    if (sqlBookmarkCount_ > 0) FillSqlBookmarks();
    if (IndProgrammeRef > 0 && !BuildCpdStatement()) result = false;
    if (!ClearOptions(saveName, protectDoc)) result = false;
  } catch (const Error& e) {
    return capture(e);
  } catch (const std::exception& e) {
    return capture(frame::standardFailure(e));
  }
  return result;
}

void WordDoc::FillSqlBookmarks() {
  for (std::int16_t i = 0; i < sqlBookmarkCount_; ++i) FillBookmarksFromSql(sqlBookmarks_[i], "");
}

// Column names serve as bookmark names, and a query without rows fills nothing. A column
// HomeAddress holding " 12 " is trimmed, read as 12 and filled with what addressBlock returns for
// 12.
void WordDoc::FillBookmarksFromSql(const std::string& sql, const std::string& connectionString) {
  if (!connectionString.empty()) DNSConnectionString = connectionString;
  // The first row is read before anything is filled, so that the address look-ups below do not
  // need a second connection while this one is lent.
  std::vector<std::pair<std::string, Variant>> columns;
  {
    // The rows are declared after the connection, so they are destroyed before it is given back at
    // the end of this block.
    db::PooledConnection connection = db::borrow(DNSConnectionString);
    const std::unique_ptr<db::Rows> rows = connection->query(sql);
    if (rows->eof()) return;
    for (int i = 0; i < rows->fieldCount(); ++i) {
      columns.emplace_back(rows->fieldName(i), rows->field(i));
    }
  }
  for (const auto& [name, value] : columns) {
    // Such a column holds a location key, read strictly: a Null or empty one fails.
    const std::string text =
        name.find("Address") != std::string::npos
            ? addressBlock(Variant(text::trim(value.toString())).toLong(), "\r\n")
            : (value.isNull() ? std::string() : text::trim(value.toString()));
    // A column without a bookmark of its name is passed over.
    document().fillBookmark(name, text);
  }
}

}  // namespace orvane
