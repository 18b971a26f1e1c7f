#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "db/transaction.hpp"

namespace orvane::contacts {

// What sets the three owners of an address link apart. Everything else about their addresses is
// handled alike, so each family of methods is written once over this description.
struct OwnerKind {
  // The entity type text that names the kind ("INDIVIDUAL" ...).
  std::string_view entityType;
  // The table of the owners themselves, keyed by ownerColumn.
  std::string_view ownerTable;
  // The link table, its key and the column holding the owner's key.
  std::string_view linkTable;
  std::string_view linkKey;
  std::string_view ownerColumn;
  // People and organisations hold membership accounts whose invoice (and receipt) address follows
  // their new addresses; a contact's address is never a member's.
  bool hasMembership;
  // What an update turns a main flag of "N" into: organisation links keep an explicit 'N'.
  std::string_view updatedMainNo;
  // Only a person's address insert traps failures and counts its steps, and only a person's
  // amendment counts steps beyond the third.
  bool countsSteps;
  // A contact's address update is given the link key alone: it finds the owner and location from
  // the link itself, and traps its failures with a success report.
  bool updateFindsLocation;
};

inline constexpr OwnerKind kIndividual{.entityType = "INDIVIDUAL",
                                       .ownerTable = "individual",
                                       .linkTable = "individual_loc",
                                       .linkKey = "ind_loc_ref",
                                       .ownerColumn = "individual_ref",
                                       .hasMembership = true,
                                       .updatedMainNo = "Null",
                                       .countsSteps = true,
                                       .updateFindsLocation = false};
inline constexpr OwnerKind kOrganisation{.entityType = "ORGANISATION",
                                         .ownerTable = "organisation",
                                         .linkTable = "organisation_loc",
                                         .linkKey = "org_loc_ref",
                                         .ownerColumn = "organisation_ref",
                                         .hasMembership = true,
                                         .updatedMainNo = "'N'",
                                         .countsSteps = false,
                                         .updateFindsLocation = false};
inline constexpr OwnerKind kContact{.entityType = "CONTACT",
                                    .ownerTable = "contact",
                                    .linkTable = "contact_loc",
                                    .linkKey = "cont_loc_ref",
                                    .ownerColumn = "contact_ref",
                                    .hasMembership = false,
                                    .updatedMainNo = "Null",
                                    .countsSteps = false,
                                    .updateFindsLocation = true};

// The kind an upper-cased entity type text names, or nullptr for any other text.
const OwnerKind* kindNamed(std::string_view upperEntityType);

// The kind whose table an entity type's first letter names ('I', 'O' or 'C'), or nullptr.
const OwnerKind* kindOfLetter(char upperLetter);

// Holds the owner's row until `work` ends, so that other work on the same owner's flags (its main
// address, main numbers, main contact or main organisation) waits until this work has ended:
// an owner's flags are reset and set again within one piece of work, and two such pieces for one
// owner at the same moment (a double-submitted form) must not both find no main row and both set
// one. Work that locks several owners locks organisations before people, so that two pieces never
// wait for each other. A key below 1 names no owner and locks nothing.
void lockOwner(db::Transaction& work, const OwnerKind& kind, std::int32_t ownerRef);

}  // namespace orvane::contacts
