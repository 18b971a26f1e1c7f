/*
 * Builds the SQL text that stores a location row and fills gaps in the caller's fields. Insert and
 * update share one column list, so a column added there reaches both statements. Neither statement
 * calls completeLocation, so what it fills in is stored only when it runs first on the same
 * fields.
 */
#include "contacts/location_statement.hpp"

#include "contacts/record_sql.hpp"
#include "db/gateway.hpp"

namespace orvane::contacts {
namespace {

ColumnValues locationValues(const AddressFields& f) {
  // The postcode alone is upper-cased: " ab1 2cd" is written as 'AB1 2CD'.
  return {{"display_name", textOrNull(f.Display, "null")},
          {"address1", textOrNull(f.Address1, "null")},
          {"address2", textOrNull(f.Address2, "null")},
          {"address3", textOrNull(f.Address3, "null")},
          {"town", textOrNull(f.Town, "null")},
          {"county", textOrNull(f.County, "null")},
          {"postcode", textOrNull(f.Postcode, "null", true)},
          {"country", textOrNull(f.Country, "null")},
          {"country_ref", positiveOrNull(f.CountryRef)},
          {"region1", positiveOrNull(f.Region1)},
          {"region2", positiveOrNull(f.Region2)}};
}

}  // namespace

void completeLocation(address& self, AddressFields& fields) {
  if (fields.Display.empty()) {
    fields.Display = self.DisplayAddressName(fields.Address1, fields.Town, fields.County);
  }
  // A key of 0 or below keeps the caller's country text. A positive key without a lookup row
  // empties it, and the column then becomes null.
  if (fields.CountryRef > 0) fields.Country = countryName(fields.CountryRef);
}

std::string locationInsert(const AddressFields& fields) {
  return insertInto("LOCATION", locationValues(fields));
}

std::string locationUpdate(const AddressFields& fields, std::int32_t locationRef) {
  return updateSet("location", locationValues(fields), "location_ref = " + decimal(locationRef));
}

std::string countryName(std::int32_t countryRef) {
  return general::LookupText(
      "SELECT lookup_full_desc FROM lookup WHERE lookup_ref = " + decimal(countryRef), "");
}

}  // namespace orvane::contacts
