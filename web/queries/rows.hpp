#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/records.hpp"

// How the site's queries read the values of their rows.
namespace orvane::web::queries {

// The column's value as text, Null (and Empty) as empty text.
std::string text(const records::Rows& rows, std::size_t row, std::string_view column);

// The column's value as a whole number, Null as 0.
std::int32_t whole(const records::Rows& rows, std::size_t row, std::string_view column);

// Whether the column holds the flag "Y", as the library writes its yes/no columns.
bool flag(const records::Rows& rows, std::size_t row, std::string_view column);

// The column's date as the site's forms write dates (dd-mm-yyyy), empty for Null, whether the
// server gives a date or the text the embedded database keeps ("yyyy-mm-dd hh:mm:ss").
std::string formDate(const records::Rows& rows, std::size_t row, std::string_view column);

}  // namespace orvane::web::queries
