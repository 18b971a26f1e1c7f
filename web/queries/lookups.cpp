#include "web/queries/lookups.hpp"

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"

namespace orvane::web::queries {

std::vector<std::int32_t> lookupRefs(const std::string& connection, std::string_view typeCode,
                                     Codes codes) {
  const records::Dialect dialect(connection);
  std::string sql =
      "SELECT l.lookup_ref AS ref FROM lookup l INNER JOIN lookup_type t ON t.lookup_type_ref = "
      "l.lookup_type_ref WHERE t.lookup_type_code = ? AND (l.valid_to IS NULL OR l.valid_to > " +
      dialect.now() + ")";
  if (codes == Codes::Fax) sql += " AND l.lookup_code LIKE 'FAX%'";
  if (codes == Codes::NotFax) sql += " AND l.lookup_code NOT LIKE 'FAX%'";
  const records::Rows rows =
      records::query(connection, sql + " ORDER BY l.lookup_ref", {std::string(typeCode)});
  std::vector<std::int32_t> refs;
  for (std::size_t r = 0; r < rows.size(); ++r) refs.push_back(whole(rows, r, "ref"));
  return refs;
}

std::int32_t lookupByCode(const std::string& connection, std::string_view typeCode,
                          std::string_view code) {
  const records::Rows rows = records::query(
      connection,
      "SELECT l.lookup_ref AS ref FROM lookup l INNER JOIN lookup_type t ON t.lookup_type_ref = "
      "l.lookup_type_ref WHERE t.lookup_type_code = ? AND l.lookup_code = ?",
      {std::string(typeCode), std::string(code)});
  return rows.empty() ? 0 : whole(rows, 0, "ref");
}

std::vector<Lookup> lookupsOfType(const std::string& connection, std::string_view typeCode) {
  const records::Rows rows = records::query(
      connection,
      "SELECT l.lookup_ref AS ref, l.lookup_full_desc AS name FROM lookup l INNER JOIN "
      "lookup_type t ON t.lookup_type_ref = l.lookup_type_ref WHERE t.lookup_type_code = ? "
      "ORDER BY l.lookup_ref",
      {std::string(typeCode)});
  std::vector<Lookup> lookups;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    lookups.push_back({whole(rows, r, "ref"), text(rows, r, "name")});
  }
  return lookups;
}

}  // namespace orvane::web::queries
