#include "web/pages/parts.hpp"

#include "web/page.hpp"

namespace orvane::web::pages {

Markup table(std::initializer_list<std::string_view> head,
             const std::vector<std::vector<Markup>>& rows, std::string_view emptyText) {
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
    if (!line.empty()) line += ", ";
    line += part;
  }
  return line;
}

Markup addressTable(const std::vector<Record>& links, const OwnerKind& kind, std::int32_t owner,
                    bool current) {
  std::vector<std::vector<Markup>> rows;
  for (const Record& entry : links) {
    if ((entry.number("ended") == 0) != current) continue;
    std::vector<Markup> row{Markup::text(entry["type_name"]),
                            Markup::text(entry["display_name"]),
                            Markup::text(addressLine(entry)),
                            Markup::text(entry["main_location"] == "Y" ? "Main" : ""),
                            Markup::text(entry["valid_from"]),
                            Markup::text(entry["valid_to"])};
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

int listPage(const Page& page) {
  const std::int32_t number = page.number(page.query("page"), 1);
  // Far pages are refused rather than turned into a huge offset.
  if (number < 1 || number > 100000) throw badRequest("There is no such page of the list.");
  return number;
}

}  // namespace orvane::web::pages
