/*
 * Reads the name and the address links of an owner, whichever kind it is. For names the kind
 * selects one of three statements with the same two result columns; for links it supplies the
 * table and column names of one shared statement. The list of links and the single link both run
 * through `links`, so they have the same columns and the same idea of when a link has ended.
 */
#include "web/queries/owners.hpp"

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"

namespace orvane::web::queries {

namespace {

// Each statement takes the owner's reference as its one value and gives `name` and `fallback`,
// which ownerName relies on. Kinds are compared by address, and one that is neither the person nor
// the organisation object is read as a contact. COALESCE turns NULL into empty text, so one test
// for emptiness covers both.
std::string nameQuery(const OwnerKind& kind) {
  if (&kind == &personKind()) {
    return "SELECT COALESCE(label_name, '') AS name, COALESCE(surname, '') AS fallback FROM "
           "individual WHERE individual_ref = ?";
  }
  if (&kind == &organisationKind()) {
    return "SELECT COALESCE(company_name, '') AS name, '' AS fallback FROM organisation WHERE "
           "organisation_ref = ?";
  }
  return "SELECT COALESCE(c.display_name, i.label_name, '') AS name, COALESCE(o.company_name, "
         "'') AS fallback FROM contact c LEFT JOIN individual i ON i.individual_ref = "
         "c.individual_ref LEFT JOIN organisation o ON o.organisation_ref = c.organisation_ref "
         "WHERE c.contact_ref = ?";
}

std::vector<AddressLink> links(const std::string& connection, const OwnerKind& kind,
                               std::int32_t key, std::optional<std::int32_t> linkRef) {
  const records::Dialect dialect(connection);
  const std::string link = "k." + std::string(kind.linkKey);
  // The owner comes first and the link second, as their placeholders stand in the statement. The
  // link narrows the owner's rows and does not replace the owner.
  std::vector<Variant> values{key};
  std::string condition;
  if (linkRef) {
    condition = " AND " + link + " = ?";
    values.emplace_back(*linkRef);
  }
  // Table and column names cannot be bound, so they are joined in from the kind, while the
  // references are bound. The INNER JOIN leaves out a link that has no location; the LEFT JOIN
  // keeps one without a type. Sorting uses k.valid_from, the stored date, because the text form
  // would put "02 Jan 2020" after "01 Feb 2019" by its day alone. Links that start on the same
  // date are ordered by the higher reference first.
  const records::Rows rows = records::query(
      connection,
      "SELECT " + link +
          " AS link_ref, l.location_ref AS location_ref, l.display_name AS display_name, "
          "l.address1 AS address1, l.address2 AS address2, l.address3 AS address3, l.town AS "
          "town, l.county AS county, l.postcode AS postcode, l.country AS country, "
          "l.country_ref AS country_ref, k.type AS type, t.lookup_full_desc AS type_name, "
          "k.main_location AS main_location, k.differentiator AS differentiator, k.comments AS "
          "comments, k.edit_link AS edit_link, " +
          dialect.date("k.valid_from") + " AS valid_from, " + dialect.date("k.valid_to") +
          " AS valid_to, CASE WHEN k.valid_to IS NOT NULL AND k.valid_to <= " + dialect.now() +
          " THEN 1 ELSE 0 END AS ended FROM " + std::string(kind.linkTable) +
          " k INNER JOIN location l ON l.location_ref = k.location_ref LEFT JOIN lookup t ON "
          "t.lookup_ref = k.type WHERE k." +
          std::string(kind.ownerKey) + " = ?" + condition + " ORDER BY ended, k.valid_from DESC, " +
          link + " DESC",
      values);
  std::vector<AddressLink> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    AddressLink a;
    a.linkRef = whole(rows, r, "link_ref");
    a.locationRef = whole(rows, r, "location_ref");
    a.countryRef = whole(rows, r, "country_ref");
    a.type = whole(rows, r, "type");
    a.editLink = whole(rows, r, "edit_link");
    a.displayName = text(rows, r, "display_name");
    a.address1 = text(rows, r, "address1");
    a.address2 = text(rows, r, "address2");
    a.address3 = text(rows, r, "address3");
    a.town = text(rows, r, "town");
    a.county = text(rows, r, "county");
    a.postcode = text(rows, r, "postcode");
    a.country = text(rows, r, "country");
    a.typeName = text(rows, r, "type_name");
    a.mainLocation = text(rows, r, "main_location");
    a.differentiator = text(rows, r, "differentiator");
    a.comments = text(rows, r, "comments");
    a.validFrom = text(rows, r, "valid_from");
    a.validTo = text(rows, r, "valid_to");
    a.ended = whole(rows, r, "ended") != 0;
    result.push_back(std::move(a));
  }
  return result;
}

}  // namespace

std::optional<std::string> ownerName(const std::string& connection, const OwnerKind& kind,
                                     std::int32_t key) {
  const records::Rows rows = records::query(connection, nameQuery(kind), {key});
  if (rows.empty()) return std::nullopt;
  std::string name = text(rows, 0, "name");
  // The second choice is used only when the first is empty: a contact with no display name and no
  // person's label name is shown by its organisation's name. An organisation has no second choice,
  // so its name may come back empty, which differs from no result for an unknown owner.
  return name.empty() ? text(rows, 0, "fallback") : name;
}

std::vector<AddressLink> addressLinks(const std::string& connection, const OwnerKind& kind,
                                      std::int32_t key) {
  return links(connection, kind, key, std::nullopt);
}

std::optional<AddressLink> addressLink(const std::string& connection, const OwnerKind& kind,
                                       std::int32_t key, std::int32_t linkRef) {
  // Searching by owner and link together means that a link of another owner is reported as not
  // found.
  std::vector<AddressLink> found = links(connection, kind, key, linkRef);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

}  // namespace orvane::web::queries
