/*
 * Tests a database by counting rows in SQL. broken() turns each rule into a query for the owners
 * that violate it; the other public methods set the table counts taken before a run, plus what the
 * callers reported in Written, against the counts found now. The object keeps nothing but the
 * connection string and borrows a connection whenever it queries. rows() has to be taken before
 * the writers start and the comparisons made after they end, because the counts are separate
 * queries and not one snapshot.
 */
#include "reliability/invariants.hpp"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/pool.hpp"

namespace orvane::test {

namespace {

struct Check {
  const char* what;
  std::string duplicates;  // a query giving one row per owner that breaks the rule
};

// The argument is an SQL expression for the current time in the backend's dialect, spliced into
// the queries as text.
std::vector<Check> checks(const std::string& now) {
  // A null end date means open-ended and needs its own test, since comparing null with a time is
  // never true in SQL. A row that ended earlier may keep its flag without breaking a rule.
  const std::string current = "(valid_to IS NULL OR valid_to >= " + now + ")";
  const std::string started = "(valid_from IS NULL OR valid_from < " + now + ")";
  std::vector<Check> all;
  for (const auto& [table, owner] : {std::pair{"individual_loc", "individual_ref"},
                                     std::pair{"organisation_loc", "organisation_ref"},
                                     std::pair{"contact_loc", "contact_ref"}}) {
    // An owner with two current main rows forms a group of 2 and gives one row; an owner with one
    // gives none.
    all.push_back({table, std::string("SELECT ") + owner + " FROM " + table +
                              " WHERE main_location = 'Y' AND " + current + " GROUP BY " + owner +
                              " HAVING count(*) > 1"});
  }
  // The numbers of one family (the fax types are those whose code starts with FAX) of one person,
  // organisation or contact of an organisation.
  const std::string owner = "t.individual_ref, t.organisation_ref, t.Contact_Ref";
  // Grouping by this 0 or 1 lets an owner have one main telephone and one main fax, but not two
  // main telephones of different types.
  const std::string family = "CASE WHEN l.lookup_code LIKE 'FAX%' THEN 1 ELSE 0 END";
  all.push_back({"telephone", "SELECT " + owner + ", " + family +
                                  " FROM telephone t JOIN lookup l ON l.lookup_ref = t.type "
                                  "WHERE t.main_number = 'Y' GROUP BY " +
                                  owner + ", " + family + " HAVING count(*) > 1"});
  // The flag serves as both label and column name. One contact row can carry both flags, so each
  // is counted for its own side.
  for (const auto& [flag, owner] : {std::pair{"main_contact", "organisation_ref"},
                                    std::pair{"main_organisation", "individual_ref"}}) {
    all.push_back({flag, std::string("SELECT ") + owner + " FROM contact WHERE " + flag +
                             " = 'Y' AND " + started + " AND " + current + " GROUP BY " + owner +
                             " HAVING count(*) > 1"});
  }
  // No flag or date applies here: two pages numbered 3 in report 5 break the rule whatever else
  // they hold.
  all.push_back({"page_report_ref",
                 "SELECT report_ref, page_report_ref FROM report_page_instance GROUP BY "
                 "report_ref, page_report_ref HAVING count(*) > 1"});
  return all;
}

}  // namespace

// Gives the first column of the first row, or 0 when the query finds no row. The rows are declared
// after the connection, so they are destroyed before it.
long Invariants::number(const std::string& query) const {
  db::PooledConnection connection = db::borrow(connectionString_);
  const std::unique_ptr<db::Rows> rows = connection->query(query);
  return rows->eof() ? 0 : rows->field(0).toLong();
}

std::string Invariants::broken() const {
  const std::string now = db::borrow(connectionString_)->dialect().now();
  std::string report;
  for (const Check& check : checks(now)) {
    // Counting the groups gives the number of violators, not of surplus rows. An owner with two
    // main telephones and two main faxes counts twice, once for each family.
    const long owners = number("SELECT count(*) FROM (" + check.duplicates + ") broken");
    if (owners > 0) {
      report += std::string(check.what) + ": " + std::to_string(owners) + " with more than one\n";
    }
  }
  return report;
}

RowCounts Invariants::rows() const {
  const auto countOf = [&](const char* table) {
    return number(std::string("SELECT count(*) FROM ") + table);
  };
  // The values fill RowCounts by position and all are long, so a changed order would still compile
  // and mix up the tables.
  return {countOf("individual"),
          countOf("organisation"),
          countOf("member"),
          countOf("contact"),
          countOf("telephone"),
          countOf("individual_loc") + countOf("organisation_loc"),
          countOf("report_page_instance")};
}

// Each person or organisation written is expected to add one member row: 10 members before, 3
// persons and 2 organisations written make 15 expected.
std::vector<std::pair<long, long>> Invariants::expectedAndFound(const RowCounts& before,
                                                                const Written& written) const {
  const RowCounts after = rows();
  return {{before.individuals + written.individuals, after.individuals},
          {before.organisations + written.organisations, after.organisations},
          {before.members + written.individuals + written.organisations, after.members},
          {before.contacts + written.contacts, after.contacts},
          {before.telephones + written.telephones, after.telephones},
          {before.addressLinks + written.addressLinks, after.addressLinks},
          {before.pages + written.pages, after.pages}};
}

long Invariants::rowsLost(const RowCounts& before, const Written& written) const {
  long lost = valuesLost(written);
  for (const auto& [expected, found] : expectedAndFound(before, written)) {
    // The absolute value keeps tables from cancelling out: one contact too few and one telephone
    // too many make 2.
    lost += std::labs(found - expected);
  }
  return lost;
}

long Invariants::rowsMissing(const RowCounts& before, const Written& written) const {
  long missing = 0;
  for (const auto& [expected, found] : expectedAndFound(before, written)) {
    // With 15 expected, 14 found adds 1 and 16 adds nothing, so a write that was stored although
    // its caller saw an error does not count.
    if (found < expected) missing += expected - found;
  }
  return missing;
}

long Invariants::valuesLost(const Written& written) const {
  long lost = 0;
  db::PooledConnection connection = db::borrow(connectionString_);
  for (const auto& [page, value] : written.pageValues) {
    const std::unique_ptr<db::Rows> rows = connection->query(
        "SELECT p.parameter_value FROM report_page_instance_parameter ip JOIN report_parameter p "
        "ON p.report_parameter_ref = ip.report_parameter_ref WHERE ip.report_page_instance_ref = " +
        std::to_string(page));
    // The end test comes first because field(0) needs a row; a page with no stored parameter
    // counts as lost.
    if (rows->eof() || rows->field(0).toString() != value) ++lost;
  }
  return lost;
}

// Counts the tables afresh, so it matches an earlier rowsLost only if nothing was written in
// between. A line reads "member: 10 + 5 written, 15 found".
std::string Invariants::rowsReport(const RowCounts& before, const Written& written) const {
  const RowCounts after = rows();
  const auto line = [](const char* what, long was, long added, long found) {
    return std::string(what) + ": " + std::to_string(was) + " + " + std::to_string(added) +
           " written, " + std::to_string(found) + " found\n";
  };
  return line("individual", before.individuals, written.individuals, after.individuals) +
         line("organisation", before.organisations, written.organisations, after.organisations) +
         line("member", before.members, written.individuals + written.organisations,
              after.members) +
         line("contact", before.contacts, written.contacts, after.contacts) +
         line("telephone", before.telephones, written.telephones, after.telephones) +
         line("address links", before.addressLinks, written.addressLinks, after.addressLinks) +
         line("report pages", before.pages, written.pages, after.pages) +
         "pages without their last value: " + std::to_string(valuesLost(written)) + " of " +
         std::to_string(written.pageValues.size()) + "\n";
}

}  // namespace orvane::test
