/*
 * Finds an owner kind by its entity type or first letter, and locks an owner's row through the
 * table and key column that kind names.
 */
#include "contacts/owner_kind.hpp"

namespace orvane::contacts {
namespace {

// Both lookups scan this list, so a kind left out is never found, and first letters must stay
// distinct.
constexpr std::array<const OwnerKind*, 3> kAllKinds{&kIndividual, &kOrganisation, &kContact};

}  // namespace

const OwnerKind* kindNamed(std::string_view upperEntityType) {
  for (const OwnerKind* kind : kAllKinds) {
    if (kind->entityType == upperEntityType) return kind;
  }
  return nullptr;
}

const OwnerKind* kindOfLetter(char upperLetter) {
  for (const OwnerKind* kind : kAllKinds) {
    if (kind->entityType.front() == upperLetter) return kind;
  }
  return nullptr;
}

void lockOwner(db::Transaction& work, const OwnerKind& kind, std::int32_t ownerRef) {
  if (ownerRef >= 1) work.lockRow(kind.ownerTable, kind.ownerColumn, ownerRef);
}

}  // namespace orvane::contacts
