#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/markup.hpp"
#include "web/owners.hpp"
#include "web/page.hpp"

// The address form (address.BuildAddress) and its saving (address.AmmendLocation), for the
// address pages and for the page that creates a person.
namespace orvane::web::pages {

// The values of the address form's fields, read from a stored link or from what was posted.
struct AddressValues {
  std::string displayName, differentiator, address1, address2, address3, town, county, postcode,
      country, countryRef, main, comments;
  std::int32_t type = 0;
};

// The values the address form posted.
AddressValues postedAddress(const Page& page);

// Whether the form posted any address at all (a person may be created without one).
bool anyAddress(const AddressValues& values);

// The rows of the address form for the owner and link (0 for a new address).
Markup addressFields(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                     std::int32_t link, const AddressValues& values);

// What AmmendLocation made of the posted address: its result and, for -1, the messages of the
// fields the form's validator requires and the user left empty.
struct Amendment {
  std::int32_t result = 0;
  std::vector<std::string> messages;
};

// Saves (or, with checkOnly, only checks) the posted address through AmmendLocation, with the
// validator the form posted; `action` 0 follows the site settings, 1 corrects in place, 2 replaces.
Amendment amendAddress(const Page& page, const OwnerKind& kind, std::int32_t owner,
                       std::int32_t link, const AddressValues& values, std::int32_t action,
                       bool checkOnly);

// The messages as the list shown beside a form.
Markup messageList(const std::vector<std::string>& messages);

}  // namespace orvane::web::pages
