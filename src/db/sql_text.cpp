#include "db/sql_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

#include "core/string_helpers.hpp"
#include "orvane/error.hpp"
#include "orvane/variant.hpp"

namespace orvane::general {

// The NUL check comes first, so such a text fails here instead of reaching a statement.
// Backslashes pass unchanged; just the single quote is doubled.
std::string SqlEscape(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    throw err::invalidArgument("a text holds a NUL character, which no database can store");
  }
  return text::replaceAll(std::string(text), "'", "''");
}

std::string SqlLiteral(std::string_view text) { return "'" + SqlEscape(text) + "'"; }

}  // namespace orvane::general

namespace orvane::db {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void skipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
}

// Consumes `word` and the blanks after it when the text has it at pos as a whole word.
bool acceptWord(std::string_view text, std::size_t& pos, std::string_view word) {
  if (!startsWithIdentifier(text.substr(pos), word)) return false;
  std::size_t end = pos + word.size();
  // The word must end at a blank or at the end of the text, so INTO does not match INTOX or
  // "INTO(". On a refusal pos has not moved, and the caller can try another word from the same
  // place.
  if (end < text.size() && !isBlank(text[end])) return false;
  pos = end;
  skipBlanks(text, pos);
  return true;
}

// Position just past the quoted span that opens at pos and is closed by `close`, where a doubled
// close stands for itself (but for "]", which cannot be doubled); npos when the span never ends.
std::size_t pastQuoted(std::string_view text, std::size_t pos, char close) {
  // The scan starts after the opening quote, or that quote would count as the close. For 'a''b' at
  // 0, the quotes at 2 and 3 are a pair and are stepped over, the one at 5 closes, and the result
  // is 6.
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] != close) continue;
    if (close != ']' && pos + 1 < text.size() && text[pos + 1] == close) {
      ++pos;
    } else {
      return pos + 1;
    }
  }
  return std::string_view::npos;
}

// One part of a qualified name at pos, unquoted: bare up to a blank, "(", "." or ";", or quoted
// with "", [] or ``.
std::optional<std::string> namePart(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const char open = text[pos];
  if (open == '"' || open == '`' || open == '[') {
    const char close = open == '[' ? ']' : open;
    const std::size_t end = pastQuoted(text, pos, close);
    if (end == std::string_view::npos) return std::nullopt;
    // end lies past the closing quote, so the length drops both quotes: [ab] at 0 gives end 4 and
    // two characters from 1.
    std::string name(text.substr(pos + 1, end - pos - 2));
    pos = end;
    if (close == ']') return name;
    return text::replaceAll(std::move(name), std::string(2, close), std::string(1, close));
  }
  const std::size_t start = pos;
  while (pos < text.size() && !isBlank(text[pos]) && text[pos] != '(' && text[pos] != '.' &&
         text[pos] != ';') {
    ++pos;
  }
  // An empty part, as between the dots of a..b, is no name, which makes insertTarget give up.
  if (pos == start) return std::nullopt;
  return std::string(text.substr(start, pos - start));
}

// The "$tag$" opening a dollar quote at pos, or empty. A "$" inside a name or before a digit
// (a positional parameter) opens none.
std::string_view dollarTag(std::string_view text, std::size_t pos) {
  if (pos > 0 && isWordChar(text[pos - 1])) return {};
  std::size_t end = pos + 1;
  if (end < text.size() && text[end] >= '0' && text[end] <= '9') return {};
  while (end < text.size() && isWordChar(text[end])) ++end;
  // A tag may be empty: $$ is returned as those two characters. A name with no second "$" after it
  // opens nothing.
  if (end >= text.size() || text[end] != '$') return {};
  return text.substr(pos, end - pos + 1);
}

// When the closing text is missing, the rest of the text counts as inside the span, so the
// splitter's loop still ends.
std::size_t pastEnd(std::string_view text, std::size_t pos, std::string_view closing) {
  std::size_t found = text.find(closing, pos);
  return found == std::string_view::npos ? text.size() : found + closing.size();
}

// Position just past the comment that opens at pos, or pos when none does.
std::size_t pastComment(std::string_view text, std::size_t pos) {
  if (text.substr(pos, 2) == "--") return pastEnd(text, pos + 2, "\n");
  if (text.substr(pos, 2) == "/*") return pastEnd(text, pos + 2, "*/");
  return pos;
}

