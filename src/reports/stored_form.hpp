#pragma once

#include <string>
#include <string_view>

#include "core/string_helpers.hpp"
#include "db/sql_text.hpp"

// Report texts travel to the stored procedures with every single quote doubled ("stored form"),
// and some properties read what they hold with every pair made one again ("display form").
namespace orvane::reports {

// The text with every single quote doubled: the form a text takes inside a SQL string literal.
inline std::string storedForm(std::string_view text) { return general::SqlEscape(text); }

// The text with every pair of single quotes made one.
inline std::string displayForm(std::string_view text) {
  return text::replaceAll(std::string(text), "''", "'");
}

}  // namespace orvane::reports
