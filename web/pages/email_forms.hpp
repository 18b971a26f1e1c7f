#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "web/markup.hpp"
#include "web/owners.hpp"
#include "web/page.hpp"
#include "web/pages/form_errors.hpp"
#include "web/queries/numbers.hpp"

// An owner's e-mail addresses on its page: each current one in a form that saves, makes main or
// ends it, the ended ones as history, and a form for a new one.
namespace orvane::web::pages {

// The forms of the owner whose page is `base` ("/people/5"): they post to base + "/emails" and
// base + "/emails/REF". A form whose address has a message shows what was typed in it; each form's
// id names its message ("email-new", "email-REF"), since the library's boxes share theirs. A new
// address starts as `newType` (0: the first of `typeList`).
Markup emailForms(Page& page, const std::string& base, const std::vector<queries::Email>& emails,
                  const std::string& typeList, const FormErrors& errors, std::int32_t newType = 0);

// What of a posted address (the field "Email") cannot be stored, its message given for `field`.
FormErrors emailErrors(const Page& page, const std::string& field);

// Shows the owner's page again with the messages of a form that cannot be stored (status 422).
using ShowAgain = std::function<void(const FormErrors&)>;

// Adds the posted address to the owner (an existing person, organisation or contact), then back to
// its page; an empty or malformed one is shown again.
void addOwnerEmail(Page& page, const OwnerKind& kind, std::int32_t owner, const ShowAgain& again);

// Saves, makes main or (after a confirmation) ends the current address that the path's second
// number names, of the owner called `name`; 404 when the owner has no such current address.
void saveOwnerEmail(Page& page, const OwnerKind& kind, std::int32_t owner, const std::string& name,
                    const ShowAgain& again);

}  // namespace orvane::web::pages
