/*
 * Shows the searchable lists of people and organisations and the page of a contact, with the posts
 * that add or save its e-mail addresses or end it. Both lists go the same way: the page number
 * becomes an offset, a query returns that slice of rows and the total, and listMarkup turns them
 * into a table through a cell function for the row type. The contact handlers load the stored
 * contact first, so a missing one stops the request before any write. A refused e-mail redraws the
 * page through showContact with status 422, and ending a contact takes a second, confirmed post.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/email_forms.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/numbers.hpp"
#include "web/queries/organisations.hpp"
#include "web/queries/people.hpp"
#include "web/site.hpp"

// The lists and record pages of people, organisations and contacts: the records come from the
// site's own queries, as a membership site's pages read them.
namespace orvane::web::pages {

namespace {

// The queries' offset and row limit and the page count in listMarkup all rest on this one value;
// if they differed, rows would be skipped or pages would come out empty.
constexpr int kPerPage = 20;

std::string number(std::int32_t value) { return std::to_string(value); }

// The list's page: its search, how many the search finds, the rows and the numbered pages. A page
// past the last is no page of the list.
template <class Row>
Markup listMarkup(Page& page, const Markup& actions, std::string_view searchLabel,
                  const std::vector<Row>& rows, int total, std::string_view one,
                  std::string_view many, std::initializer_list<std::string_view> head,
                  std::vector<Markup> (*cells)(const Row&), std::string_view emptyText,
                  int pageNumber) {
  // Rounds up: 41 rows give (41 + 19) / 20 = 3 pages, 40 rows give 59 / 20 = 2, and no rows give
  // 0.
  const int pages = (total + kPerPage - 1) / kPerPage;
  // An empty list has 0 pages, yet its first page must still open to say that nothing was found,
  // so page 1 is let through.
  if (pageNumber > std::max(pages, 1)) {
    // The way back keeps the search, encoded because the typed text may hold characters such as
    // "&" that would break the query apart.
    throw notFound("There is no page " + std::to_string(pageNumber) + " of this list: it has " +
                       std::to_string(pages) + (pages == 1 ? " page." : " pages."),
                   page.path() + "?q=" + encodeUrlComponent(page.query("q")), "The first page");
  }
  // The cell function decides the columns, so it has to return as many cells, in the same order,
  // as `head` has titles.
  std::vector<std::vector<Markup>> shown;
  for (const Row& row : rows) shown.push_back(cells(row));
  // For 45 people, a search and page 2 this reads "45 people found, page 2 of 3". Without a search
  // "found" is dropped, and with a single page the page part is too. For no rows it stays empty,
  // since the table then shows `emptyText`.
  const std::string found =
      total == 0
          ? std::string()
          : std::to_string(total) + " " + std::string(total == 1 ? one : many) +
                (page.query("q").empty() ? "" : " found") +
                (pages > 1 ? ", page " + std::to_string(pageNumber) + " of " + std::to_string(pages)
                           : "");
  return renderTemplate("list",
                        {{"actions", actions},
                         {"action", Markup::text(page.path())},
                         {"searchLabel", Markup::text(searchLabel)},
                         {"search", Markup::text(page.query("q"))},
                         {"count", Markup::text(found)},
                         {"table", table(head, shown, emptyText)},
                         {"pager", pager(page.path(), page.query("q"), pageNumber, pages)}});
}

// A member number of 0 stands for none and leaves the cell blank in both lists.
std::string memberText(std::int32_t member) { return member == 0 ? "" : number(member); }

// Five cells in the order of the titles that people() passes; a column added here needs its title
// there.
std::vector<Markup> personCells(const queries::PersonListRow& row) {
  return {link("/people/" + number(row.ref), row.name), Markup::text(row.forenames),
          Markup::text(row.town), Markup::text(row.postcode), Markup::text(memberText(row.member))};
}

// Four cells in the order of the titles that organisations() passes.
std::vector<Markup> organisationCells(const queries::OrganisationListRow& row) {
  return {link("/organisations/" + number(row.ref), row.name), Markup::text(row.tradingAs),
          Markup::text(row.typeName), Markup::text(memberText(row.member))};
}

}  // namespace

void people(Page& page) {
  const int pageNumber = listPage(page);
  // Pages count from 1 and the offset from 0, so page 3 asks for 20 rows from offset (3 - 1) * 20
  // = 40. The total has to be that of the whole search, not of this slice, because listMarkup
  // derives the number of pages from it.
  const queries::PeoplePage found = queries::findPeople(
      page.options().connectionString, page.query("q"), (pageNumber - 1) * kPerPage, kPerPage);
  page.show("People",
            listMarkup(page,
                       element("a", {{"class", "button"}, {"href", "/people/new"}},
                               Markup::text("New person")),
                       "Name, member number, postcode or e-mail", found.rows, found.total, "person",
                       "people", {"Name", "Forenames", "Town", "Postcode", "Member"}, personCells,
                       "Nobody matches the search.", pageNumber));
}

// Takes the same steps as people(). The query runs even for a page past the last, because only its
// total tells listMarkup that there is no such page.
void organisations(Page& page) {
  const int pageNumber = listPage(page);
  const queries::OrganisationsPage found = queries::findOrganisations(
      page.options().connectionString, page.query("q"), (pageNumber - 1) * kPerPage, kPerPage);
  page.show("Organisations",
            listMarkup(page,
                       element("a", {{"class", "button"}, {"href", "/organisations/new"}},
                               Markup::text("New organisation")),
                       "Name, member number or postcode", found.rows, found.total, "organisation",
                       "organisations", {"Name", "Trading as", "Type", "Member"}, organisationCells,
                       "No organisation matches the search.", pageNumber));
}

namespace {

// The contact's page, with the messages of a form that cannot be stored (`errors`, status 422).
void showContact(Page& page, std::int32_t key, const queries::ContactRecord& row,
                 const FormErrors& errors, int status) {
  const std::string& connection = page.options().connectionString;
  // The two yes-or-no facts are given as "Yes" or as empty text, never as "No".
  const Markup facts = details({{"Name", row.name},
                                {"Job title", row.jobTitle},
                                {"Type", row.typeName},
                                {"Status", row.status},
                                {"Main contact", row.mainContact ? "Yes" : ""},
                                {"Main organisation", row.mainOrganisation ? "Yes" : ""},
                                {"From", row.validFrom},
                                {"To", row.validTo}});
  // A contact joins one person to one organisation, so this table has exactly one row and its
  // empty text is never needed.
  const Markup related = table({"Person", "Organisation"},
                               {{link("/people/" + number(row.person), row.personName),
                                 link("/organisations/" + number(row.organisation), row.company)}},
                               "");
  // A contact that has ended gets no button. For a current one `confirm` is left empty, so the
  // post from this page carries no "confirmed" field and endContact asks first.
  const Markup end =
      row.ended ? Markup()
                : renderTemplate("end_contact",
                                 {{"action", Markup::text("/contacts/" + number(key) + "/end")},
                                  {"token", page.tokenField()},
                                  {"confirm", Markup()},
                                  {"button", Markup::text("End this contact")}});
  // The heading's "name at company" is also the owner name that saveContactEmail passes; keep the
  // two alike. The messages go to the page's summary and to the e-mail forms, the only forms here
  // that can be refused with them.
  showOwner(page, contactKind(), key, row.name + " at " + row.company, "Contact", facts + end,
            numberTable(connection, contactKind(), key, false) + element("h3", "E-mail addresses") +
                emailForms(page, "/contacts/" + number(key),
                           queries::emails(connection, contactKind(), key),
                           lookupList(connection, "EMLT"), errors,
                           // A contact's address is a work one.
                           queries::lookupByCode(connection, "EMLT", "WORK")),
            "Person and organisation", related, errors.summary(), status);
}

// The stored contact of the page's path; 404 when there is none.
queries::ContactRecord existingContact(const Page& page) {
  const std::int32_t key = page.pathNumber(1);
  std::optional<queries::ContactRecord> record =
      queries::contactRecord(page.options().connectionString, key);
  // The exception leaves callers with a record they can use without a test.
  if (!record) throw noSuchOwner(contactKind(), key);
  return std::move(*record);
}

}  // namespace

// The empty braces are a FormErrors without messages.
void contact(Page& page) { showContact(page, page.pathNumber(1), existingContact(page), {}, 200); }

// The contact is loaded before the address is added, both to refuse an unknown one and to have the
// record ready for the callback. That callback refers to this function's locals, so it is valid
// only until the function returns.
void addContactEmail(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  const queries::ContactRecord row = existingContact(page);
  addOwnerEmail(page, contactKind(), key,
                [&](const FormErrors& errors) { showContact(page, key, row, errors, 422); });
}

// Differs from addContactEmail in passing on the contact's name and company as the owner's name.
void saveContactEmail(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  const queries::ContactRecord row = existingContact(page);
  saveOwnerEmail(page, contactKind(), key, row.name + " at " + row.company,
                 [&](const FormErrors& errors) { showContact(page, key, row, errors, 422); });
}

// Runs twice for one ending. The first post, from the contact's page, has no "confirmed" field and
// only shows the question; the form on that page posts to the same path with the hidden field, and
// then the contact is ended.
void endContact(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  // Read before the contact is ended, since the question needs its name and company and the
  // redirect its organisation.
  const queries::ContactRecord record = existingContact(page);
  if (!page.posted("confirmed")) {
    // Ending cannot be undone from the site, so the person confirms it on a page of its own.
    page.show("End the contact",
              element("p", {{"class", "lead"}},
                      Markup::text("End " + record.name + " as a contact of " + record.company +
                                   "? The contact stays in the organisation's list as a former "
                                   "one.")) +
                  renderTemplate(
                      "end_contact",
                      {{"action", Markup::text("/contacts/" + number(key) + "/end")},
                       {"token", page.tokenField()},
                       {"confirm",
                        Markup::literal("<input type=\"hidden\" name=\"confirmed\" value=\"1\">")},
                       {"button", Markup::text("Yes, end the contact")}}) +
                  element("p", link("/contacts/" + number(key), "No, keep the contact")));
    // Without this return the contact would be ended before the person had answered.
    return;
  }
  // A false result means there was nothing left to end, for example when the question was open in
  // two tabs and both were confirmed. That is reported as a message, not an error, and leads to
  // the organisation just the same.
  page.flash(queries::endContact(connection, key) ? "The contact is ended."
                                                  : "The contact had ended already.");
  page.redirect("/organisations/" + number(record.organisation));
}

}  // namespace orvane::web::pages
