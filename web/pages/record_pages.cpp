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

constexpr int kPerPage = 20;

std::string like(const std::string& search) { return sqlText("%" + search + "%"); }

std::string number(std::int32_t value) { return std::to_string(value); }

Markup listMarkup(Page& page, std::string_view searchLabel, const std::vector<Record>& rows,
                  std::initializer_list<std::string_view> head,
                  std::vector<Markup> (*cells)(const Record&), std::string_view emptyText,
                  int pageNumber) {
  constexpr std::size_t kShown = kPerPage;
  std::vector<std::vector<Markup>> shown;
  for (std::size_t i = 0; i < rows.size() && i < kShown; ++i) shown.push_back(cells(rows[i]));
  return renderTemplate(
      "list", {{"action", Markup::text(page.path())},
               {"searchLabel", Markup::text(searchLabel)},
               {"search", Markup::text(page.query("q"))},
               {"table", table(head, shown, emptyText)},
               {"pager", pager(page.path(), page.query("q"), pageNumber, rows.size() > kShown)}});
}

// The telephone numbers and e-mail addresses whose rows meet the conditions.
Markup numbers(const std::string& connection, const std::string& telephoneCondition,
               const std::string& emailCondition) {
  const SqlPieces sql(connection);
  std::vector<std::vector<Markup>> rows;
  for (const Record& row : selectRows(
           connection,
           "SELECT COALESCE(k.lookup_full_desc, '') AS type_name, COALESCE(t.std_code, '') AS "
           "std_code, COALESCE(t.number, '') AS number, COALESCE(t.extension, '') AS extension, "
           "COALESCE(t.main_number, '') AS main_number FROM telephone t LEFT JOIN lookup k ON "
           "k.lookup_ref = t.type WHERE " +
               telephoneCondition + " AND (t.valid_to IS NULL OR t.valid_to > " + sql.now() +
               ") ORDER BY t.telephone_ref")) {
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

std::vector<Markup> personCells(const Record& row) {
  const std::string name = row["name"].empty() ? row["surname"] : row["name"];
  return {link("/people/" + row["ref"], name), Markup::text(row["forenames"]),
          Markup::text(row["town"]), Markup::text(row["postcode"]),
          Markup::text(row["member"] == "0" ? "" : row["member"])};
}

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
  std::string where;
  if (!search.empty()) {
    where = " WHERE i.surname LIKE " + like(search) + " OR i.forenames LIKE " + like(search) +
            " OR i.label_name LIKE " + like(search) + " OR l.postcode LIKE " + like(search);
  }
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
  page.show("People", listMarkup(page, "Name or postcode", rows,
                                 {"Name", "Forenames", "Town", "Postcode", "Member"}, personCells,
                                 "Nobody matches the search.", pageNumber));
}

void person(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const SqlPieces sql(connection);
  const std::optional<Record> found = selectRow(
      connection,
      "SELECT COALESCE(i.title, '') AS title, COALESCE(i.forenames, '') AS forenames, "
      "COALESCE(i.surname, '') AS surname, COALESCE(i.known_as, '') AS known_as, "
      "COALESCE(i.salutation, '') AS salutation, COALESCE(i.label_name, '') AS label_name, "
      "COALESCE(i.honours, '') AS honours, " +
          sql.date("i.date_of_birth") +
          " AS date_of_birth, COALESCE(i.gender, '') AS gender, COALESCE(i.ni_number, '') AS "
          "ni_number, COALESCE(i.comments, '') AS comments, COALESCE(s.lookup_full_desc, '') AS "
          "status, COALESCE(t.lookup_full_desc, '') AS type_name, COALESCE((SELECT "
          "MIN(m.member_ref) FROM member m WHERE m.individual_ref = i.individual_ref), 0) AS "
          "member FROM individual i LEFT JOIN lookup s ON s.lookup_ref = i.individual_status "
          "LEFT JOIN lookup t ON t.lookup_ref = i.type WHERE i.individual_ref = " +
          number(key));
  if (!found) throw notFound("There is no person number " + number(key) + ".");
  const Record& row = *found;
  const Markup personal = details({{"Title", row["title"]},
                                   {"Forenames", row["forenames"]},
                                   {"Surname", row["surname"]},
                                   {"Honours", row["honours"]},
                                   {"Known as", row["known_as"]},
                                   {"Salutation", row["salutation"]},
                                   {"Label name", row["label_name"]},
                                   {"Date of birth", row["date_of_birth"]},
                                   {"Gender", row["gender"]},
                                   {"NI number", row["ni_number"]},
                                   {"Status", row["status"]},
                                   {"Type", row["type_name"]},
                                   {"Member number", row["member"] == "0" ? "" : row["member"]},
                                   {"Comments", row["comments"]}});
  std::vector<std::vector<Markup>> roles;
  for (const Record& role : selectRows(
           connection,
           "SELECT c.contact_ref AS ref, c.organisation_ref AS organisation, "
           "COALESCE(o.company_name, '') AS company, COALESCE(c.job_title, '') AS job_title, "
           "COALESCE(c.main_organisation, '') AS main FROM contact c LEFT JOIN organisation o ON "
           "o.organisation_ref = c.organisation_ref WHERE c.individual_ref = " +
               number(key) + " ORDER BY c.contact_ref")) {
    roles.push_back({link("/organisations/" + role["organisation"], role["company"]),
                     link("/contacts/" + role["ref"],
                          role["job_title"].empty() ? "Contact" : role["job_title"]),
                     Markup::text(role["main"] == "Y" ? "Main organisation" : "")});
  }
  std::vector<std::vector<Markup>> programmes;
  for (const Record& programme : selectRows(
           connection,
           "SELECT p.ind_prog_ref AS ref, COALESCE(c.description, '') AS name, " +
               sql.date("p.start_date") + " AS start_date, " + sql.date("p.end_date") +
               " AS end_date FROM ind_programme p LEFT JOIN cpd_programme c ON c.programme_ref = "
               "p.programme_ref WHERE p.individual_ref = " +
               number(key) + " ORDER BY p.start_date, p.ind_prog_ref")) {
    programmes.push_back({Markup::text(programme["name"]),
                          Markup::text(programme["start_date"] + " – " + programme["end_date"]),
                          link("/people/" + number(key) + "/cpd/" + programme["ref"] + ".docx",
                               "CPD statement (.docx)")});
  }
  const std::string name = row["label_name"].empty() ? row["surname"] : row["label_name"];
  showOwner(
      page, personKind(), key, name, "Personal details", personal,
      numbers(connection, "t.individual_ref = " + number(key), "e.individual_ref = " + number(key)),
      "Organisations and CPD",
      table({"Organisation", "Role", ""}, roles, "No organisation.") +
          table({"CPD programme", "Period", ""}, programmes, "No CPD programme."));
}

void organisations(Page& page) {
  const std::string& connection = page.options().connectionString;
  const int pageNumber = listPage(page);
  const std::string search = page.query("q");
  const SqlPieces sql(connection);
  const std::string where = search.empty() ? std::string()
                                           : " WHERE o.company_name LIKE " + like(search) +
                                                 " OR o.trading_as LIKE " + like(search);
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
            listMarkup(page, "Name", rows, {"Name", "Trading as", "Type", "Member"},
                       organisationCells, "No organisation matches the search.", pageNumber));
}

void organisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const std::optional<Record> found = selectRow(
      connection,
      "SELECT COALESCE(o.company_name, '') AS name, COALESCE(o.trading_as, '') AS trading_as, "
      "COALESCE(o.label_name, '') AS label_name, COALESCE(t.lookup_full_desc, '') AS type_name, "
      "COALESCE(s.lookup_full_desc, '') AS status, COALESCE(o.head_office, '') AS head_office, "
      "COALESCE(o.overseas, '') AS overseas, COALESCE(o.comments, '') AS comments, "
      "COALESCE((SELECT MIN(m.member_ref) FROM member m WHERE m.organisation_ref = "
      "o.organisation_ref AND m.individual_ref IS NULL), 0) AS member FROM organisation o LEFT "
      "JOIN lookup t ON t.lookup_ref = o.type LEFT JOIN lookup s ON s.lookup_ref = o.status "
      "WHERE o.organisation_ref = " +
          number(key));
  if (!found) throw notFound("There is no organisation number " + number(key) + ".");
  const Record& row = *found;
  const Markup facts = details({{"Name", row["name"]},
                                {"Trading as", row["trading_as"]},
                                {"Label name", row["label_name"]},
                                {"Type", row["type_name"]},
                                {"Status", row["status"]},
                                {"Head office", row["head_office"] == "Y" ? "Yes" : ""},
                                {"Overseas", row["overseas"] == "Y" ? "Yes" : ""},
                                {"Member number", row["member"] == "0" ? "" : row["member"]},
                                {"Comments", row["comments"]}});
  const SqlPieces sql(connection);
  std::vector<std::vector<Markup>> people;
  for (const Record& contact : selectRows(
           connection,
           "SELECT c.contact_ref AS ref, c.individual_ref AS person, COALESCE(c.display_name, "
           "i.label_name, '') AS name, COALESCE(c.job_title, '') AS job_title, "
           "COALESCE(c.main_contact, '') AS main, CASE WHEN c.valid_to IS NOT NULL AND "
           "c.valid_to <= " +
               sql.now() +
               " THEN 1 ELSE 0 END AS ended FROM contact c LEFT JOIN individual i ON "
               "i.individual_ref = c.individual_ref WHERE c.organisation_ref = " +
               number(key) + " ORDER BY ended, c.contact_ref")) {
    people.push_back(
        {link("/contacts/" + contact["ref"], contact["name"].empty() ? "Contact" : contact["name"]),
         Markup::text(contact["job_title"]), link("/people/" + contact["person"], "Person"),
         Markup::text(contact["main"] == "Y"    ? "Main contact"
                      : contact["ended"] == "1" ? "Former"
                                                : "")});
  }
  showOwner(
      page, organisationKind(), key, row["name"], "Organisation", facts,
      numbers(connection, "t.organisation_ref = " + number(key) + " AND t.Contact_Ref IS NULL",
              "e.organisation_ref = " + number(key) + " AND e.individual_ref IS NULL"),
      "Contacts", table({"Contact", "Job title", "", ""}, people, "No contact."));
}

void contact(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const SqlPieces sql(connection);
  const std::optional<Record> found = selectRow(
      connection,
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
          "c.contact_status WHERE c.contact_ref = " +
          number(key));
  if (!found) throw notFound("There is no contact number " + number(key) + ".");
  const Record& row = *found;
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
  showOwner(page, contactKind(), key, row["name"] + " at " + row["company"], "Contact", facts,
            numbers(connection, "t.Contact_Ref = " + number(key), "1 = 0"),
            "Person and organisation", related);
}

}  // namespace orvane::web::pages
