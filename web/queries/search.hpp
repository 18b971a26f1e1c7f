#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/records.hpp"

// How the lists' searches read what a person typed: every character literally, whatever the
// statement's pattern syntax makes of "%", "_" or a quote.
namespace orvane::web::queries {

// A LIKE pattern (written with ESCAPE '\') that matches the text anywhere.
std::string containing(std::string_view text);

// The words of the text, split at blanks.
std::vector<std::string> searchWords(std::string_view text);

// The text as postcodes are compared: capitals, no blanks ("ls6 3qt" -> "LS63QT").
std::string postcodeKey(std::string_view text);

// The condition that every word of the text is held by one of the columns, each comparison made
// with both sides folded (accents and letter case aside); appends the bound values to `values`.
std::string everyWordIn(const records::Dialect& dialect, const std::vector<std::string>& words,
                        std::initializer_list<const char*> columns, std::vector<Variant>& values);

// Whether the text is a member number: one to nine digits and nothing else.
bool memberNumber(std::string_view text);

}  // namespace orvane::web::queries
