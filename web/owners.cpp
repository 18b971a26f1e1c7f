/*
 * Describes the kinds of address owner in constants that live as long as the program, and hands
 * out pointers and references to those same objects, so two kinds can be compared by address.
 */
#include "web/owners.hpp"

namespace orvane::web {

namespace {

constexpr OwnerKind kPerson{"INDIVIDUAL",     "people",         "person",     "individual",
                            "individual_ref", "individual_loc", "ind_loc_ref"};
constexpr OwnerKind kOrganisation{"ORGANISATION", "organisations",    "organisation",
                                  "organisation", "organisation_ref", "organisation_loc",
                                  "org_loc_ref"};
constexpr OwnerKind kContact{"CONTACT",     "contacts",    "contact",     "contact",
                             "contact_ref", "contact_loc", "cont_loc_ref"};

constexpr const OwnerKind* kKinds[] = {&kPerson, &kOrganisation, &kContact};

}  // namespace

// The segment has to match exactly, case included: "people" finds kPerson, while "People" and an
// empty segment give nullptr.
const OwnerKind* ownerKindOfPath(std::string_view segment) {
  for (const OwnerKind* kind : kKinds) {
    if (kind->pathSegment == segment) return kind;
  }
  return nullptr;
}

const OwnerKind& personKind() { return kPerson; }
const OwnerKind& organisationKind() { return kOrganisation; }
const OwnerKind& contactKind() { return kContact; }

// Takes the same pathSegment that ownerKindOfPath matches, so a path built here leads back to the
// same kind.
std::string ownerPath(const OwnerKind& kind, std::int32_t key) {
  return "/" + std::string(kind.pathSegment) + "/" + std::to_string(key);
}

}  // namespace orvane::web
