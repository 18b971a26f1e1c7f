#pragma once

#include <cstdint>
#include <string>

#include "web/markup.hpp"
#include "web/owners.hpp"
#include "web/page.hpp"
#include "web/pages/email_forms.hpp"
#include "web/pages/form_errors.hpp"

// An owner's telephone numbers on its page: each current one as the library's fragment
// (BuildTelephone) in a form that saves or ends it, the ended ones as history, and a form for a
// new one.
namespace orvane::web::pages {

// The forms of the owner whose page is `base` ("/organisations/5"): they post to
// base + "/telephones" and base + "/telephones/REF". `typeList` is the comma list of the number
// types offered; a new number starts as `newType`.
Markup telephoneForms(Page& page, const std::string& base, const OwnerKind& kind,
                      std::int32_t owner, const std::string& typeList, std::int32_t newType,
                      const FormErrors& errors);

// What of a posted telephone number (boxes named with `suffix`: the number's key, or nothing for
// a new one) cannot be stored.
FormErrors telephoneErrors(const Page& page, const std::string& suffix);

// Adds the posted number to the owner (an existing person or organisation), then back to its
// page; one that cannot be stored is shown again.
void addOwnerTelephone(Page& page, const OwnerKind& kind, std::int32_t owner,
                       const ShowAgain& again);

// Saves or (after a confirmation) ends the current number that the path's second number names,
// of the owner called `name`; 404 when the owner has no such current number.
void saveOwnerTelephone(Page& page, const OwnerKind& kind, std::int32_t owner,
                        const std::string& name, const ShowAgain& again);

}  // namespace orvane::web::pages
