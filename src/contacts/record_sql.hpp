#pragma once

#include <string>
#include <string_view>

// The pieces of the address statements: keys as plain decimals, caller texts trimmed, escaped and
// quoted, so that no caller text can end a literal and change what a statement does.
namespace orvane::contacts {

// A key or number as statement text.
std::string decimal(long long value);

// The trimmed, escaped and quoted value (upper-cased for postcodes), or `nullWord` when the value
// is empty. A value of blanks alone is not empty and is stored as empty text.
std::string textOrNull(std::string_view value, std::string_view nullWord, bool upperCase = false);

// The number when it is 1 or more, otherwise "null": keys and regions below 1 mean none.
std::string positiveOrNull(long value);

// The number a count(*) query gives.
long countOf(const std::string& statement);

}  // namespace orvane::contacts
