// The address block of WordDoc: one location row as the lines of a postal address.
#include <string>

#include "core/string_helpers.hpp"
#include "db/pool.hpp"
#include "orvane/worddoc.hpp"

namespace orvane {

Variant WordDoc::returnAddressWork(std::int32_t& LocationRef, std::string& AddressDeliminator,
                                   std::string& connectionString) {
  if (!connectionString.empty()) DNSConnectionString = connectionString;
  return Variant(addressBlock(LocationRef, AddressDeliminator));
}

std::string WordDoc::addressBlock(std::int32_t locationRef, const std::string& delimiter) {
  db::PooledConnection connection = db::borrow(DNSConnectionString);
  const std::unique_ptr<db::Rows> rows = connection->query(
      "SELECT display_name, building_number, building_name, address1, address2, address3, town, "
      "county, postcode, country FROM location l WHERE l.location_ref = " +
      std::to_string(locationRef));
  if (rows->eof()) return {};

  // A part is empty when Null or blank; only its leading spaces go, trailing ones stay.
  const auto part = [&](int column) {
    const Variant value = rows->field(column);
    return value.isNull() ? std::string() : text::trimLeft(value.toString());
  };
  std::string block = part(1);
  if (std::string name = part(2); !name.empty()) block += " " + name;
  // Without a first address line, the building number or name shares its line with the next
  // filled part, one space between them, rather than running into it.
  std::string separator;
  if (std::string line = part(3); !line.empty()) {
    block += " " + line + delimiter;
  } else if (!text::trimLeft(block).empty()) {
    separator = " ";
  }
  for (int column = 4; column <= 9; ++column) {
    if (std::string line = part(column); !line.empty()) {
      block += separator;
      block += line;
      block += delimiter;
      separator.clear();
    }
  }
  block = text::trimLeft(block);
  if (!delimiter.empty() && block.ends_with(delimiter))
    block.resize(block.size() - delimiter.size());
  return block;
}

}  // namespace orvane
