/*
 * Runs fixed SQL statements against the site's tables and copies the rows into plain structs or a
 * map. Each reader names its columns with the aliases or names that text and whole then look up,
 * so a change to a SELECT list must be made in both places. Nothing is kept between calls, and
 * only storeSetting writes.
 */
#include "web/queries/site_data.hpp"

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"

namespace orvane::web::queries {

std::map<std::string, std::string> storedSettings(const std::string& connection) {
  const records::Rows rows = records::query(
      connection, "SELECT global_config AS name, setting FROM web_config ORDER BY web_config_ref");
  std::map<std::string, std::string> stored;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // emplace leaves an existing entry alone, so if a name has several rows the one with the
    // lowest web_config_ref counts.
    stored.emplace(text(rows, r, "name"), text(rows, r, "setting"));
  }
  return stored;
}

void storeSetting(const std::string& connection, const std::string& name, const std::string& value,
                  bool stored) {
  // The caller says whether the name has a row, as storedSettings shows. With true and no such row
  // the UPDATE matches nothing and the value is not kept. The bound values follow the
  // placeholders, so their order differs between the two statements.
  if (stored) {
    records::execute(connection, "UPDATE web_config SET setting = ? WHERE global_config = ?",
                     {value, name});
  } else {
    records::execute(connection, "INSERT INTO web_config (global_config, setting) VALUES (?, ?)",
                     {name, value});
  }
}

std::vector<MergeGroup> mergeGroups(const std::string& connection) {
  // The list starts from the permissions, so a group without permissions is left out, while the
  // LEFT JOIN keeps a permitted group that has no row of its own, with an empty description.
  const records::Rows rows =
      records::query(connection,
                     "SELECT p.grp AS grp, g.description AS description FROM (SELECT DISTINCT "
                     "web_mailmerge_group_ref AS grp FROM web_mailmerge_permission) p LEFT JOIN "
                     "web_mailmerge_group g ON g.web_mailmerge_group_ref = p.grp ORDER BY p.grp");
  std::vector<MergeGroup> groups;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    groups.push_back({whole(rows, r, "grp"), text(rows, r, "description")});
  }
  return groups;
}

std::vector<Recipient> recipients(const std::string& connection, std::size_t count) {
  const records::Dialect dialect(connection);
  // COALESCE prefers the person or organisation named on the e-mail row and falls back to those of
  // its contact. The IS NULL test keeps addresses whose type has no lookup code, because NOT LIKE
  // on Null is not true and would drop them. Ordering by email_ref last makes the cut at `count`
  // repeatable among equal names.
  const records::Rows rows = records::query(
      connection,
      "SELECT e.email_ref AS ref, e.email_address AS address, i.label_name AS person, "
      "o.company_name AS company FROM email e LEFT JOIN contact c ON c.contact_ref = "
      "e.contact_ref LEFT JOIN individual i ON i.individual_ref = COALESCE(e.individual_ref, "
      "c.individual_ref) LEFT JOIN organisation o ON o.organisation_ref = "
      "COALESCE(e.organisation_ref, c.organisation_ref) LEFT JOIN lookup k ON k.lookup_ref = e.type WHERE k.lookup_code IS NULL OR "
      "k.lookup_code NOT LIKE 'WWW%' ORDER BY COALESCE(i.surname, o.company_name), e.email_ref" +
          dialect.page(0, static_cast<int>(count)));
  std::vector<Recipient> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    result.push_back({whole(rows, r, "ref"), text(rows, r, "address"), text(rows, r, "person"),
                      text(rows, r, "company")});
  }
  return result;
}

std::vector<PostalAddress> postcodeAddresses(const std::string& connection,
                                             const std::string& postcodeKey) {
  // The comparison is exact, so the key must already be in its stored form, such as "LS63QT" for
  // "ls6 3qt".
  const records::Rows rows = records::query(
      connection,
      "SELECT building_number AS number, building_name AS name, address1, address2, address3, "
      "town, county, postcode FROM paf_address WHERE postcode_key = ? ORDER BY paf_address_ref",
      {postcodeKey});
  std::vector<PostalAddress> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The values fill PostalAddress by position and are all strings, so a swapped pair would still
    // compile.
    result.push_back({text(rows, r, "number"), text(rows, r, "name"), text(rows, r, "address1"),
                      text(rows, r, "address2"), text(rows, r, "address3"), text(rows, r, "town"),
                      text(rows, r, "county"), text(rows, r, "postcode")});
  }
  return result;
}

std::vector<ReportRow> reportList(const std::string& connection) {
  const records::Rows rows = records::query(
      connection,
      "SELECT report_ref AS ref, report_name AS name, report_status AS status FROM report ORDER "
      "BY report_name, report_ref");
  std::vector<ReportRow> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // ReportRow declares both numbers before the name, so the order here differs from the SELECT
    // list.
    result.push_back({whole(rows, r, "ref"), whole(rows, r, "status"), text(rows, r, "name")});
  }
  return result;
}

std::vector<ReportPassName> reportPassNames(const std::string& connection) {
  // One entry comes back for each definition row, so a report with three parameters appears three
  // times. Without an ORDER BY the order is up to the database, so callers must match by report.
  const records::Rows rows = records::query(
      connection,
      "SELECT report_ref AS ref, parameter_pass_name AS pass FROM report_parameter_definition");
  std::vector<ReportPassName> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    result.push_back({whole(rows, r, "ref"), text(rows, r, "pass")});
  }
  return result;
}

}  // namespace orvane::web::queries
