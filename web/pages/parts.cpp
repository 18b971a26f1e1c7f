/*
 * Builds the HTML pieces and small values that several pages share, and reads the owner data some
 * of them show. Row builders such as addressTable and numberTable turn query results into cells
 * and pass them to table, which decides between a table and a line of text for an empty list.
 * showOwner reads an owner's addresses once and puts the pieces into the owner template. Nothing
 * is kept between calls: the connection string, owner kind and key are passed in each time. Owner
 * kinds are told apart by the address of the object, so callers must pass the shared one and not a
 * copy.
 */
#include "web/pages/parts.hpp"

#include "web/late_bound.hpp"
#include "web/page.hpp"
#include "web/queries/numbers.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

// The cells of a row are matched to the head by position only, and the lengths are not compared,
// so a caller that adds a column must change both.
Markup table(std::initializer_list<std::string_view> head,
             const std::vector<std::vector<Markup>>& rows, std::string_view emptyText) {
  // With no rows the head is dropped too, and the reader sees one paragraph instead of an empty
  // table.
  if (rows.empty()) return element("p", {{"class", "empty"}}, Markup::text(emptyText));
  Markup headRow;
  for (const std::string_view name : head) headRow += element("th", name);
  Markup body;
  for (const std::vector<Markup>& row : rows) {
    Markup cells;
    for (const Markup& cell : row) cells += element("td", cell);
    body += element("tr", cells);
  }
  return element("table", {{"class", "list"}},
                 element("thead", element("tr", headRow)) + element("tbody", body));
}

// The pairs keep the caller's order. When every value is empty the result is still a list element,
// with nothing in it.
Markup details(std::initializer_list<std::pair<std::string_view, std::string>> items) {
  Markup list;
  for (const auto& [label, value] : items) {
    if (value.empty()) continue;
    list += element("dt", label) + element("dd", value);
  }
  return element("dl", {{"class", "details"}}, list);
}

std::string addressLine(const queries::AddressLink& link) {
  std::string line;
  for (const std::string* part : {&link.address1, &link.address2, &link.address3, &link.town,
                                  &link.county, &link.postcode, &link.country}) {
    if (part->empty()) continue;
    // The separator goes in front of a part and only once something has been written, so empty
    // parts leave no stray commas: "1 High Street", "", "", "Leeds" gives "1 High Street, Leeds".
    if (!line.empty()) line += ", ";
    line += *part;
  }
  return line;
}

Markup addressTable(const std::vector<queries::AddressLink>& links, const OwnerKind& kind,
                    std::int32_t owner, bool current, const Markup& token) {
  std::vector<std::vector<Markup>> rows;
  for (const queries::AddressLink& entry : links) {
    // Equal flags mean the wrong half: an ended link is skipped when the current ones are wanted,
    // and a link still running is skipped when the ended ones are.
    if (entry.ended == current) continue;
    std::vector<Markup> row{
        Markup::text(entry.typeName),     Markup::text(entry.displayName),
        Markup::text(addressLine(entry)), Markup::text(entry.mainLocation == "Y" ? "Main" : ""),
        Markup::text(entry.validFrom),    Markup::text(entry.validTo)};
    // Only current rows get this seventh cell, which pairs with the nameless last column of the
    // head chosen below. Ending is a POST form carrying the token, while changing is a plain link
    // with the reference in its query.
    if (current) {
      const std::string base = ownerPath(kind, owner) + "/address";
      const std::string ref = std::to_string(entry.linkRef);
      row.push_back(
          link(base + "?link=" + ref, "Change") +
          element(
              "form",
              {{"method", "post"}, {"action", base + "/" + ref + "/end"}, {"class", "row-action"}},
              token + element("button", {{"type", "submit"}, {"class", "secondary"}},
                              Markup::text("End"))));
    }
    rows.push_back(std::move(row));
  }
  if (current) {
    return table({"Type", "Name", "Address", "", "From", "To", ""}, rows, "No current address.");
  }
  return table({"Type", "Name", "Address", "", "From", "Ended"}, rows, "No ended address.");
}

