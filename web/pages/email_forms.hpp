#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/markup.hpp"
#include "web/page.hpp"
#include "web/pages/form_errors.hpp"
#include "web/queries/numbers.hpp"

// An owner's e-mail addresses on its page: each current one in a form that saves, makes main or
// ends it, the ended ones as history, and a form for a new one.
namespace orvane::web::pages {

// The forms of the owner whose page is `base` ("/people/5"): they post to base + "/emails" and
// base + "/emails/REF". A form whose address has a message shows what was typed in it.
Markup emailForms(Page& page, const std::string& base, const std::vector<queries::Email>& emails,
                  const std::string& typeList, const FormErrors& errors);

// What of a posted address (the field "Email") cannot be stored, its message given for `field`.
FormErrors emailErrors(const Page& page, const std::string& field);

}  // namespace orvane::web::pages
