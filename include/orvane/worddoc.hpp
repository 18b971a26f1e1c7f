#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

namespace docx {
class Application;
class Document;
class Table;
}  // namespace docx

// CPD statement documents: fills a template's bookmarks (with given values or the columns of
// queries), writes a member's CPD statement at its "CPDStatement" bookmark, protects and saves the
// document as .docx. Created by "Orvane.WordDoc". It keeps a connection string of its own and
// leaves the thread's current one alone.
class ORVANE_EXPORT WordDoc : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  bool setOptionsWork(std::string& templateName);
  bool addBookmarkFieldWork(std::string& bookName, std::string& bookValue);
  void addSqlBookMarkWork(std::string& sqlStatement);
  bool clearOptionsWork(std::string& saveName, Optional<std::uint8_t>& protectDoc);
  bool generateCPDDocumentWork(std::string& templateName, std::string& saveName,
                               std::string& connectionString, Optional<std::uint8_t>& protectDoc);
  Variant returnAddressWork(std::int32_t& LocationRef, std::string& AddressDeliminator,
                            std::string& connectionString);

 public:
  WordDoc();
  ~WordDoc() override;
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "WordDoc";

  // The connection string of every query of the object.
  std::string DNSConnectionString;
  // The individual's programme (ind_programme.ind_prog_ref) whose statement is written; 0 or less
  // writes none.
  std::int32_t IndProgrammeRef = 0;
  // The table format of the course tables; a negative one is made 0 when a course table is
  // formatted.
  std::int16_t WordTableFormat = 0;
  // Number (as decimal text) and description of the last failure GenerateCPDDocument captured;
  // a successful call leaves them as they were.
  std::string ErrNo;
  std::string ErrDesc;

  // Opens a new document based on the template file (a .dotx or .docx); true. Failures (a missing
  // file, one that is no word-processing file) reach the caller and leave the object as it was.
  Checked<&WordDoc::setOptionsWork> SetOptions{this};

  // Replaces the content of the bookmark of that name (compared without regard to letter case)
  // with the value: true, or false with nothing changed when the document has no such bookmark.
  // Error 5 when no document is open.
  Checked<&WordDoc::addBookmarkFieldWork> AddBookmarkField{this};

  // Queues a statement whose first row fills the bookmarks its columns name, when
  // GenerateCPDDocument runs. Eleven fit in the object's lifetime; the twelfth fails with 9 and
  // queues nothing.
  Checked<&WordDoc::addSqlBookMarkWork> AddSqlBookMark{this};

  // Protects the document when protectDoc is given (-1 none, 0 tracked changes, 1 comments,
  // 2 forms, 3 read only; a failure here reaches the caller), saves it as saveName and ends the
  // engine. A failed save writes an event-log entry titled "Word Error: " and the number and gives
  // false; the engine still ends.
  Checked<&WordDoc::clearOptionsWork> ClearOptions{this};

  // Opens the template, fills the queued SQL bookmarks, writes the statement of IndProgrammeRef
  // when it is above 0, then protects (when protectDoc is given), saves and ends the engine. True
  // when every step succeeded. Any failure is captured: ErrNo and ErrDesc take it and the result is
  // false at once, with the document neither protected nor saved (ClearOptions may still save it).
  Checked<&WordDoc::generateCPDDocumentWork> GenerateCPDDocument{this};

  // The address block of the location: its filled parts in postal order, the delimiter after each
  // line but the last; building number, name and first address line share the first line. Empty
  // text when there is no such location. A non-empty connectionString becomes
  // DNSConnectionString first. Failures reach the caller.
  Checked<&WordDoc::returnAddressWork> ReturnAddress{this};

 private:
  void FillSqlBookmarks();
  void FillBookmarksFromSql(const std::string& sql, const std::string& connectionString);
  bool BuildCpdStatement();
  void InsertCourseTable(const std::string& rowText);

  // The address block of ReturnAddress on DNSConnectionString, as text.
  std::string addressBlock(std::int32_t locationRef, const std::string& delimiter);
  // The open document; error 5 when SetOptions has not opened one.
  docx::Document& document();

  std::unique_ptr<docx::Application> application_;
  docx::Document* document_ = nullptr;
  std::unique_ptr<docx::Table> lastTable_;
  std::array<std::string, 11> sqlBookmarks_;
  std::int16_t sqlBookmarkCount_ = 0;
};

}  // namespace orvane
