/*
 * Turns typed search text into SQL conditions and the values bound to them. The words from
 * searchWords go to everyWordIn, which binds each as a pattern made by containing, so typed text
 * does not become part of the condition itself.
 */
#include "web/queries/search.hpp"

namespace orvane::web::queries {

std::string containing(std::string_view text) {
  std::string pattern = "%";
  for (const char c : text) {
    // The backslash is escaped too, being the escape character itself: "5%" becomes "%5\%%".
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

std::vector<std::string> searchWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string postcodeKey(std::string_view text) {
  std::string key;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

std::string everyWordIn(const records::Dialect& dialect, const std::vector<std::string>& words,
                        std::initializer_list<const char*> columns, std::vector<Variant>& values) {
  std::string condition;
  // Two words over columns a and b give (a OR b) AND (a OR b) with four values, pushed in
  // placeholder order. No words give an empty condition, which the caller must leave out.
  for (const std::string& word : words) {
    std::string any;
    for (const char* column : columns) {
      any += (any.empty() ? "" : " OR ") + dialect.fold(column) + " LIKE " + dialect.fold("?") +
             " ESCAPE '\\'";
      values.emplace_back(containing(word));
    }
    condition += (condition.empty() ? "(" : " AND (") + any + ")";
  }
  return condition;
}

bool memberNumber(std::string_view text) {
  // Nine digits reach 999999999 at most, which fits a 32-bit integer.
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace orvane::web::queries
