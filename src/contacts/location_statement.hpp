#pragma once

#include <cstdint>
#include <string>

#include "contacts/address_records.hpp"

// The location row as the insert and update methods write it: every column from the caller's
// fields, texts trimmed and quoted (Null when empty), numbers below 1 as Null.
namespace orvane::contacts {

// Fills in what the caller may leave to the library: an empty display name becomes the one-line
// address name, and a country key replaces the country text with that country's name.
void completeLocation(address& self, AddressFields& fields);

// "INSERT INTO LOCATION (...) VALUES (...)" for the fields.
std::string locationInsert(const AddressFields& fields);

// "UPDATE location SET ... WHERE location_ref = " + key: every column is rewritten.
std::string locationUpdate(const AddressFields& fields, std::int32_t locationRef);

// The name of the country lookup row of that key; empty text when there is none. Failures reach
// the caller.
std::string countryName(std::int32_t countryRef);

}  // namespace orvane::contacts
