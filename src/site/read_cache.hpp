#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Texts by name, names compared without regard to letter case, each name with a text in one or
// more sets: the labels of an area in every text set, or the settings (all in set 0). A page
// looks up dozens of labels of an area it reads whole, so the rows are kept in one buffer with a
// hash index rather than a table entry or two per label.
class NamedTexts {
 public:
  // Adds a row: a name and its text in set `set`, or only the name when the row names no set.
  void add(std::string_view name, std::optional<std::int32_t> set, std::string_view text);
  // Makes the rows added ready for look-ups.
  void index();
  // Whether a row has that name, in any set or none.
  bool knows(std::string_view name) const;
  // The text of the first row added with that name in set `set`; nullopt when there is none.
  std::optional<std::string_view> text(std::string_view name, std::int32_t set) const;
  // Adds a name that was missing, with no text, ready for look-ups.
  void addKnown(std::string_view name);
  // Drops every row, keeping the room they took for the next rows.
  void clear();

 private:
  struct Row {
    std::uint32_t nameAt, nameSize, textAt, textSize;
    // The hash of the folded name, which chooses the row's slot in the index.
    std::uint32_t hash;
    std::int32_t set;
    bool hasSet;
    // The row added before it in the same slot of the index, counted from 1; 0 for none.
    std::uint32_t earlier;
  };
  std::string_view nameOf(const Row& row) const {
    return {chars_.data() + row.nameAt, row.nameSize};
  }
  // Calls visit(row) for every row of that name, letter case aside, the last added first.
  template <class Visit>
  void eachRowNamed(std::string_view name, Visit&& visit) const;

  // Every name in a form that letter case does not change, and every text, back to back.
  std::string chars_;
  std::vector<Row> rows_;
  // Per slot, the last row added whose key falls in it, counted from 1; 0 for none.
  std::vector<std::uint32_t> slots_;
};

// The labels of one area in every text set (the text set is the set).
using AreaLabels = NamedTexts;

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
  // Drops every row, keeping the room they took for the next rows.
  void clear();

  std::size_t rows() const { return columns_ == 0 ? 0 : cells_.size() / columns_; }
  // The value of a column of a row (both counted from 0), as the row set's field() gave it.
  Variant value(std::size_t row, std::size_t column) const;
  // value(row, column).toLong(), without a copy of a value that is no text.
  std::int32_t toLong(std::size_t row, std::size_t column) const;
  // The value as text, without a copy, when it was read as text; nullopt otherwise (a number, a
  // Null), and value() then gives it.
  std::optional<std::string_view> text(std::size_t row, std::size_t column) const;

 private:
  struct Cell {
    // A text in chars_, a Long held in the cell (a list's references, nearly every number), or
    // another value in others_.
    enum class Kind : std::uint8_t { Text, Long, Other } kind;
    // The text's place in chars_, or the value's place in others_.
    std::uint32_t at, size;
    std::int32_t number;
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