// Position just past the quoted text or name, or the dollar quote, that opens at pos; else just
// past the character at pos.
std::size_t pastToken(std::string_view text, std::size_t pos) {
  const char c = text[pos];
  if (c == '\'' || c == '"') return std::min(pastQuoted(text, pos, c), text.size());
  if (std::string_view tag = c == '$' ? dollarTag(text, pos) : std::string_view(); !tag.empty()) {
    return pastEnd(text, pos + tag.size(), tag);
  }
  return pos + 1;
}

// hasCode must be true only when text holds a non-blank character: the trimming loops have no
// bounds check and rely on meeting one.
void addStatement(std::vector<std::string>& statements, std::string_view text, bool hasCode) {
  if (!hasCode) return;
  std::size_t first = 0;
  while (isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (isBlank(text[last - 1])) --last;
  statements.emplace_back(text.substr(first, last - first));
}

// The first two words of a statement, lowered; what follows anything but blanks and letters
// ends them.
std::pair<std::string, std::string> leadingWords(std::string_view sql) {
  // A word that is not there stays empty: "COMMIT;" gives "commit" and "", and a statement that
  // opens with a comment gives two empty words.
  std::string words[2];
  std::size_t pos = 0;
  for (std::string& word : words) {
    while (pos < sql.size() && !std::isalpha(static_cast<unsigned char>(sql[pos]))) {
      if (!isBlank(sql[pos])) return {words[0], words[1]};
      ++pos;
    }
    while (pos < sql.size() && std::isalpha(static_cast<unsigned char>(sql[pos]))) {
      word += asciiLower(sql[pos++]);
    }
  }
  return {words[0], words[1]};
}

// A byte that may go on a bare name or number in SQLite: ASCII letters, digits, "_", "$" and every
// byte of a character past ASCII.
constexpr bool continuesName(char c) {
  return isWordChar(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// What a byte starts, for the scan of compared numbers, which runs for every query a connection
// is sent: looked up rather than tested case by case.
enum class Starts : unsigned char { Other, Blank, Name, Digit, Quote, Marker, Operator };

constexpr std::array<Starts, 256> kStarts = [] {
  std::array<Starts, 256> starts{};
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    if (byte >= '0' && byte <= '9') {
      starts[c] = Starts::Digit;
    } else if (continuesName(byte) && byte != '$') {
      starts[c] = Starts::Name;
    }
  }
  for (char c : {' ', '\t', '\r', '\n'}) starts[static_cast<unsigned char>(c)] = Starts::Blank;
  for (char c : {'\'', '"', '`', '['}) starts[static_cast<unsigned char>(c)] = Starts::Quote;
  for (char c : {'?', ':', '@', '$', '#'}) starts[static_cast<unsigned char>(c)] = Starts::Marker;
  for (char c : {'=', '<', '>', '!'}) starts[static_cast<unsigned char>(c)] = Starts::Operator;
  return starts;
}();

Starts startOf(char c) { return kStarts[static_cast<unsigned char>(c)]; }

constexpr std::array<bool, 256> kGoesOnName = [] {
  std::array<bool, 256> goes{};
  for (int c = 0; c < 256; ++c) goes[c] = continuesName(static_cast<char>(c));
  return goes;
}();

// Whether the byte may go on a bare name or a number, a "$" included.
bool goesOnName(char c) { return kGoesOnName[static_cast<unsigned char>(c)]; }

bool isComparison(std::string_view op) {
  using namespace std::string_view_literals;
  for (std::string_view known : {"="sv, "=="sv, "<>"sv, "!="sv, "<"sv, ">"sv, "<="sv, ">="sv}) {
    if (op == known) return true;
  }
  return false;
}

// Whether only blanks and comments follow pos.
bool onlyBlanksFrom(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    if (const std::size_t next = pastComment(text, pos); next != pos) {
      pos = next;
    } else if (isBlank(text[pos])) {
      ++pos;
    } else {
      return false;
    }
  }
  return true;
}

// How far a select (or a parenthesis in it) has got, as far as its numbers may be taken out. A
// number among the columns would rename an unnamed column; one after GROUP BY, ORDER BY or a
// compound operator may have to match a column's expression as written.
enum class Clause : unsigned char { Columns, Conditions, Closed };

// The clause after a word at this level of a select.
Clause clauseAfter(std::string_view word, std::string_view previousWord, Clause clause) {
  using namespace std::string_view_literals;
  // Most words are names, shorter or longer than every keyword here.
  if (clause == Clause::Closed || word.size() < 4 || word.size() > 9) return clause;
  switch (asciiLower(word.front())) {
    case 's':
    case 'f':
    case 'g':
    case 'o':
    case 'l':
    case 'w':
    case 'u':
    case 'i':
    case 'e':
      break;
    default:
      return clause;
  }
  if (sameIdentifier(word, "SELECT"sv)) return Clause::Columns;
  // "IS [NOT] DISTINCT FROM" compares; it starts no FROM clause.
  if (sameIdentifier(word, "FROM"sv) && !sameIdentifier(previousWord, "DISTINCT"sv)) {
    return Clause::Conditions;
  }
  for (std::string_view closing :
       {"GROUP"sv, "ORDER"sv, "LIMIT"sv, "WINDOW"sv, "UNION"sv, "INTERSECT"sv, "EXCEPT"sv}) {
    if (sameIdentifier(word, closing)) return Clause::Closed;
  }
  return clause;
}

// Whether a digit follows a comparison anywhere in the text, quotes and comments aside: most
// queries compare no number, and this tells them apart at a fraction of a full scan.
bool mayCompareANumber(std::string_view text) {
  // Each comparison holds one of these; searched for one at a time, as memchr does fastest.
  for (const char sign : {'=', '<', '>'}) {
    for (std::size_t pos = text.find(sign); pos != std::string_view::npos;
         pos = text.find(sign, pos + 1)) {
      std::size_t next = pos + 1;
      while (next < text.size() &&
             (startOf(text[next]) == Starts::Blank || startOf(text[next]) == Starts::Operator)) {
        ++next;
      }
      if (next < text.size() && startOf(text[next]) == Starts::Digit) return true;
    }
  }
  return false;
}

}  // namespace

