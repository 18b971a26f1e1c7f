#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/database.hpp"

namespace orvane::web {

// How the three kinds of address owner differ, for the pages that serve all three.
struct OwnerKind {
  // The entity type the library's address methods take.
  std::string_view entityType;
  // The first segment of the owner's pages ("/people/12").
  std::string_view pathSegment;
  std::string_view noun;
  std::string_view ownerTable;
  std::string_view ownerKey;
  std::string_view linkTable;
  std::string_view linkKey;
  // The query of the owner's name by key, with {key} for the key.
  std::string_view nameQuery;
};

// The kind whose pages start with that segment, or nullptr.
const OwnerKind* ownerKindOfPath(std::string_view segment);
const OwnerKind& personKind();
const OwnerKind& organisationKind();
const OwnerKind& contactKind();

// The path of an owner's page ("/people/12").
std::string ownerPath(const OwnerKind& kind, std::int32_t key);

// The row the query gives for one owner, {key} in the query standing for the owner's key; 404
// ("There is no person number 12.") when it gives none.
Record ownerRecord(const std::string& connectionString, const OwnerKind& kind, std::int32_t key,
                   std::string_view query);

// The owner's display name; 404 when there is no such owner.
std::string ownerName(const std::string& connectionString, const OwnerKind& kind, std::int32_t key);

// The owner's address links with their locations, current ones first, newest first. Columns:
// link_ref, location_ref, display_name, address1, address2, address3, town, county, postcode,
// country, country_ref, type, type_name, main_location, differentiator, comments, edit_link,
// valid_from, valid_to (as "dd Mon yyyy" or empty), ended (1 or 0).
std::vector<Record> addressLinks(const std::string& connectionString, const OwnerKind& kind,
                                 std::int32_t key);
// One address link of the owner, as addressLinks gives it; nothing when the owner has no link of
// that key.
std::optional<Record> addressLink(const std::string& connectionString, const OwnerKind& kind,
                                  std::int32_t key, std::int32_t linkRef);

}  // namespace orvane::web
