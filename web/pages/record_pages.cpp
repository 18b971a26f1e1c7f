/*
 * Builds the searchable lists of people and organisations and the page of a single contact. Each
 * list handler reads the page number and the search text, puts together one SELECT with an
 * optional WHERE, and hands the records to listMarkup, which turns them into cells through a
 * function pointer and adds the pager. The column aliases in a SELECT are the keys that its cell
 * function reads, so the two have to change together. The contact page loads one record instead
 * and passes its facts and links to showOwner.
 */
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

// The lists and record pages of people, organisations and contacts: the records come from the
// site's own queries, as a membership site's pages read them.
namespace orvane::web::pages {

namespace {

// The list queries ask for one row more than this, which is how the pager learns that a further
// page exists.
constexpr int kPerPage = 20;

// The percent signs go inside the text given to sqlText, so the search matches anywhere in a
// column. Callers put the result straight after LIKE and add no quotes of their own.
std::string like(const std::string& search) { return sqlText("%" + search + "%"); }

std::string number(std::int32_t value) { return std::to_string(value); }

// Expects rows to be cut to the wanted page by the query already, with up to kPerPage + 1 records.
// With 21 rows it draws 20 and tells the pager that more follow; with 20 or fewer it draws them
// all and the pager gets false.
Markup listMarkup(Page& page, const Markup& actions, std::string_view searchLabel,
                  const std::vector<Record>& rows, std::initializer_list<std::string_view> head,
                  std::vector<Markup> (*cells)(const Record&), std::string_view emptyText,
                  int pageNumber) {
  constexpr std::size_t kShown = kPerPage;
  std::vector<std::vector<Markup>> shown;
  for (std::size_t i = 0; i < rows.size() && i < kShown; ++i) shown.push_back(cells(rows[i]));
  return renderTemplate(
      "list", {{"actions", actions},
               {"action", Markup::text(page.path())},
               {"searchLabel", Markup::text(searchLabel)},
               {"search", Markup::text(page.query("q"))},
               {"table", table(head, shown, emptyText)},
               {"pager", pager(page.path(), page.query("q"), pageNumber, rows.size() > kShown)}});
}

std::vector<Markup> personCells(const Record& row) {
  // The surname stands in for an empty label name, so that the link still has text to click.
  const std::string name = row["name"].empty() ? row["surname"] : row["name"];
  return {link("/people/" + row["ref"], name), Markup::text(row["forenames"]),
          Markup::text(row["town"]), Markup::text(row["postcode"]),
          Markup::text(row["member"] == "0" ? "" : row["member"])};
}

// A member value of "0" is what the query yields when there is no membership, so it is shown as
// blank, as in the list of people.
std::vector<Markup> organisationCells(const Record& row) {
  return {link("/organisations/" + row["ref"], row["name"]), Markup::text(row["trading_as"]),
          Markup::text(row["type_name"]), Markup::text(row["member"] == "0" ? "" : row["member"])};
}

}  // namespace

void people(Page& page) {
  const std::string& connection = page.options().connectionString;
  const int pageNumber = listPage(page);
  const std::string search = page.query("q");
  const SqlPieces sql(connection);
  // Stays empty without a search, and the statement then lists everyone. It is appended after the
  // joins, so it can test the postcode of the joined address too.
  std::string where;
  if (!search.empty()) {
    where = " WHERE i.surname LIKE " + like(search) + " OR i.forenames LIKE " + like(search) +
            " OR i.label_name LIKE " + like(search) + " OR l.postcode LIKE " + like(search);
  }
  // The tests on individual_loc belong in the ON clause: in WHERE they would drop people without a
  // current main address, who now appear with a blank town and postcode. Where a person has
  // several member rows, MIN takes the lowest reference. The sort ends with individual_ref so that
  // people of equal name keep a fixed order across pages. For page 3 the offset is (3 - 1) * 20 =
  // 40 and the row count 21.
  const std::vector<Record> rows = selectRows(
      connection,
      "SELECT i.individual_ref AS ref, COALESCE(i.label_name, '') AS name, COALESCE(i.surname, "
      "'') AS surname, COALESCE(i.forenames, '') AS forenames, COALESCE(l.town, '') AS town, "
      "COALESCE(l.postcode, '') AS postcode, COALESCE((SELECT MIN(m.member_ref) FROM member m "
      "WHERE m.individual_ref = i.individual_ref), 0) AS member FROM individual i LEFT JOIN "
      "individual_loc il ON il.individual_ref = i.individual_ref AND il.main_location = 'Y' AND "
      "(il.valid_to IS NULL OR il.valid_to > " +
          sql.now() + ") LEFT JOIN location l ON l.location_ref = il.location_ref" + where +
          " ORDER BY i.surname, i.forenames, i.individual_ref" +
          sql.page((pageNumber - 1) * kPerPage, kPerPage + 1));
  page.show("People", listMarkup(page,
                                 element("a", {{"class", "button"}, {"href", "/people/new"}},
                                         Markup::text("New person")),
                                 "Name or postcode", rows,
                                 {"Name", "Forenames", "Town", "Postcode", "Member"}, personCells,
                                 "Nobody matches the search.", pageNumber));
}

void organisations(Page& page) {
  const std::string& connection = page.options().connectionString;
  const int pageNumber = listPage(page);
  const std::string search = page.query("q");
  const SqlPieces sql(connection);
  const std::string where = search.empty() ? std::string()
                                           : " WHERE o.company_name LIKE " + like(search) +
                                                 " OR o.trading_as LIKE " + like(search);
  // A member row that also names an individual is not counted as the organisation's own
  // membership, hence the IS NULL test in the subquery.
  const std::vector<Record> rows = selectRows(
      connection,
      "SELECT o.organisation_ref AS ref, COALESCE(o.company_name, '') AS name, "
      "COALESCE(o.trading_as, '') AS trading_as, COALESCE(t.lookup_full_desc, '') AS type_name, "
      "COALESCE((SELECT MIN(m.member_ref) FROM member m WHERE m.organisation_ref = "
      "o.organisation_ref AND m.individual_ref IS NULL), 0) AS member FROM organisation o LEFT "
      "JOIN lookup t ON t.lookup_ref = o.type" +
          where + " ORDER BY o.company_name, o.organisation_ref" +
          sql.page((pageNumber - 1) * kPerPage, kPerPage + 1));
  page.show("Organisations",
            listMarkup(page,
                       element("a", {{"class", "button"}, {"href", "/organisations/new"}},
                               Markup::text("New organisation")),
                       "Name", rows, {"Name", "Trading as", "Type", "Member"}, organisationCells,
                       "No organisation matches the search.", pageNumber));
}

void contact(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const SqlPieces sql(connection);
  // The {key} in the statement is left as a placeholder and the number is passed beside it.
  // COALESCE falls back to the person's label name only when display_name is NULL; an empty
  // display name is kept as it is.
  const Record row = ownerRecord(
      connection, contactKind(), key,
      "SELECT COALESCE(c.display_name, i.label_name, '') AS name, COALESCE(c.job_title, '') AS "
      "job_title, COALESCE(c.individual_ref, 0) AS person, COALESCE(i.label_name, '') AS "
      "person_name, COALESCE(c.organisation_ref, 0) AS organisation, COALESCE(o.company_name, "
      "'') AS company, COALESCE(t.lookup_full_desc, '') AS type_name, "
      "COALESCE(s.lookup_full_desc, '') AS status, COALESCE(c.main_contact, '') AS main_contact, "
      "COALESCE(c.main_organisation, '') AS main_organisation, " +
          sql.date("c.valid_from") + " AS valid_from, " + sql.date("c.valid_to") +
          " AS valid_to FROM contact c LEFT JOIN individual i ON i.individual_ref = "
          "c.individual_ref LEFT JOIN organisation o ON o.organisation_ref = c.organisation_ref "
          "LEFT JOIN lookup t ON t.lookup_ref = c.type LEFT JOIN lookup s ON s.lookup_ref = "
          "c.contact_status WHERE c.contact_ref = {key}");
  // Only an exact "Y" shows as "Yes"; "N", NULL and anything else give an empty value.
  const Markup facts = details({{"Name", row["name"]},
                                {"Job title", row["job_title"]},
                                {"Type", row["type_name"]},
                                {"Status", row["status"]},
                                {"Main contact", row["main_contact"] == "Y" ? "Yes" : ""},
                                {"Main organisation", row["main_organisation"] == "Y" ? "Yes" : ""},
                                {"From", row["valid_from"]},
                                {"To", row["valid_to"]}});
  const Markup related = table({"Person", "Organisation"},
                               {{link("/people/" + row["person"], row["person_name"]),
                                 link("/organisations/" + row["organisation"], row["company"])}},
                               "");
  // The second condition for the numbers, 1 = 0, is false for every row; the first picks the rows
  // that carry this contact's reference.
  showOwner(page, contactKind(), key, row["name"] + " at " + row["company"], "Contact", facts,
            numberTable(connection, "t.Contact_Ref = " + number(key), "1 = 0"),
            "Person and organisation", related);
}

}  // namespace orvane::web::pages