bool takeComparedNumbers(std::string_view statement, ComparedNumbers& taken) {
  std::size_t first = 0;
  skipBlanks(statement, first);
  if (!startsWithIdentifier(statement.substr(first), "SELECT") ||
      (first + 6 < statement.size() && goesOnName(statement[first + 6])) ||
      !mayCompareANumber(statement)) {
    return false;
  }
  constexpr std::size_t kLongestNumber = 18;  // any number of 18 digits fits 64 bits
  // Deeper texts are left as written.
  constexpr std::size_t kDeepestParenthesis = 32;
  taken.shape.clear();
  taken.numbers.clear();
  taken.digits.clear();
  // The clause of each open parenthesis, the statement's own first; inside one opened among the
  // columns nothing is taken out.
  std::array<Clause, kDeepestParenthesis + 1> clauses{Clause::Columns};
  std::size_t depth = 0;
  std::size_t copied = 0;
  bool afterComparison = false;
  std::string_view previousWord;
  const std::size_t size = statement.size();
  std::size_t pos = first;
  while (pos < size) {
    const char c = statement[pos];
    const Starts starts = startOf(c);
    if (starts == Starts::Blank) {
      ++pos;
      continue;
    }
    if (c == '-' || c == '/') {
      if (const std::size_t next = pastComment(statement, pos); next != pos) {
        pos = next;
        continue;
      }
    }
    const std::size_t start = pos;
    bool comparison = false;
    std::string_view word;
    switch (starts) {
      case Starts::Name:
        while (pos < size && goesOnName(statement[pos])) ++pos;
        word = statement.substr(start, pos - start);
        clauses[depth] = clauseAfter(word, previousWord, clauses[depth]);
        break;
      case Starts::Digit: {
        while (pos < size && startOf(statement[pos]) == Starts::Digit) ++pos;
        if (pos < size && (goesOnName(statement[pos]) || statement[pos] == '.')) {
          while (pos < size && (goesOnName(statement[pos]) || statement[pos] == '.')) ++pos;
        } else if (afterComparison && clauses[depth] == Clause::Conditions &&
                   pos - start <= kLongestNumber) {
          std::int64_t value = 0;
          std::from_chars(statement.data() + start, statement.data() + pos, value);
          taken.shape.append(statement.substr(copied, start - copied)).push_back('?');
          taken.numbers.push_back(value);
          taken.digits.emplace_back(start, pos - start);
          copied = pos;
        }
        break;
      }
      case Starts::Operator:
        while (pos < size && startOf(statement[pos]) == Starts::Operator) ++pos;
        comparison = isComparison(statement.substr(start, pos - start));
        break;
      case Starts::Quote:
        pos = pastQuoted(statement, pos, c == '[' ? ']' : c);
        if (pos == std::string_view::npos) return false;
        break;
      case Starts::Marker:
        return false;  // markers of its own: the numbering would shift
      default:
        if (c == ';') {
          if (!onlyBlanksFrom(statement, pos + 1)) return false;
          pos = size;
        } else if (c == '(') {
          if (depth == kDeepestParenthesis) return false;
          const Clause outer = clauses[depth++];
          clauses[depth] = outer == Clause::Conditions ? Clause::Conditions : Clause::Closed;
          ++pos;
        } else if (c == ')') {
          if (depth == 0) return false;
          --depth;
          ++pos;
        } else {
          ++pos;
        }
    }
    afterComparison = comparison;
    previousWord = word;
  }
  if (taken.numbers.empty()) return false;
  taken.shape.append(statement.substr(copied));
  return true;
}

