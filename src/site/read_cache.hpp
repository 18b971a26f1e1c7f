#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvane/variant.hpp"

namespace orvane::db {
class Rows;
}

// What the thread keeps of labels, settings and lookup lists while a read span is open (a
// builder call or a request scope), so that a page reads each once. The values are those of the
// thread's current connection string; a span that meets another string starts afresh.
namespace orvane::general {

// One open span of keeping; when the outermost ends everything kept is forgotten.
class ReadSpan {
 public:
  ReadSpan();
  ~ReadSpan();
  ReadSpan(const ReadSpan&) = delete;
  ReadSpan& operator=(const ReadSpan&) = delete;
};

// Whether a span is open on the calling thread.
bool readSpanOpen();

// A number that stays the same while what the thread keeps stays the same, and changes whenever
// it is forgotten (the span ended, or another connection string came); 0 outside a span. What is
// worked out from kept values may be kept under it.
std::uint64_t keptGeneration();

// The labels of one area in every text set, names compared without regard to letter case. A
// page looks up dozens of labels of an area it reads whole, so the rows are kept in one buffer,
// sorted by name, rather than a table entry or two per label.
class AreaLabels {
 public:
  // Adds a row of the area: a label and its trimmed text in text set `textId`, or only the label
  // when the row names no text set.
  void add(std::string_view name, std::optional<std::int32_t> textId, std::string_view text);
  // Makes the rows added ready for look-ups; rows of one label keep the order they came in.
  void sort();
  // Whether the area has a label of that name in any text set.
  bool knows(std::string_view name) const;
  // The text of the label's first row in text set `textId` (empty when blank); nullopt when
  // there is no such row.
  std::optional<std::string_view> text(std::string_view name, std::int32_t textId) const;
  // Registers a label the area lacked, with no text.
  void addKnown(std::string_view name);

 private:
  struct Row {
    std::uint32_t nameAt, nameSize;
    bool hasTextId;
    std::int32_t textId;
    std::uint32_t textAt, textSize;
  };
  std::string_view nameOf(const Row& row) const {
    return {chars_.data() + row.nameAt, row.nameSize};
  }
  // The rows of the label whose key is `key`, in the order they came.
  std::pair<std::vector<Row>::const_iterator, std::vector<Row>::const_iterator> rowsOf(
      std::string_view key) const;

  // Every label's name in a form that letter case does not change, and every text, back to back.
  std::string chars_;
  std::vector<Row> rows_;
};

// The stored value of a setting as a look-up gives it (trimmed text, or false when absent or
// blank). Within a span every setting is read in one statement, once; outside one each call reads
// its own.
Variant keptSetting(const std::string& name);

// The labels of an area, read in one statement once per span; nullptr outside a span.
AreaLabels* keptArea(std::string_view area);

// The rows of a list as the backend gave them. A list may have hundreds of rows (every country),
// so texts are kept in one buffer rather than a value of their own each.
class KeptList {
 public:
  // Adds the current row of `row`.
  void add(const db::Rows& row);

  std::size_t rows() const { return columns_ == 0 ? 0 : cells_.size() / columns_; }
  // The value of a column of a row (both counted from 0), as the row set's field() gave it.
  Variant value(std::size_t row, std::size_t column) const;
  // The value as text, without a copy, when it was read as text; nullopt otherwise (a number, a
  // Null), and value() then gives it.
  std::optional<std::string_view> text(std::size_t row, std::size_t column) const;

 private:
  struct Cell {
    bool isText;
    // The text's place in chars_, or the value's place in others_.
    std::uint32_t at, size;
  };
  const Cell& cell(std::size_t row, std::size_t column) const {
    return cells_[row * columns_ + column];
  }

  std::size_t columns_ = 0;
  std::vector<Cell> cells_;
  std::string chars_;
  std::vector<Variant> others_;
};

// Every row of a list (each column's value), read to the end at once: once per span, and shared
// with whoever holds it, so a caller may look up more while it walks the rows.
std::shared_ptr<const KeptList> keptList(const std::string& statement);

}  // namespace orvane::general
