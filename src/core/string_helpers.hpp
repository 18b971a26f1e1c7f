#pragma once

#include <string>
#include <string_view>

// The trimming and replacing that the site's procedures do on UTF-8 text.
namespace orvane::text {

// text without its leading and trailing spaces (U+0020 only: tabs and line breaks stay).
std::string trim(std::string_view text);

// text without its leading spaces.
std::string trimLeft(std::string_view text);

// text without its trailing spaces.
std::string trimRight(std::string_view text);

// The part of text between its leading and trailing run of any of `blanks` (a view into text).
std::string_view trimAny(std::string_view text, std::string_view blanks);

// text with every occurrence of from replaced by to, scanning left to right so that a
// replacement is never matched again; an empty from leaves text as it is.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// The same replacement made in text itself, the result built in `room` and swapped with text, so
// that a caller replacing again and again with the same room allocates only while texts grow.
// from and to must not view into text or room.
void replaceAll(std::string& text, std::string_view from, std::string_view to, std::string& room);

// How many times replaceAll would replace part in text (0 for an empty part).
std::size_t occurrences(std::string_view text, std::string_view part);

}  // namespace orvane::text
