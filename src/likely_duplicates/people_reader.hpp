#pragma once

#include <string>
#include <vector>

#include "db/backend.hpp"
#include "likely_duplicates/person_profile.hpp"
#include "orvane/variant.hpp"

namespace orvane::likely {

// Every person of the database with their current address (the main one, else the first linked)
// and their e-mail addresses (web addresses left out), read as the rows stand now, whichever
// program wrote them: three statements, each read once from start to end.
std::vector<PersonRecord> readPeople(const std::string& connectionString);

// As readPeople, for the people of those keys alone (ascending, each once), on a borrowed
// connection.
std::vector<PersonRecord> readPeopleOf(db::Connection& connection,
                                       const std::vector<std::int32_t>& keys);

// A date of birth as a stored value or a caller's argument gives it: none for Empty, Null or
// empty text; a date's day; text of the form "yyyy-mm-dd..." (as the embedded database stores
// dates) or a date in the regional form. Other text fails with 13.
std::optional<long> dayOf(const Variant& value);

// As dayOf for a stored value, with none for a value that reads as no date.
std::optional<long> storedDay(const Variant& value);

}  // namespace orvane::likely
