#pragma once

#include <string>
#include <vector>

#include "likely_duplicates/person_profile.hpp"

namespace orvane::likely {

// The people of the database who may share a blocking key with one prospective person, read as
// readPeople reads them: every person who does share one is among them, so that comparing the
// prospect with these gives what comparing them with everyone would. The one exception is a stored
// e-mail address with a character beyond ASCII that folds to ASCII letters ("ß" to "ss"), which
// the servers' own lower case leaves apart; such addresses are all but unknown. The database
// selects them by the postcode's district, the e-mail address and the date of birth, so that a
// check before creating one person reads a few rows, not the whole database; none when the prospect
// has no key.
std::vector<PersonRecord> readCandidates(const std::string& connectionString,
                                         const Profile& prospect);

}  // namespace orvane::likely
