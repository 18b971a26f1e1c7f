#include "contacts/location_statement.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "contacts/record_sql.hpp"
#include "db/gateway.hpp"

namespace orvane::contacts {
namespace {

using ColumnValue = std::pair<std::string_view, std::string>;

std::array<ColumnValue, 11> locationValues(const AddressFields& f) {
  return {{{"display_name", textOrNull(f.Display, "null")},
           {"address1", textOrNull(f.Address1, "null")},
           {"address2", textOrNull(f.Address2, "null")},
           {"address3", textOrNull(f.Address3, "null")},
           {"town", textOrNull(f.Town, "null")},
           {"county", textOrNull(f.County, "null")},
           {"postcode", textOrNull(f.Postcode, "null", true)},
           {"country", textOrNull(f.Country, "null")},
           {"country_ref", positiveOrNull(f.CountryRef)},
           {"region1", positiveOrNull(f.Region1)},
           {"region2", positiveOrNull(f.Region2)}}};
}

}  // namespace

void completeLocation(address& self, AddressFields& fields) {
  if (fields.Display.empty()) {
    fields.Display = self.DisplayAddressName(fields.Address1, fields.Town, fields.County);
  }
  if (fields.CountryRef > 0) {
    fields.Country = general::LookupText(
        "SELECT lookup_full_desc FROM lookup WHERE lookup_ref = " + decimal(fields.CountryRef), "");
  }
}

std::string locationInsert(const AddressFields& fields) {
  std::string columns;
  std::string values;
  for (const auto& [column, value] : locationValues(fields)) {
    if (!columns.empty()) {
      columns += ", ";
      values += ", ";
    }
    columns += column;
    values += value;
  }
  return "INSERT INTO LOCATION (" + columns + ") VALUES (" + values + ")";
}

std::string locationUpdate(const AddressFields& fields, std::int32_t locationRef) {
  std::string assignments;
  for (const auto& [column, value] : locationValues(fields)) {
    if (!assignments.empty()) assignments += ", ";
    assignments.append(column).append(" = ").append(value);
  }
  return "UPDATE location SET " + assignments + " WHERE location_ref = " + decimal(locationRef);
}

}  // namespace orvane::contacts