namespace {

// Whether `statement` is `recent.text` with other digits in place of its taken numbers (each run
// of 1 to 18 digits, so that a scan would take it out as well); then `taken` holds its numbers.
// Everything else is byte for byte the same, so a scan would read the statement as it read the
// recent one.
bool sameButNumbers(std::string_view statement, std::string_view text,
                    const std::vector<std::pair<std::size_t, std::size_t>>& digits,
                    ComparedNumbers& taken) {
  constexpr std::size_t kLongestNumber = 18;
  if (digits.empty()) return false;  // a forgotten query
  taken.numbers.clear();
  taken.digits.clear();
  std::size_t at = 0;      // in statement
  std::size_t copied = 0;  // in text
  const auto sameRun = [&](std::size_t length) {
    if (statement.size() - at < length ||
        statement.compare(at, length, text.substr(copied, length)) != 0) {
      return false;
    }
    at += length;
    return true;
  };
  for (const auto& [start, length] : digits) {
    if (!sameRun(start - copied)) return false;
    std::size_t end = at;
    while (end < statement.size() && statement[end] >= '0' && statement[end] <= '9') ++end;
    if (end == at || end - at > kLongestNumber) return false;
    std::int64_t value = 0;
    std::from_chars(statement.data() + at, statement.data() + end, value);
    taken.numbers.push_back(value);
    taken.digits.emplace_back(at, end - at);
    at = end;
    copied = start + length;
  }
  return statement.size() - at == text.size() - copied && sameRun(text.size() - copied);
}

}  // namespace

bool RecentComparedNumbers::takeFollowing(std::string_view statement, ComparedNumbers& taken) {
  if (count_ == 0) return false;
  const std::size_t slot = (lastUsed_ + 1) % count_;
  const Recent& recent = recent_[slot];
  if (!sameButNumbers(statement, recent.text, recent.digits, taken)) return false;
  taken.shape.assign(recent.shape);
  lastUsed_ = slot;
  return true;
}

void RecentComparedNumbers::forgetLast() {
  if (count_ == 0) return;
  recent_[lastUsed_].text.clear();
  recent_[lastUsed_].digits.clear();
}

bool RecentComparedNumbers::take(std::string_view statement, ComparedNumbers& taken) {
  for (std::size_t tried = 1; tried <= count_; ++tried) {
    const std::size_t slot = (lastUsed_ + tried) % count_;
    const Recent& recent = recent_[slot];
    if (sameButNumbers(statement, recent.text, recent.digits, taken)) {
      taken.shape.assign(recent.shape);
      lastUsed_ = slot;
      return true;
    }
  }
  if (!takeComparedNumbers(statement, taken)) return false;
  Recent& kept = recent_[next_];
  kept.text.assign(statement);
  kept.shape.assign(taken.shape);
  kept.digits.assign(taken.digits.begin(), taken.digits.end());
  lastUsed_ = next_;
  next_ = (next_ + 1) % kKept;
  count_ = std::min(count_ + 1, kKept);
  return true;
}

