#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/owners.hpp"

// The telephone numbers and e-mail addresses of people, organisations and contacts.
namespace orvane::web::queries {

struct Telephone {
  std::int32_t ref = 0, type = 0;
  std::string typeName, stdCode, number, extension;
  bool main = false;
  // When it ended, as "dd Mon yyyy"; empty for a current number (telephonesOf only).
  std::string ended;
};

// The owner's current numbers (not ended, or ending later), oldest first: a person's own, an
// organisation's that belong to none of its contacts, a contact's.
std::vector<Telephone> currentTelephones(const std::string& connection, const OwnerKind& kind,
                                         std::int32_t owner);

// Every number of the owner, current and ended, oldest first; an ended one carries the date it
// ended, so that a page shows both from one statement.
std::vector<Telephone> telephonesOf(const std::string& connection, const OwnerKind& kind,
                                    std::int32_t owner);

struct Email {
  std::int32_t ref = 0, type = 0;
  std::string address, typeName;
  bool main = false;
  // When it ended, as "dd Mon yyyy"; empty for a current address.
  std::string ended;
};

// The owner's e-mail addresses, current and ended, oldest first: a person's, an organisation's own
// (none of a person's or a contact's), a contact's. When none is flagged main, the oldest current
// one is.
std::vector<Email> emails(const std::string& connection, const OwnerKind& kind, std::int32_t owner);

// Stores an e-mail address of the owner, of that type (none when 0); a main one takes the main
// flag from the owner's others, since an owner has one main address.
void addEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
              const std::string& address, std::int32_t type, bool main = false);

// Changes one address of the owner: its text, its type and whether it is the main one (the
// owner's others then lose the flag).
void updateEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                 std::int32_t email, const std::string& address, std::int32_t type, bool main);

// Ends one address of the owner now; it stops being the main one.
void endEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
              std::int32_t email);

}  // namespace orvane::web::queries
