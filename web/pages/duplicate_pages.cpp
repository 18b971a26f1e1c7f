/*
 * Finds members by surname and, if given, postcode, and shows them in a table. duplicates reads
 * the query and calls duplicateMembers, which runs the library's search, repeats the statement
 * that search built to collect the member numbers, and then reads name and postcode for those
 * numbers; duplicateTable draws the rows. Without a surname no search is made, even if a postcode
 * is given, and only the form appears.
 */
#include <set>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/duplicates.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

std::vector<Record> duplicateMembers(const std::string& connection, const std::string& surname,
                                     const std::string& postcode) {
  LibraryObject search("Orvane.dedupe");
  search.put("DNSConnectionString", connection);
  search.call("addColumns", {"individual.surname", surname});
  if (!postcode.empty()) search.call("addColumns", {"location.postcode", postcode});
  // The search has to run before SearchSQL is read below. Its answer is compared as text, and "0"
  // ends here with no rows.
  if (search.call("search").toString() == "0") return {};
  // The search tells one member from several; the page lists them all by running the search's
  // own statement.
  std::set<std::int32_t> members;
  // The set keeps a member once however many rows it has, and sorts the numbers: rows 9, 4, 9 give
  // the list "4, 9".
  for (const Record& row : selectRows(connection, search.get("SearchSQL").toString())) {
    members.insert(row.number("member_ref"));
  }
  std::string list;
  for (const std::int32_t member : members) {
    if (!list.empty()) list += ", ";
    list += std::to_string(member);
  }
  const SqlPieces sql(connection);
  // The postcode column is the first in text order among the person's addresses that have not
  // ended, so it may differ from the one searched for.
  return selectRows(
      connection,
      "SELECT m.member_ref AS member_ref, COALESCE(m.individual_ref, 0) AS individual_ref, "
      "COALESCE(i.label_name, i.surname, '') AS name, COALESCE((SELECT MIN(l.postcode) FROM "
      "individual_loc il INNER JOIN location l ON l.location_ref = il.location_ref WHERE "
      "il.individual_ref = m.individual_ref AND (il.valid_to IS NULL OR il.valid_to > " +
          sql.now() +
          ")), '') AS postcode FROM member m LEFT JOIN individual i ON i.individual_ref = "
          "m.individual_ref WHERE m.member_ref IN (" +
          list + ") ORDER BY m.member_ref");
}

Markup duplicateTable(const std::vector<Record>& members) {
  std::vector<std::vector<Markup>> rows;
  rows.reserve(members.size());
  for (const Record& member : members) {
    // The cells follow the order of the headings given to table below.
    rows.push_back({Markup::text(member["member_ref"]),
                    link("/people/" + member["individual_ref"], member["name"]),
                    Markup::text(member["postcode"])});
  }
  return table({"Member", "Name", "Current postcode"}, rows, "No member matches.");
}

void duplicates(Page& page) {
  const std::string surname = page.query("surname");
  const std::string postcode = page.query("postcode");
  Markup result;
  if (!surname.empty()) {
    const std::vector<Record> members =
        duplicateMembers(page.options().connectionString, surname, postcode);
    const std::string summary = members.empty() ? "No member matches."
                                : members.size() == 1
                                    ? "One member matches."
                                    : std::to_string(members.size()) + " members match.";
    result = element("p", {{"class", "result-summary"}}, Markup::text(summary)) +
             (members.empty() ? Markup() : duplicateTable(members));
  }
  page.show("Duplicate search", renderTemplate("duplicates", {{"surname", Markup::text(surname)},
                                                              {"postcode", Markup::text(postcode)},
                                                              {"result", result}}));
}

}  // namespace orvane::web::pages
