/*
 * Trims, replaces and counts by plain byte searches. The trims find the first and last byte to
 * keep and cut between them. Replacement copies the untouched stretches and the new parts into a
 * second string, for which the by-value overload lends the in-place one a temporary. Counting
 * steps through text the same way.
 */
#include "core/string_helpers.hpp"

namespace orvane::text {

// One copy of the kept part: every look-up of the gateway trims its value.
std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Both positions are inclusive, hence the + 1: "  a b " has first 2 and last 4, so 3 characters
  // stay.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string trimLeft(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trimRight(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string_view trimAny(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string room;
  replaceAll(text, from, to, room);
  return text;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to, std::string& room) {
  // An empty part is found at once and never moves done forward, so the loop below would not end.
  if (from.empty()) return;
  auto found = text.find(from);
  if (found == std::string::npos) return;
  // Building a new string keeps the cost linear where erasing and inserting in place would not.
  room.clear();
  room.reserve(text.size());
  std::size_t done = 0;
  for (; found != std::string::npos; found = text.find(from, done)) {
    room.append(text, done, found - done).append(to);
    done = found + from.size();
  }
  room.append(text, done);
  // room is left with the old buffer of text, which the next call can reuse.
  text.swap(room);
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  // Going on past the whole match keeps overlaps out: "aa" counts once in "aaa".
  for (auto found = text.find(part); found != std::string_view::npos;
       found = text.find(part, found + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace orvane::text
