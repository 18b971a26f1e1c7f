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

// The members as a table, each name linking to its person's page.
Markup duplicateTable(const std::vector<Record>& members);

}  // namespace orvane::web::pages
