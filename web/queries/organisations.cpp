/*
 * Finds, reads and updates organisations, and reads and ends the contacts that tie people to them.
 * A search builds one FROM and WHERE text with its bound values and runs it twice, for the page
 * and for the total. An edit goes from organisationRecord, whose result serves as `stored`, to
 * updateOrganisation, which writes just the differences. Choosing a contact's person rests on the
 * people queries, so names and search rules match the people's list. A contact is current while
 * valid_to is empty or still ahead, and the functions that judge this compare it with the
 * dialect's current time.
 */
#include "web/queries/organisations.hpp"

#include "orvane/records.hpp"
#include "web/queries/people.hpp"
#include "web/queries/rows.hpp"
#include "web/queries/search.hpp"

namespace orvane::web::queries {

// The order of `values` must follow the order of the placeholders in `where`: the name words, the
// postcode, then the member number. A new condition has to add its text and its value at the same
// place in both.
OrganisationsPage findOrganisations(const std::string& connection, const std::string& search,
                                    int skip, int count) {
  const records::Dialect dialect(connection);
  std::vector<Variant> values;
  std::string where;
  const std::vector<std::string> words = searchWords(search);
  if (!words.empty()) {
    const std::string names =
        everyWordIn(dialect, words, {"o.company_name", "o.trading_as"}, values);
    where = " WHERE (" + names + ") OR REPLACE(UPPER(l.postcode), ' ', '') LIKE ? ESCAPE '\\'";
    // The column is compared in capitals without blanks, so a stored "AB1 2CD" is matched as
    // "AB12CD"; the whole search text, not its single words, makes the pattern.
    values.emplace_back(containing(postcodeKey(search)));
    // Only a search of one word can be a member number: "1234" also looks for member 1234, while
    // "12 High" does not. The memberNumber test comes before std::stoi, which throws on text that
    // is no number. The condition asks for individual_ref IS NULL, so it matches the
    // organisation's own membership and not one held by a person.
    if (memberNumber(words.front()) && words.size() == 1) {
      where +=
          " OR EXISTS (SELECT 1 FROM member n WHERE n.organisation_ref = o.organisation_ref "
          "AND n.individual_ref IS NULL AND n.member_ref = ?)";
      values.emplace_back(std::stoi(words.front()));
    }
  }
  // The tests for the current main address stand in the ON clause, not in the WHERE, so an
  // organisation without such an address stays in the list with an empty postcode. `where` has to
  // come last, after every join.
  const std::string from =
      " FROM organisation o LEFT JOIN lookup t ON t.lookup_ref = o.type LEFT JOIN "
      "organisation_loc ol ON ol.organisation_ref = o.organisation_ref AND ol.main_location = "
      "'Y' AND (ol.valid_to IS NULL OR ol.valid_to > " +
      dialect.now() + ") LEFT JOIN location l ON l.location_ref = ol.location_ref" + where;
  // Ordering by reference after the name gives organisations of the same name a fixed order;
  // without it one could show on two pages and another on none. The sub-select takes the lowest
  // member number, so several memberships still give one row.
  const records::Rows rows = records::query(
      connection,
      "SELECT o.organisation_ref AS ref, o.company_name AS name, o.trading_as AS trading_as, "
      "t.lookup_full_desc AS type_name, (SELECT MIN(m.member_ref) FROM member m WHERE "
      "m.organisation_ref = o.organisation_ref AND m.individual_ref IS NULL) AS member" +
          from + " ORDER BY o.company_name, o.organisation_ref" + dialect.page(skip, count),
      values);
  OrganisationsPage found;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    found.rows.push_back({whole(rows, r, "ref"), whole(rows, r, "member"), text(rows, r, "name"),
                          text(rows, r, "trading_as"), text(rows, r, "type_name")});
  }
  // Counts with the same joins, conditions and values but without the paging, so the total covers
  // all matches even when `skip` goes past the last of them.
  found.total = whole(records::query(connection, "SELECT COUNT(*) AS n" + from, values), 0, "n");
  return found;
}

