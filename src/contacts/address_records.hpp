#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "contacts/owner_kind.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"

// The insert, link, update and invalidation families of `address`, each written once over the
// owner kind. The public members of the three kinds and the location amendment all come here, so
// every argument a caller passes is written back by the same code whichever way it arrived.
namespace orvane::contacts {

// The caller's address arguments shared by the insert and update methods, by reference so that
// what the methods complete (display name, country, main flag) reaches the caller.
struct AddressFields {
  std::string& Display;
  std::string& Differentiator;
  std::string& Address1;
  std::string& Address2;
  std::string& Address3;
  std::string& Town;
  std::string& County;
  std::string& Postcode;
  std::string& Country;
  std::int32_t& CountryRef;
  std::int32_t& AddressType;
  std::int32_t& Region1;
  std::int16_t& Region2;
  std::string& Main;
  std::string& Comments;
};

// A new location and its first link. IsInvoiceAddress is ignored for contacts.
struct InsertRequest {
  std::int32_t& ownerRef;
  AddressFields fields;
  std::uint8_t& EditLink;
  bool& IsInvoiceAddress;
};

// One more link to an existing location. IsInvoiceAddress is ignored for contacts.
struct LinkRequest {
  std::int32_t& ownerRef;
  std::int32_t& LocationRef;
  std::int32_t& AddressType;
  std::string& Main;
  std::uint8_t& EditLink;
  bool& IsInvoiceAddress;
  std::string& Differentiator;
};

// A location and one link to it rewritten in place. For a contact only linkRef is read and the
// location is found from the link; IsInvoiceAddress is ignored for contacts.
struct UpdateRequest {
  std::int32_t& LocationRef;
  std::int32_t& linkRef;
  AddressFields fields;
  std::string& ValidFrom;
  std::string& ValidTo;
  bool& IsInvoiceAddress;
};

// Stores a new location linked to its owner, in one transaction that holds the owner first; the
// location key. When the database refuses the location the result is 0, nothing is written and,
// with the debug switch on, LastError holds the reason; any later failure rolls the location back
// too (trapped for a person, else reaching the caller).
std::int32_t insertAddress(address& self, const OwnerKind& kind, InsertRequest& request);

// Links an existing location to one more owner, in one transaction that holds the owner first;
// the new link key. When the database refuses the link the result is 0, the owner's main flags
// stay as they were and, with the debug switch on, LastError holds the reason.
std::int32_t createLink(address& self, const OwnerKind& kind, LinkRequest& request);

// Rewrites a location and a link in one batch; the location key.
std::int32_t updateAddress(address& self, const OwnerKind& kind, UpdateRequest& request);

// Ends the link of that key when the key is above 0; the link stays as history.
void endLink(const OwnerKind& kind, std::int32_t linkRef);

// For a statement the database refused where the method's result is 0 rather than a failure: with
// the debug switch on, the database's reason goes where the page reads it, as the trap would write
// it: with the step reached (of 6) for a method that counts steps, else number and description.
void reportRefusal(address& self, const Error& refused, const std::string& step);

}  // namespace orvane::contacts
