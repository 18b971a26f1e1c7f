/*
 * Looks up address owners and their address links for people, organisations and contacts with one
 * set of functions. An OwnerKind supplies the table names, key columns and name query that the SQL
 * is put together from, and the finished statements run through selectRow and selectRows. A
 * missing owner ends in a 404 from ownerRecord, while a missing link is simply an empty result.
 */
#include "web/owners.hpp"

#include <utility>

#include "web/page.hpp"

namespace orvane::web {

namespace {

// Each nameQuery must give the columns name and fallback, since ownerName reads them for every
// kind. Here the surname stands in when label_name is empty or Null.
constexpr OwnerKind kPerson{"INDIVIDUAL",
                            "people",
                            "person",
                            "individual",
                            "individual_ref",
                            "individual_loc",
                            "ind_loc_ref",
                            "SELECT COALESCE(label_name, '') AS name, COALESCE(surname, '') AS "
                            "fallback FROM individual WHERE individual_ref = {key}"};
// There is no second choice of name, but the constant fallback column must stay because ownerName
// asks for it.
constexpr OwnerKind kOrganisation{"ORGANISATION",
                                  "organisations",
                                  "organisation",
                                  "organisation",
                                  "organisation_ref",
                                  "organisation_loc",
                                  "org_loc_ref",
                                  "SELECT COALESCE(company_name, '') AS name, '' AS fallback FROM "
                                  "organisation WHERE organisation_ref = {key}"};
// The LEFT JOINs keep a contact that lacks an individual or an organisation; with inner joins it
// would give no row and so a 404. COALESCE passes over Null only, so a display_name that is empty
// but not Null leads to the company name, not to label_name.
constexpr OwnerKind kContact{"CONTACT",
                             "contacts",
                             "contact",
                             "contact",
                             "contact_ref",
                             "contact_loc",
                             "cont_loc_ref",
                             "SELECT COALESCE(c.display_name, i.label_name, '') AS name, "
                             "COALESCE(o.company_name, '') AS fallback FROM contact c LEFT JOIN "
                             "individual i ON i.individual_ref = c.individual_ref LEFT JOIN "
                             "organisation o ON o.organisation_ref = c.organisation_ref WHERE "
                             "c.contact_ref = {key}"};

// ownerKindOfPath finds only the kinds listed here, so a new kind needs an entry as well as its
// constant.
constexpr const OwnerKind* kKinds[] = {&kPerson, &kOrganisation, &kContact};

// Replaces the first {key}, 5 characters long, and no later one. The text must contain it: without
// it find gives npos and replace throws std::out_of_range.
std::string withKey(std::string_view text, std::int32_t key) {
  std::string sql(text);
  const std::size_t at = sql.find("{key}");
  sql.replace(at, 5, std::to_string(key));
  return sql;
}

// The condition is added straight after the owner's filter, so it is either empty or starts with "
// AND ". Links without a location row drop out through the inner join, while a type without a
// lookup row only leaves type_name empty.
std::string linkQuery(const std::string& connectionString, const OwnerKind& kind, std::int32_t key,
                      std::string_view condition) {
  const SqlPieces sql(connectionString);
  const std::string link = "k." + std::string(kind.linkKey);
  // The key column is renamed link_ref so that callers read one name for every kind. A link has
  // ended once valid_to is now or earlier; a Null or later valid_to gives 0, which sorts first.
  // Sorting uses k.valid_from itself because its text form would compare by day: "10 Jan 2020"
  // would rank above "02 Mar 2021". The link key settles equal dates.
  return "SELECT " + link +
         " AS link_ref, l.location_ref AS location_ref, COALESCE(l.display_name, '') AS "
         "display_name, COALESCE(l.address1, '') AS address1, COALESCE(l.address2, '') AS "
         "address2, COALESCE(l.address3, '') AS address3, COALESCE(l.town, '') AS town, "
         "COALESCE(l.county, '') AS county, COALESCE(l.postcode, '') AS postcode, "
         "COALESCE(l.country, '') AS country, COALESCE(l.country_ref, 0) AS country_ref, "
         "COALESCE(k.type, 0) AS type, COALESCE(t.lookup_full_desc, '') AS type_name, "
         "COALESCE(k.main_location, '') AS main_location, COALESCE(k.differentiator, '') AS "
         "differentiator, COALESCE(k.comments, '') AS comments, COALESCE(k.edit_link, 0) AS "
         "edit_link, " +
         sql.date("k.valid_from") + " AS valid_from, " + sql.date("k.valid_to") +
         " AS valid_to, CASE WHEN k.valid_to IS NOT NULL AND k.valid_to <= " + sql.now() +
         " THEN 1 ELSE 0 END AS ended FROM " + std::string(kind.linkTable) +
         " k INNER JOIN location l ON l.location_ref = k.location_ref LEFT JOIN lookup t ON "
         "t.lookup_ref = k.type WHERE k." +
         std::string(kind.ownerKey) + " = " + std::to_string(key) + std::string(condition) +
         " ORDER BY ended, k.valid_from DESC, " + link + " DESC";
}

}  // namespace

const OwnerKind* ownerKindOfPath(std::string_view segment) {
  for (const OwnerKind* kind : kKinds) {
    if (kind->pathSegment == segment) return kind;
  }
  return nullptr;
}

const OwnerKind& personKind() { return kPerson; }
const OwnerKind& organisationKind() { return kOrganisation; }
const OwnerKind& contactKind() { return kContact; }

std::string ownerPath(const OwnerKind& kind, std::int32_t key) {
  return "/" + std::string(kind.pathSegment) + "/" + std::to_string(key);
}

// Throws instead of returning nothing, so callers can use the row without a test.
Record ownerRecord(const std::string& connectionString, const OwnerKind& kind, std::int32_t key,
                   std::string_view query) {
  std::optional<Record> row = selectRow(connectionString, withKey(query, key));
  if (!row)
    throw notFound("There is no " + std::string(kind.noun) + " number " + std::to_string(key) +
                   ".");
  return std::move(*row);
}

// Gives empty text when the owner exists but both columns are empty; only a missing row is a 404.
std::string ownerName(const std::string& connectionString, const OwnerKind& kind,
                      std::int32_t key) {
  const Record row = ownerRecord(connectionString, kind, key, kind.nameQuery);
  const std::string& name = row["name"];
  return name.empty() ? row["fallback"] : name;
}

// An owner without links and a key without an owner both give an empty list; a page that needs the
// 404 asks for the owner first.
std::vector<Record> addressLinks(const std::string& connectionString, const OwnerKind& kind,
                                 std::int32_t key) {
  return selectRows(connectionString, linkQuery(connectionString, kind, key, ""));
}

// For a contact and link 7 the condition is " AND k.cont_loc_ref = 7". The owner's filter still
// applies, so a link of another owner gives nothing.
std::optional<Record> addressLink(const std::string& connectionString, const OwnerKind& kind,
                                  std::int32_t key, std::int32_t linkRef) {
  return selectRow(connectionString, linkQuery(connectionString, kind, key,
                                               " AND k." + std::string(kind.linkKey) + " = " +
                                                   std::to_string(linkRef)));
}

}  // namespace orvane::web
