/*
 * Builds the markup fragments that the record pages share and runs the small queries behind them.
 * The table builders gather rows of finished cells and hand them to one function that adds the
 * head row. The owner page reads its address links once and splits the same rows into current and
 * ended. Lookup references travel as a comma list in ascending order, whose head can serve as a
 * default. Conditions and type codes enter the SQL as they stand, so the calling code must write
 * them itself.
 */
#include "web/pages/parts.hpp"

#include "web/late_bound.hpp"
#include "web/page.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

Markup table(std::initializer_list<std::string_view> head,
             const std::vector<std::vector<Markup>>& rows, std::string_view emptyText) {
  // An empty list gives only the paragraph: the head row is not written either.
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

Markup details(std::initializer_list<std::pair<std::string_view, std::string>> items) {
  Markup list;
  for (const auto& [label, value] : items) {
    // Label and value are skipped together, so a caller drops an entry by passing an empty string,
    // as the person page does for member number 0.
    if (value.empty()) continue;
    list += element("dt", label) + element("dd", value);
  }
  return element("dl", {{"class", "details"}}, list);
}

std::string addressLine(const Record& link) {
  std::string line;
  for (const std::string_view column :
       {"address1", "address2", "address3", "town", "county", "postcode", "country"}) {
    const std::string& part = link[column];
    if (part.empty()) continue;
    // The comma goes in front of a part only when the line already holds one: address1 "1 High
    // Street", an empty address2 and town "Leeds" give "1 High Street, Leeds".
    if (!line.empty()) line += ", ";
    line += part;
  }
  return line;
}

Markup addressTable(const std::vector<Record>& links, const OwnerKind& kind, std::int32_t owner,
                    bool current) {
  std::vector<std::vector<Markup>> rows;
  for (const Record& entry : links) {
    // A link is current when its ended column is 0. The test drops ended links when current is
    // true and the others when it is false, so the two calls for one owner put each link in
    // exactly one table.
    if ((entry.number("ended") == 0) != current) continue;
    std::vector<Markup> row{Markup::text(entry["type_name"]),
                            Markup::text(entry["display_name"]),
                            Markup::text(addressLine(entry)),
                            Markup::text(entry["main_location"] == "Y" ? "Main" : ""),
                            Markup::text(entry["valid_from"]),
                            Markup::text(entry["valid_to"])};
    // This seventh cell belongs to the last, unnamed column of the current table's head; ended
    // rows stop at six cells, like their head.
    if (current) {
      row.push_back(link("/" + std::string(kind.pathSegment) + "/" + std::to_string(owner) +
                             "/address?link=" + entry["link_ref"],
                         "Change"));
    }
    rows.push_back(std::move(row));
  }
  if (current) {
    return table({"Type", "Name", "Address", "", "From", "To", ""}, rows, "No current address.");
  }
  return table({"Type", "Name", "Address", "", "From", "Ended"}, rows, "No ended address.");
}

Markup pager(std::string_view path, const std::string& search, int pageNumber, bool more) {
  // The search is encoded so that an & or # typed into it stays part of q and does not cut the
  // address short.
  const auto pageLink = [&](int number, std::string_view text) {
    return link(
        std::string(path) + "?q=" + encodeUrlComponent(search) + "&page=" + std::to_string(number),
        text);
  };
  Markup links;
  if (pageNumber > 1) links += pageLink(pageNumber - 1, "« Previous");
  links += element("span", "Page " + std::to_string(pageNumber));
  if (more) links += pageLink(pageNumber + 1, "Next »");
  return element("nav", {{"class", "pager"}}, links);
}

std::string addTelephoneNumber(const OwnerKind& kind, std::int32_t owner, std::int32_t type,
                               const std::string& stdCode, const std::string& number,
                               const std::string& extension, bool main) {
  // The kind is recognised by its address in memory, so it must be the very object personKind()
  // returns: a copy would be treated as an organisation. The owner's key then fills one of the two
  // key arguments and the other gets 0.
  const bool person = &kind == &personKind();
  LibraryObject address("Orvane.address");
  return address
      .call("InsertTelephoneNumber", {type, person ? owner : 0, person ? 0 : owner, stdCode, number,
                                      extension, main ? "Y" : "N", "getdate()", "", "", "", 0})
      .toString();
}

void addEmailAddress(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                     const std::string& address, std::int32_t type) {
  // The address goes through sqlText to become a literal, while the numbers need no quoting. A
  // type of 0 or less is stored as NULL, which numberTable shows as a blank type name.
  executeStatement(connection, "INSERT INTO email (" + std::string(kind.ownerKey) +
                                   ", email_address, type) VALUES (" + std::to_string(owner) +
                                   ", " + sqlText(address) + ", " +
                                   (type > 0 ? std::to_string(type) : "NULL") + ")");
}

int listPage(const Page& page) {
  const std::int32_t number = page.number(page.query("page"), 1);
  // Far pages are refused rather than turned into a huge offset.
  if (number < 1 || number > 100000) throw badRequest("There is no such page of the list.");
  return number;
}

// The telephone numbers and e-mail addresses whose rows meet the conditions.
Markup numberTable(const std::string& connection, const std::string& telephoneCondition,
                   const std::string& emailCondition) {
  const SqlPieces sql(connection);
  std::vector<std::vector<Markup>> rows;
  // The condition is joined to the date test with AND, so one that contains OR must bring its own
  // parentheses. A number whose end date still lies ahead is listed. The e-mail query below has no
  // date test.
  for (const Record& row : selectRows(
           connection,
           "SELECT COALESCE(k.lookup_full_desc, '') AS type_name, COALESCE(t.std_code, '') AS "
           "std_code, COALESCE(t.number, '') AS number, COALESCE(t.extension, '') AS extension, "
           "COALESCE(t.main_number, '') AS main_number FROM telephone t LEFT JOIN lookup k ON "
           "k.lookup_ref = t.type WHERE " +
               telephoneCondition + " AND (t.valid_to IS NULL OR t.valid_to > " + sql.now() +
               ") ORDER BY t.telephone_ref")) {
    // Code "01632", number "960123" and extension "12" read "01632 960123 ext. 12"; without a code
    // there is no leading space.
    std::string text =
        row["std_code"].empty() ? row["number"] : row["std_code"] + " " + row["number"];
    if (!row["extension"].empty()) text += " ext. " + row["extension"];
    rows.push_back({Markup::text(row["type_name"]), Markup::text(text),
                    Markup::text(row["main_number"] == "Y" ? "Main" : "")});
  }
  for (const Record& row : selectRows(
           connection,
           "SELECT COALESCE(k.lookup_full_desc, '') AS type_name, COALESCE(e.email_address, '') "
           "AS address FROM email e LEFT JOIN lookup k ON k.lookup_ref = e.type WHERE " +
               emailCondition + " ORDER BY e.email_ref")) {
    rows.push_back({Markup::text(row["type_name"]), Markup::text(row["address"]), Markup()});
  }
  return table({"Type", "Number or address", ""}, rows, "No telephone number or e-mail address.");
}

void showOwner(Page& page, const OwnerKind& kind, std::int32_t key, std::string_view title,
               std::string_view detailsTitle, const Markup& detailsMarkup,
               const Markup& numbersMarkup, std::string_view relatedTitle, const Markup& related) {
  const std::string& connection = page.options().connectionString;
  const std::vector<Record> links = addressLinks(connection, kind, key);
  page.show(title, renderTemplate("owner",
                                  {{"detailsTitle", Markup::text(detailsTitle)},
                                   {"details", detailsMarkup},
                                   {"numbers", numbersMarkup},
                                   {"newAddress", Markup::text(ownerPath(kind, key) + "/address")},
                                   {"current", addressTable(links, kind, key, true)},
                                   {"ended", addressTable(links, kind, key, false)},
                                   {"relatedTitle", Markup::text(relatedTitle)},
                                   {"related", related}}));
}

std::string lookupRefs(const std::string& connection, std::string_view typeCode,
                       std::string_view codeCondition) {
  // Lookups whose end date has passed are left out. References 3, 7 and 12 come back as "3,7,12",
  // and a type with no current lookup gives an empty string.
  const SqlPieces sql(connection);
  std::string list;
  for (const Record& row :
       selectRows(connection,
                  "SELECT l.lookup_ref AS ref FROM lookup l INNER JOIN lookup_type t ON "
                  "t.lookup_type_ref = l.lookup_type_ref WHERE t.lookup_type_code = '" +
                      std::string(typeCode) + "' AND (l.valid_to IS NULL OR l.valid_to > " +
                      sql.now() + ")" + std::string(codeCondition) + " ORDER BY l.lookup_ref")) {
    if (!list.empty()) list += ",";
    list += row["ref"];
  }
  return list;
}

std::int32_t lookupByCode(const std::string& connection, std::string_view type,
                          std::string_view code) {
  // No end date is tested here, unlike in lookupRefs, so a code is found even after its lookup has
  // ended.
  const std::optional<Record> row =
      selectRow(connection,
                "SELECT l.lookup_ref AS ref FROM lookup l INNER JOIN lookup_type t ON "
                "t.lookup_type_ref = l.lookup_type_ref WHERE t.lookup_type_code = '" +
                    std::string(type) + "' AND l.lookup_code = '" + std::string(code) + "'");
  return row ? row->number("ref") : 0;
}

std::int32_t firstOf(const std::string& list) {
  try {
    // For "7,12" the text before the comma is read, giving 7. With no comma, find returns npos and
    // substr takes the whole string; an empty one makes stoi throw, which the handler turns into
    // 0.
    return std::stoi(list.substr(0, list.find(',')));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace orvane::web::pages