std::optional<OrganisationRecord> organisationRecord(const std::string& connection,
                                                     std::int32_t key) {
  // Type and status are read twice, as description for showing and as reference for comparing,
  // because updateOrganisation needs the stored references to see a change. The LEFT JOINs keep an
  // organisation whose type or status is not set.
  const records::Rows rows = records::query(
      connection,
      "SELECT o.company_name AS name, o.trading_as AS trading_as, o.label_name AS label_name, "
      "t.lookup_full_desc AS type_name, s.lookup_full_desc AS status, o.type AS type, o.status "
      "AS status_ref, o.head_office AS head_office, o.overseas AS overseas, o.comments AS "
      "comments, (SELECT MIN(m.member_ref) FROM member m WHERE m.organisation_ref = "
      "o.organisation_ref AND m.individual_ref IS NULL) AS member FROM organisation o LEFT JOIN "
      "lookup t ON t.lookup_ref = o.type LEFT JOIN lookup s ON s.lookup_ref = o.status WHERE "
      "o.organisation_ref = ?",
      {key});
  if (rows.empty()) return std::nullopt;
  OrganisationRecord o;
  o.name = text(rows, 0, "name");
  o.tradingAs = text(rows, 0, "trading_as");
  o.labelName = text(rows, 0, "label_name");
  o.typeName = text(rows, 0, "type_name");
  o.status = text(rows, 0, "status");
  o.headOffice = text(rows, 0, "head_office");
  o.overseas = text(rows, 0, "overseas");
  o.comments = text(rows, 0, "comments");
  o.type = whole(rows, 0, "type");
  o.statusRef = whole(rows, 0, "status_ref");
  o.member = whole(rows, 0, "member");
  return o;
}

std::vector<OrganisationContact> organisationContacts(const std::string& connection,
                                                      std::int32_t organisation) {
  const records::Dialect dialect(connection);
  // The contact's own display name wins over the person's label name; COALESCE moves on only when
  // the first is NULL. `ended` is worked out as 0 or 1, so ordering by it puts current contacts
  // first, and the reference orders them within each group.
  const records::Rows rows = records::query(
      connection,
      "SELECT c.contact_ref AS ref, c.individual_ref AS person, COALESCE(c.display_name, "
      "i.label_name) AS name, c.job_title AS job_title, c.main_contact AS main, CASE WHEN "
      "c.valid_to IS NOT NULL AND c.valid_to <= " +
          dialect.now() +
          " THEN 1 ELSE 0 END AS ended FROM contact c LEFT JOIN individual i ON "
          "i.individual_ref = c.individual_ref WHERE c.organisation_ref = ? ORDER BY ended, "
          "c.contact_ref",
      {organisation});
  std::vector<OrganisationContact> contacts;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    contacts.push_back({whole(rows, r, "ref"), whole(rows, r, "person"), text(rows, r, "name"),
                        text(rows, r, "job_title"), flag(rows, r, "main"),
                        whole(rows, r, "ended") != 0});
  }
  return contacts;
}

int updateOrganisation(const std::string& connection, std::int32_t organisation,
                       const OrganisationRecord& stored, const std::string& name, std::int32_t type,
                       std::int32_t status) {
  // Assignments and values grow side by side through `assign`, which keeps each placeholder
  // matched to its value. Column names are fixed texts from this function; what the user typed is
  // only ever bound.
  std::string assignments;
  std::vector<Variant> values;
  const auto assign = [&](const char* column, Variant value) {
    assignments += std::string(assignments.empty() ? "" : ", ") + column + " = ?";
    values.push_back(std::move(value));
  };
  // A field equal to `stored` is left out of the statement, so a change someone else made to it in
  // the meantime is not overwritten.
  if (name != stored.name) assign("company_name", name);
  if (type != stored.type) assign("type", type);
  if (status != stored.statusRef) assign("status", status);
  // The count is taken before the organisation's reference joins the values, or it would be one
  // too high. With only the status changed from 3 to 5, the text is "status = ?", the values are 5
  // and the reference, and the result is 1. With no change the function stops here, because an
  // UPDATE with an empty SET is not valid SQL.
  const int written = static_cast<int>(values.size());
  if (written == 0) return 0;
  values.emplace_back(organisation);
  records::execute(
      connection, "UPDATE organisation SET " + assignments + " WHERE organisation_ref = ?", values);
  return written;
}

std::vector<PersonChoice> personChoices(const std::string& connection, const std::string& search,
                                        int limit) {
  std::vector<PersonChoice> choices;
  // findPeople treats empty text as a search for everyone, so the empty case must be caught before
  // the call.
  if (search.empty()) return choices;
  for (const PersonListRow& row : findPeople(connection, search, 0, limit).rows) {
    choices.push_back({row.ref, row.member, row.name});
  }
  return choices;
}

