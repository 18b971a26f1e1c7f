#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "web/owners.hpp"

// What the pages of every kind of address owner read of it: its name and its address links.
namespace orvane::web::queries {

// The owner's display name (a person's label name or surname, an organisation's name, a
// contact's display name or person's label name, else its organisation's name); nothing when
// there is no such owner.
std::optional<std::string> ownerName(const std::string& connection, const OwnerKind& kind,
                                     std::int32_t key);

// One address link of an owner with its location. Dates are "dd Mon yyyy" or empty.
struct AddressLink {
  std::int32_t linkRef = 0, locationRef = 0, countryRef = 0, type = 0, editLink = 0;
  std::string displayName, address1, address2, address3, town, county, postcode, country, typeName,
      mainLocation, differentiator, comments, validFrom, validTo;
  bool ended = false;
};

// The owner's address links, current ones first, newest first.
std::vector<AddressLink> addressLinks(const std::string& connection, const OwnerKind& kind,
                                      std::int32_t key);

// One address link of the owner; nothing when the owner has no link of that key.
std::optional<AddressLink> addressLink(const std::string& connection, const OwnerKind& kind,
                                       std::int32_t key, std::int32_t linkRef);

}  // namespace orvane::web::queries