std::optional<InsertTarget> insertTarget(std::string_view statement) {
  std::size_t pos = 0;
  skipBlanks(statement, pos);
  if (acceptWord(statement, pos, "INSERT")) {
    // In INSERT OR REPLACE INTO, namePart is used to step over the word after OR, whatever it is.
    // It stops at the blank, hence the skip before INTO is tried.
    if (acceptWord(statement, pos, "OR") && !namePart(statement, pos)) return std::nullopt;
    skipBlanks(statement, pos);
  } else if (!acceptWord(statement, pos, "REPLACE")) {
    return std::nullopt;
  }
  if (!acceptWord(statement, pos, "INTO")) return std::nullopt;
  const std::size_t start = pos;
  std::vector<std::string> parts;
  for (;;) {
    std::optional<std::string> part = namePart(statement, pos);
    if (!part) return std::nullopt;
    parts.push_back(std::move(*part));
    if (pos >= statement.size() || statement[pos] != '.') break;
    ++pos;
  }
  InsertTarget target{statement.substr(start, pos - start), std::nullopt, std::move(parts.back())};
  // The last part is the table and the one before it the schema; earlier parts are kept only in
  // the text as written. For db.dbo.Orders that gives Orders and dbo.
  if (parts.size() > 1) target.schema = std::move(parts[parts.size() - 2]);
  return target;
}

std::vector<std::string> splitStatements(std::string_view script) {
  std::vector<std::string> statements;
  std::size_t start = 0;
  bool hasCode = false;
  std::size_t pos = 0;
  while (pos < script.size()) {
    char c = script[pos];
    if (const std::size_t next = pastComment(script, pos); next != pos) {
      pos = next;
      continue;
    }
    if (c == ';') {
      addStatement(statements, script.substr(start, pos - start), hasCode);
      start = ++pos;
      hasCode = false;
      continue;
    }
    if (!isBlank(c)) hasCode = true;
    pos = pastToken(script, pos);
  }
  addStatement(statements, script.substr(start), hasCode);
  return statements;
}

std::vector<std::size_t> markerPositions(std::string_view statement) {
  std::vector<std::size_t> markers;
  std::size_t pos = 0;
  while (pos < statement.size()) {
    const std::size_t next = pastComment(statement, pos);
    if (next != pos) {
      pos = next;
      continue;
    }
    if (statement[pos] == '?') markers.push_back(pos);
    pos = pastToken(statement, pos);
  }
  return markers;
}

std::vector<std::string> splitBatches(std::string_view script) {
  std::vector<std::string> batches;
  std::size_t start = 0;
  std::size_t line = 0;
  // The bound includes size() so that the empty line after a final newline is visited too; that
  // pass is what adds the last batch.
  while (line <= script.size()) {
    std::size_t end = script.find('\n', line);
    if (end == std::string_view::npos) end = script.size();
    std::string_view text = script.substr(line, end - line);
    std::size_t first = text.find_first_not_of(" \t\r");
    std::size_t last = text.find_last_not_of(" \t\r");
    bool go = first != std::string_view::npos &&
              sameIdentifier(text.substr(first, last - first + 1), "GO");
    // A batch ends before its GO line or at the end of the script. In "A\nGO\nB" the GO line
    // starts at 2, giving "A" after trimming; the next batch starts at 5 and gives "B". A line
    // such as "GO 5" is not equal to GO and stays in the batch.
    if (go || end == script.size()) {
      std::string_view batch = script.substr(start, (go ? line : end) - start);
      addStatement(batches, batch, batch.find_first_not_of(" \t\r\n") != std::string_view::npos);
      start = end + 1;
    }
    line = end + 1;
  }
  return batches;
}

TransactionControl transactionControl(std::string_view sql) {
  auto [first, second] = leadingWords(sql);
  if (first == "begin") {
    // BEGIN also opens procedural blocks, so the second word decides: BEGIN TRY gives None, while
    // a bare BEGIN, with its empty second word, gives Begin.
    for (const char* follower :
         {"", "work", "transaction", "tran", "isolation", "read", "deferrable", "not"}) {
      if (second == follower) return TransactionControl::Begin;
    }
    return TransactionControl::None;
  }
  if (first == "start" && second == "transaction") return TransactionControl::Begin;
  if (first == "commit" || first == "end" || first == "abort") return TransactionControl::End;
  // ROLLBACK TO returns to a savepoint and leaves the transaction open, so it is not an end.
  if (first == "rollback" && second != "to") return TransactionControl::End;
  return TransactionControl::None;
}

// Parsing first and writing a fixed order means the literal no longer depends on how the caller
// spelt the date: 5 March 2024, 14:07 becomes '2024-03-05 14:07:00', with the quotes included.
std::string storedDateLiteral(std::string_view callerText) {
  const DateParts p = splitDate(parseDate(callerText));
  char text[32];
  std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return text;
}

}  // namespace orvane::db
