#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
};

// The kind whose pages start with that segment, or nullptr.
const OwnerKind* ownerKindOfPath(std::string_view segment);
const OwnerKind& personKind();
const OwnerKind& organisationKind();
const OwnerKind& contactKind();

// The path of an owner's page ("/people/12").
std::string ownerPath(const OwnerKind& kind, std::int32_t key);

}  // namespace orvane::web
