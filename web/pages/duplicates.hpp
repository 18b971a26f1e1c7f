#pragma once

#include <string>
#include <vector>

#include "web/database.hpp"
#include "web/markup.hpp"

namespace orvane::web::pages {

// The members whose records hold the surname and, when one is given, the postcode, found by
// the library's duplicate search (dedupe), each with its person's key and name. Columns:
// member_ref, individual_ref, name, postcodes.
std::vector<Record> duplicateMembers(const std::string& connection, const std::string& surname,
                                     const std::string& postcode);

// The members as a table, each name linking to its person's page; with withReasons, a column
// of why each one is shown (the rows need a reasons column).
Markup duplicateTable(const std::vector<Record>& members, bool withReasons = false);

// The people a new person may already be, before the page creates them: the members the exact
// duplicate search finds for the surname and postcode, and the people the library's
// LikelyDuplicates finds for everything given (a typo, initials, another spelling), highest score
// first, each once. Columns: member_ref, individual_ref, name, postcode, reasons.
std::vector<Record> newPersonMatches(const std::string& connection, const std::string& surname,
                                     const std::string& forenames, const std::string& postcode,
                                     const std::string& email, const std::string& dateOfBirth);

}  // namespace orvane::web::pages