std::optional<PersonChoice> personChoice(const std::string& connection, std::int32_t person) {
  // Named as the people's list names them: the label name, or the surname where there is none.
  const std::optional<PersonRecord> record = personRecord(connection, person);
  if (!record) return std::nullopt;
  return PersonChoice{person, record->member,
                      record->labelName.empty() ? record->details.surname : record->labelName};
}

std::optional<std::int32_t> personOfMember(const std::string& connection, std::int32_t member) {
  // A number held by an organisation has no individual_ref and so counts as not found.
  const records::Rows rows = records::query(
      connection,
      "SELECT individual_ref AS ref FROM member WHERE member_ref = ? AND individual_ref IS NOT "
      "NULL",
      {member});
  if (rows.empty()) return std::nullopt;
  return whole(rows, 0, "ref");
}

bool isCurrentContact(const std::string& connection, std::int32_t organisation,
                      std::int32_t person) {
  const records::Dialect dialect(connection);
  // A contact whose end lies in the future is still current. One matching row is enough, however
  // many contacts link the two.
  return !records::query(connection,
                         "SELECT contact_ref FROM contact WHERE organisation_ref = ? AND "
                         "individual_ref = ? AND (valid_to IS NULL OR valid_to > " +
                             dialect.now() + ")",
                         {organisation, person})
              .empty();
}

bool endContact(const std::string& connection, std::int32_t contact) {
  const records::Dialect dialect(connection);
  // Checking first keeps the end date of a contact that ended earlier, which the update would
  // replace with now. A contact due to end later passes the check and has its end brought forward.
  // A reference that no contact has also gives false.
  const bool current = !records::query(connection,
                                       "SELECT contact_ref FROM contact WHERE contact_ref = ? AND "
                                       "(valid_to IS NULL OR valid_to > " +
                                           dialect.now() + ")",
                                       {contact})
                            .empty();
  if (!current) return false;
  records::execute(connection,
                   "UPDATE contact SET valid_to = " + dialect.now() + " WHERE contact_ref = ?",
                   {contact});
  return true;
}

std::optional<ContactRecord> contactRecord(const std::string& connection, std::int32_t key) {
  const records::Dialect dialect(connection);
  // `ended` is decided in the statement from the full valid_to, not from the formatted text, so a
  // contact with a later end date shows that date and still counts as current. The LEFT JOINs give
  // a record even when the person, organisation, type or status is not set.
  const records::Rows rows = records::query(
      connection,
      "SELECT COALESCE(c.display_name, i.label_name) AS name, c.job_title AS job_title, "
      "c.individual_ref AS person, i.label_name AS person_name, c.organisation_ref AS "
      "organisation, o.company_name AS company, t.lookup_full_desc AS type_name, "
      "s.lookup_full_desc AS status, c.main_contact AS main_contact, c.main_organisation AS "
      "main_organisation, " +
          dialect.date("c.valid_from") + " AS valid_from, " + dialect.date("c.valid_to") +
          " AS valid_to, CASE WHEN c.valid_to IS NOT NULL AND c.valid_to <= " + dialect.now() +
          " THEN 1 ELSE 0 END AS ended FROM contact c LEFT JOIN individual i ON i.individual_ref = "
          "c.individual_ref LEFT JOIN organisation o ON o.organisation_ref = c.organisation_ref "
          "LEFT JOIN lookup t ON t.lookup_ref = c.type LEFT JOIN lookup s ON s.lookup_ref = "
          "c.contact_status WHERE c.contact_ref = ?",
      {key});
  if (rows.empty()) return std::nullopt;
  ContactRecord c;
  c.name = text(rows, 0, "name");
  c.jobTitle = text(rows, 0, "job_title");
  c.personName = text(rows, 0, "person_name");
  c.company = text(rows, 0, "company");
  c.typeName = text(rows, 0, "type_name");
  c.status = text(rows, 0, "status");
  c.validFrom = text(rows, 0, "valid_from");
  c.validTo = text(rows, 0, "valid_to");
  c.person = whole(rows, 0, "person");
  c.organisation = whole(rows, 0, "organisation");
  c.mainContact = flag(rows, 0, "main_contact");
  c.mainOrganisation = flag(rows, 0, "main_organisation");
  c.ended = whole(rows, 0, "ended") != 0;
  return c;
}

}  // namespace orvane::web::queries
