/*
 * Reads lookups by the code of their type, as keys alone, as keys sorted by use, or with their
 * descriptions. lookupRefs and numberTypes build on currentLookups and so leave out ended lookups;
 * lookupByCode and lookupsOfType have their own queries, which find ended ones too. Lists are in
 * the order of the keys, and type codes are bound as parameters.
 */
#include "web/queries/lookups.hpp"

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"

namespace orvane::web::queries {

namespace {

// Lookups of the types compared with `typeCondition` that have not ended.
std::string currentLookups(const std::string& connection, std::string_view columns,
                           std::string_view typeCondition) {
  // The dialect supplies the expression for the present time that suits the connected database.
  const records::Dialect dialect(connection);
  // `columns` and `typeCondition` become part of the SQL, so they must be fixed text with ? for
  // values. The brackets round the OR let a caller add a further AND without changing what it
  // means.
  return "SELECT " + std::string(columns) +
         " FROM lookup l INNER JOIN lookup_type t ON t.lookup_type_ref = l.lookup_type_ref WHERE "
         "t.lookup_type_code " +
         std::string(typeCondition) + " AND (l.valid_to IS NULL OR l.valid_to > " + dialect.now() +
         ")";
}

}  // namespace

std::vector<std::int32_t> lookupRefs(const std::string& connection, std::string_view typeCode,
                                     Codes codes) {
  std::string sql = currentLookups(connection, "l.lookup_ref AS ref", "= ?");
  // Any other value of `codes` adds no condition, so lookups without a code are kept as well.
  if (codes == Codes::Fax) sql += " AND l.lookup_code LIKE 'FAX%'";
  if (codes == Codes::NotFax) sql += " AND l.lookup_code NOT LIKE 'FAX%'";
  const records::Rows rows =
      records::query(connection, sql + " ORDER BY l.lookup_ref", {std::string(typeCode)});
  std::vector<std::int32_t> refs;
  for (std::size_t r = 0; r < rows.size(); ++r) refs.push_back(whole(rows, r, "ref"));
  return refs;
}

// One query fills all the lists. Parameters are bound in the order of the ? marks: the first
// "EMLT" is for the CASE among the columns, the other two values for the IN.
NumberTypes numberTypes(const std::string& connection) {
  // The type is told by the database's own comparison, as lookupRefs compares it. A code that is
  // Null is neither a fax nor another number, as LIKE and NOT LIKE both leave it out.
  const records::Rows rows = records::query(
      connection,
      currentLookups(connection,
                     "l.lookup_ref AS ref, CASE WHEN t.lookup_type_code = ? THEN 1 ELSE 0 END "
                     "AS email, CASE WHEN l.lookup_code LIKE 'FAX%' THEN 1 WHEN l.lookup_code "
                     "NOT LIKE 'FAX%' THEN 0 END AS fax",
                     "IN (?, ?)") +
          " ORDER BY l.lookup_ref",
      {std::string("EMLT"), std::string("EMLT"), std::string("TELT")});
  NumberTypes types;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int32_t ref = whole(rows, r, "ref");
    // An e-mail type goes into this list alone, even if its code begins with FAX.
    if (whole(rows, r, "email") == 1) {
      types.email.push_back(ref);
      continue;
    }
    // `numbers` takes each telephone type, and the fax test then splits them: the codes "FAX1",
    // "MOB" and Null give three numbers, one fax and one telephone.
    types.numbers.push_back(ref);
    if (rows.at(r, "fax").isNull()) continue;
    (whole(rows, r, "fax") == 1 ? types.fax : types.telephone).push_back(ref);
  }
  return types;
}

// 0 stands for "no such lookup", so a caller has to test for it before using the result as a key.
std::int32_t lookupByCode(const std::string& connection, std::string_view typeCode,
                          std::string_view code) {
  const records::Rows rows = records::query(
      connection,
      "SELECT l.lookup_ref AS ref FROM lookup l INNER JOIN lookup_type t ON t.lookup_type_ref = "
      "l.lookup_type_ref WHERE t.lookup_type_code = ? AND l.lookup_code = ?",
      {std::string(typeCode), std::string(code)});
  return rows.empty() ? 0 : whole(rows, 0, "ref");
}

// Ended lookups are included, so a record or setting that still refers to one can be given its
// description.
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
