#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the lists' searches read what a person typed: every character literally, whatever the
// statement's pattern syntax makes of "%", "_" or a quote.
namespace orvane::web::queries {

// A LIKE pattern (written with ESCAPE '\') that matches the text anywhere.
std::string containing(std::string_view text);

// The words of the text, split at blanks.
std::vector<std::string> searchWords(std::string_view text);

// The text as postcodes are compared: capitals, no blanks ("ls6 3qt" -> "LS63QT").
std::string postcodeKey(std::string_view text);

// Whether the text is a member number: one to nine digits and nothing else.
bool memberNumber(std::string_view text);

}  // namespace orvane::web::queries
