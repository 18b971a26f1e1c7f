#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of SQL statements as the library writes and reads it: string literals, identifiers,
// the target of an insert, the statements of a script and the date form of the embedded
// databases. Text work only; nothing here reaches a database.
namespace orvane::general {

// The text with every single quote doubled, for use between single quotes in a statement. A text
// holding a NUL fails with 5: no database stores one (PostgreSQL refuses it, SQLite ends the
// statement at it), so it is refused before any statement is written with it.
std::string SqlEscape(std::string_view text);

// The text as a string literal of a statement: between single quotes, its own quotes doubled.
std::string SqlLiteral(std::string_view text);

}  // namespace orvane::general

// Column names, parameter names, schemes and SQL keywords are ASCII identifiers that servers match
// without regard to letter case; these helpers compare them so without Unicode folding.
namespace orvane::db {

// c with A-Z lowered.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether a and b are equal when A-Z and a-z are taken as the same letters.
constexpr bool sameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Whether text begins with prefix, letter case of A-Z aside.
constexpr bool startsWithIdentifier(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && sameIdentifier(text.substr(0, prefix.size()), prefix);
}

// Whether name is a plain identifier: ASCII letters, digits and underscores, not starting with a
// digit. Written bare, such a name cannot change what a statement does, on any of the servers.
constexpr bool plainIdentifier(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The table an "INSERT [OR action] INTO" or "REPLACE INTO" statement writes to. Each part of the
// name is bare or quoted with "", [] or `` (a doubled quote inside standing for itself).
struct InsertTarget {
  // The name exactly as the statement writes it, qualifiers and quotes included, for a server
  // to resolve as it resolved the statement.
  std::string_view written;
  // The part before the table's own name, unquoted; none for an unqualified name.
  std::optional<std::string> schema;
  // The table's own name, unquoted.
  std::string table;
};

// The target of an insert statement; none for any other statement or a name that does not end.
std::optional<InsertTarget> insertTarget(std::string_view statement);

// The statements of a script, split at each ";" that ends one; a ";" inside a quoted text or
// name, a comment or a $tag$ dollar quote does not split. Blank statements are dropped.
std::vector<std::string> splitStatements(std::string_view script);

// The positions of the "?" markers of a statement, in order: a "?" inside a quoted text or name,
// a comment or a $tag$ dollar quote is no marker.
std::vector<std::size_t> markerPositions(std::string_view statement);

// A query with the whole numbers that its conditions compare taken out: `shape` is the text with
// each such number written as a "?" marker, `numbers` are their values in the markers' order and
// `digits` where each stands in the query (its first digit and how many digits it has).
struct ComparedNumbers {
  std::string shape;
  std::vector<std::int64_t> numbers;
  std::vector<std::pair<std::size_t, std::size_t>> digits;
};

// Takes out the compared numbers of one SELECT statement into `taken` (emptied first; its room
// is kept for the next statement): each whole number (up to 18 digits) written right after =, ==,
// <>, !=, <, >, <= or >= once its select has passed FROM, up to the select's GROUP BY, ORDER BY,
// LIMIT, WINDOW or compound operator. What the columns are named, how ORDER BY and GROUP BY read a
// number and what the statement does stay as they were. False, with `taken` unspecified, for any
// other statement, for one that holds markers or several statements, and for one with no such
// number.
bool takeComparedNumbers(std::string_view statement, ComparedNumbers& taken);

// takeComparedNumbers with the last queries of one connection remembered: a query that differs
// from one of them only in the digits of the numbers taken out of it (a merge or a list runs the
// same few texts with each record's numbers) gets that one's shape without being scanned again.
class RecentComparedNumbers {
 public:
  // As takeComparedNumbers(statement, taken).
  bool take(std::string_view statement, ComparedNumbers& taken);
  // As take, served only by the query that followed the one that served last (a merge runs its
  // queries in the same order for every recipient); false, with nothing scanned, otherwise.
  bool takeFollowing(std::string_view statement, ComparedNumbers& taken);
  // Forgets the query that served or was remembered last, whose shape turned out unusable.
  void forgetLast();

 private:
  struct Recent {
    std::string text;
    std::string shape;
    std::vector<std::pair<std::size_t, std::size_t>> digits;
  };
  // More than the queries a merge runs for one recipient.
  static constexpr std::size_t kKept = 16;
  std::array<Recent, kKept> recent_;
  std::size_t count_ = 0;
  std::size_t next_ = 0;      // the slot the next query scanned goes to
  std::size_t lastUsed_ = 0;  // the slot that served last: queries come in the order they did
};

// The batches of a SQL Server script, each ended by a line holding only GO (letter case and
// surrounding blanks aside). Blank batches are dropped.
std::vector<std::string> splitBatches(std::string_view script);

// What a statement sent alone does to the transaction of its connection.
enum class TransactionControl { None, Begin, End };

// Begin for BEGIN [WORK | TRANSACTION | TRAN | ISOLATION ...] and START TRANSACTION, End for
// COMMIT, END, ABORT and ROLLBACK (but not ROLLBACK TO a savepoint), None for anything else.
TransactionControl transactionControl(std::string_view sql);

// A caller's date text as the embedded databases store dates: the literal
// 'YYYY-MM-DD HH:MM:SS' in local time, the one form in which dates compare correctly as texts.
// Text that is no date fails with 13.
std::string storedDateLiteral(std::string_view callerText);

}  // namespace orvane::db