// Gives empty markup for a list of one page or none, so callers can add the result without a test.
// The search text is encoded into each link, which keeps the filter while moving between pages.
Markup pager(std::string_view path, const std::string& search, int pageNumber, int pages) {
  if (pages <= 1) return {};
  const auto pageLink = [&](int number, std::string_view text, std::string_view label) {
    return element("a",
                   {{"href", std::string(path) + "?q=" + encodeUrlComponent(search) +
                                 "&page=" + std::to_string(number)},
                    {"aria-label", std::string(label)}},
                   Markup::text(text));
  };
  Markup links;
  if (pageNumber > 1) links += pageLink(pageNumber - 1, "« Previous", "Previous page");
  int shown = 0;
  for (int number = 1; number <= pages; ++number) {
    // The first and last pages and two on either side of the current one are near. Page 10 of 20
    // gives 1 … 8 9 10 11 12 … 20.
    const bool near =
        number == 1 || number == pages || (number >= pageNumber - 2 && number <= pageNumber + 2);
    if (!near) {
      // The value -1 records that the gap has been written, so a run of skipped pages yields one
      // ellipsis. The next page shown sets it back to a page number, which allows a second gap
      // further on.
      if (shown != -1) links += element("span", {{"class", "gap"}}, Markup::text("…"));
      shown = -1;
      continue;
    }
    shown = number;
    const std::string text = std::to_string(number);
    links += number == pageNumber ? element("span", {{"aria-current", "page"}}, Markup::text(text))
                                  : pageLink(number, text, "Page " + text);
  }
  if (pageNumber < pages) links += pageLink(pageNumber + 1, "Next »", "Next page");
  return element("nav", {{"class", "pager"}, {"aria-label", "Pages of the list"}}, links);
}

std::string addTelephoneNumber(const OwnerKind& kind, std::int32_t owner, std::int32_t type,
                               const std::string& stdCode, const std::string& number,
                               const std::string& extension, bool main) {
  // The comparison is of identity, not content. Any kind other than the personKind object is
  // passed on as an organisation.
  const bool person = &kind == &personKind();
  LibraryObject address("Orvane.address");
  // The owner's key goes in the person or the organisation position, with 0 in the other. The
  // result comes back as text, so the caller has to look at it to learn of a refusal.
  return address
      .call("InsertTelephoneNumber", {type, person ? owner : 0, person ? 0 : owner, stdCode, number,
                                      extension, main ? "Y" : "N", "getdate()", "", "", "", 0})
      .toString();
}

// The upper limit is fixed and knows nothing of the list's length, so a number within it can still
// lie past the last page.
int listPage(const Page& page) {
  const std::int32_t number = page.number(page.query("page"), 1);
  // Far pages are refused rather than turned into a huge offset.
  if (number < 1 || number > 100000) throw badRequest("There is no such page of the list.");
  return number;
}

Markup numberTable(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                   bool withEmails) {
  std::vector<std::vector<Markup>> rows;
  for (const queries::Telephone& number : queries::currentTelephones(connection, kind, owner)) {
    // An empty code adds no leading space. Code "0113", number "4960000" and extension "12" read
    // "0113 4960000 ext. 12".
    std::string text =
        number.stdCode.empty() ? number.number : number.stdCode + " " + number.number;
    if (!number.extension.empty()) text += " ext. " + number.extension;
    rows.push_back({Markup::text(number.typeName), Markup::text(text),
                    Markup::text(number.main ? "Yes" : "")});
  }
  // Without e-mails the loop runs over an empty list and the query is not made.
  for (const queries::Email& email :
       withEmails ? queries::emails(connection, kind, owner) : std::vector<queries::Email>()) {
    // Ended addresses are dropped here, since an end that is filled in marks them.
    if (!email.ended.empty()) continue;
    rows.push_back({Markup::text(email.typeName), Markup::text(email.address),
                    Markup::text(email.main ? "Yes" : "")});
  }
  return table({"Type", withEmails ? "Number or address" : "Number", "Main"}, rows,
               withEmails ? "No telephone number or e-mail address." : "No telephone number.");
}

