#include <optional>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/organisations.hpp"
#include "web/queries/people.hpp"
#include "web/site.hpp"

// The lists and record pages of people, organisations and contacts: the records come from the
// site's own queries, as a membership site's pages read them.
namespace orvane::web::pages {

namespace {

constexpr int kPerPage = 20;

std::string number(std::int32_t value) { return std::to_string(value); }

template <class Row>
Markup listMarkup(Page& page, const Markup& actions, std::string_view searchLabel,
                  const std::vector<Row>& rows, std::initializer_list<std::string_view> head,
                  std::vector<Markup> (*cells)(const Row&), std::string_view emptyText,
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

std::string memberText(std::int32_t member) { return member == 0 ? "" : number(member); }

std::vector<Markup> personCells(const queries::PersonListRow& row) {
  return {link("/people/" + number(row.ref), row.name), Markup::text(row.forenames),
          Markup::text(row.town), Markup::text(row.postcode), Markup::text(memberText(row.member))};
}

std::vector<Markup> organisationCells(const queries::OrganisationListRow& row) {
  return {link("/organisations/" + number(row.ref), row.name), Markup::text(row.tradingAs),
          Markup::text(row.typeName), Markup::text(memberText(row.member))};
}

}  // namespace

void people(Page& page) {
  const int pageNumber = listPage(page);
  const std::vector<queries::PersonListRow> rows = queries::findPeople(
      page.options().connectionString, page.query("q"), (pageNumber - 1) * kPerPage, kPerPage + 1);
  page.show("People", listMarkup(page,
                                 element("a", {{"class", "button"}, {"href", "/people/new"}},
                                         Markup::text("New person")),
                                 "Name or postcode", rows,
                                 {"Name", "Forenames", "Town", "Postcode", "Member"}, personCells,
                                 "Nobody matches the search.", pageNumber));
}

void organisations(Page& page) {
  const int pageNumber = listPage(page);
  const std::vector<queries::OrganisationListRow> rows = queries::findOrganisations(
      page.options().connectionString, page.query("q"), (pageNumber - 1) * kPerPage, kPerPage + 1);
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
  const std::optional<queries::ContactRecord> record = queries::contactRecord(connection, key);
  if (!record) throw noSuchOwner(contactKind(), key);
  const queries::ContactRecord& row = *record;
  const Markup facts = details({{"Name", row.name},
                                {"Job title", row.jobTitle},
                                {"Type", row.typeName},
                                {"Status", row.status},
                                {"Main contact", row.mainContact ? "Yes" : ""},
                                {"Main organisation", row.mainOrganisation ? "Yes" : ""},
                                {"From", row.validFrom},
                                {"To", row.validTo}});
  const Markup related = table({"Person", "Organisation"},
                               {{link("/people/" + number(row.person), row.personName),
                                 link("/organisations/" + number(row.organisation), row.company)}},
                               "");
  showOwner(page, contactKind(), key, row.name + " at " + row.company, "Contact", facts,
            numberTable(connection, contactKind(), key), "Person and organisation", related);
}

}  // namespace orvane::web::pages