// Builds the error and returns it; the caller throws it, as existingOwnerName does.
PageError noSuchOwner(const OwnerKind& kind, std::int32_t key) {
  // A contact is listed on its organisation's page; there is no list of contacts of its own.
  const bool person = &kind == &personKind();
  return notFound("There is no " + std::string(kind.noun) + " number " + std::to_string(key) + ".",
                  person ? "/people" : "/organisations",
                  person ? "All people" : "All organisations");
}

std::string existingOwnerName(const std::string& connection, const OwnerKind& kind,
                              std::int32_t key) {
  std::optional<std::string> name = queries::ownerName(connection, kind, key);
  if (!name) throw noSuchOwner(kind, key);
  // The move takes the string out of the optional, which would otherwise be copied.
  return std::move(*name);
}

void showOwner(Page& page, const OwnerKind& kind, std::int32_t key, std::string_view title,
               std::string_view detailsTitle, const Markup& detailsMarkup,
               const Markup& numbersMarkup, std::string_view relatedTitle, const Markup& related,
               const Markup& summary, int status) {
  const std::string& connection = page.options().connectionString;
  // One read serves both address tables, which each pick their half of it. Only the current one is
  // given the token, as only its rows hold forms.
  const std::vector<queries::AddressLink> links = queries::addressLinks(connection, kind, key);
  page.show(
      title,
      renderTemplate("owner", {{"summary", summary},
                               {"detailsTitle", Markup::text(detailsTitle)},
                               {"details", detailsMarkup},
                               {"numbers", numbersMarkup},
                               {"newAddress", Markup::text(ownerPath(kind, key) + "/address")},
                               {"current", addressTable(links, kind, key, true, page.tokenField())},
                               {"ended", addressTable(links, kind, key, false)},
                               {"relatedTitle", Markup::text(relatedTitle)},
                               {"related", related}}),
      status);
}

// The references 3, 7 and 12 become "3,7,12", without spaces; no references give an empty string,
// which firstOf reads as 0.
std::string refList(const std::vector<std::int32_t>& refs) {
  std::string list;
  for (const std::int32_t ref : refs) {
    if (!list.empty()) list += ",";
    list += std::to_string(ref);
  }
  return list;
}

std::string lookupList(const std::string& connection, std::string_view typeCode,
                       queries::Codes codes) {
  return refList(queries::lookupRefs(connection, typeCode, codes));
}

std::int32_t firstOf(const std::string& list) {
  try {
    // Without a comma the whole text is taken, so "12,40" and "12" both give 12. Text that does
    // not start with a number, or a number too large for an int, throws and ends as 0.
    return std::stoi(list.substr(0, list.find(',')));
  } catch (const std::exception&) {
    return 0;
  }
}

// An ended number or address cannot be taken back from the site, so the person confirms it on a
// page of its own that posts `end` and `confirmed` to `action`; `back` leads away unchanged.
void askToEnd(Page& page, const std::string& title, const std::string& question,
              const std::string& action, const std::string& what, const std::string& back) {
  // The phrase in `what` must fit after both "Yes, end" and "No, keep". The hidden fields go in
  // through the template's confirm slot.
  page.show(title,
            element("p", {{"class", "lead"}}, Markup::text(question)) +
                renderTemplate("end_contact",
                               {{"action", Markup::text(action)},
                                {"token", page.tokenField()},
                                {"confirm", Markup::literal("<input type=\"hidden\" name=\"end\" "
                                                            "value=\"1\"><input type=\"hidden\" "
                                                            "name=\"confirmed\" value=\"1\">")},
                                {"button", Markup::text("Yes, end " + what)}}) +
                element("p", link(back, "No, keep " + what)));
}

}  // namespace orvane::web::pages
