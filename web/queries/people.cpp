/*
 * Searches people and reads and updates their records, and lists their roles and programmes. A
 * search builds one condition with its bound values and uses it for both the page and the total.
 * For an edit, the details from personRecord serve as `stored` in updatePersonDetails, which
 * compares them as text with the changed ones and writes the differences. The remaining functions
 * read by the person's reference, and two of them only answer whether a row exists.
 */
#include "web/queries/people.hpp"

#include <cstdio>

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"
#include "web/queries/search.hpp"

namespace orvane::web::queries {

// Values are bound in the order their placeholders appear: the name words, the postcode, the
// e-mail text, then the member number. Both statements use the same list, so a condition added to
// one part of `where` must add its value at the matching place.
PeoplePage findPeople(const std::string& connection, const std::string& search, int skip,
                      int count) {
  const records::Dialect dialect(connection);
  std::vector<Variant> values;
  std::string where;
  const std::vector<std::string> words = searchWords(search);
  if (!words.empty()) {
    const std::string names = everyWordIn(
        dialect, words, {"i.surname", "i.forenames", "i.label_name", "i.known_as"}, values);
    // Having words means the text holds more than blanks, so the first search finds a position and
    // substr does not throw.
    const std::string trimmed = search.substr(search.find_first_not_of(" \t"));
    where = " WHERE (" + names +
            ") OR REPLACE(UPPER(l.postcode), ' ', '') LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 "
            "FROM email e WHERE e.individual_ref = i.individual_ref AND e.email_address LIKE ? "
            "ESCAPE '\\')";
    values.emplace_back(containing(postcodeKey(search)));
    // Cuts the blanks at the end: "  jo smith " becomes "jo smith " above, its last other
    // character is at 7, and 8 characters are kept. The e-mail pattern is this whole text with its
    // inner blanks, not the separate words.
    values.emplace_back(containing(trimmed.substr(0, trimmed.find_last_not_of(" \t") + 1)));
    // A member number is tried only when it is the entire search, and std::stoi runs only on a
    // word memberNumber has accepted.
    if (memberNumber(words.front()) && words.size() == 1) {
      where +=
          " OR EXISTS (SELECT 1 FROM member n WHERE n.individual_ref = i.individual_ref AND "
          "n.member_ref = ?)";
      values.emplace_back(std::stoi(words.front()));
    }
  }
  // Keeping the main-address tests in the join leaves people without a current main address in the
  // result, with empty town and postcode. In the WHERE they would drop those people from every
  // search.
  const std::string from =
      " FROM individual i LEFT JOIN individual_loc il ON il.individual_ref = i.individual_ref AND "
      "il.main_location = 'Y' AND (il.valid_to IS NULL OR il.valid_to > " +
      dialect.now() + ") LEFT JOIN location l ON l.location_ref = il.location_ref" + where;
  // The label name gives way to the surname when it is NULL or empty, which COALESCE alone would
  // not do for empty text; personChoice follows the same rule. The reference ends the ordering so
  // that people with equal names keep one order from page to page.
  const records::Rows rows = records::query(
      connection,
      "SELECT i.individual_ref AS ref, CASE WHEN i.label_name IS NULL OR i.label_name = '' "
      "THEN i.surname ELSE i.label_name END AS name, i.forenames AS forenames, l.town AS town, "
      "l.postcode AS postcode, (SELECT MIN(m.member_ref) FROM member m WHERE m.individual_ref = "
      "i.individual_ref) AS member" +
          from + " ORDER BY i.surname, i.forenames, i.individual_ref" + dialect.page(skip, count),
      values);
  PeoplePage found;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    found.rows.push_back({whole(rows, r, "ref"), whole(rows, r, "member"), text(rows, r, "name"),
                          text(rows, r, "forenames"), text(rows, r, "town"),
                          text(rows, r, "postcode")});
  }
  // The total comes from the same joins and conditions without paging, so it does not depend on
  // `skip` or `count`.
  found.total = whole(records::query(connection, "SELECT COUNT(*) AS n" + from, values), 0, "n");
  return found;
}

std::optional<PersonRecord> personRecord(const std::string& connection, std::int32_t key) {
  const records::Rows rows = records::query(
      connection,
      "SELECT i.title AS title, i.forenames AS forenames, i.surname AS surname, i.known_as AS "
      "known_as, i.salutation AS salutation, i.label_name AS label_name, i.honours AS honours, "
      "i.date_of_birth AS date_of_birth, i.gender AS gender, i.ni_number AS ni_number, "
      "i.comments AS comments, s.lookup_full_desc AS status, t.lookup_full_desc AS type_name, "
      "(SELECT MIN(m.member_ref) FROM member m WHERE m.individual_ref = i.individual_ref) AS "
      "member FROM individual i LEFT JOIN lookup s ON s.lookup_ref = i.individual_status LEFT "
      "JOIN lookup t ON t.lookup_ref = i.type WHERE i.individual_ref = ?",
      {key});
  if (rows.empty()) return std::nullopt;
  PersonRecord p;
  // Filled by position, so the order must follow the fields of PersonDetails; two texts swapped
  // here would compile and show up only as wrong data. The date of birth is held in its form text,
  // which updatePersonDetails compares with the changed one.
  p.details = {text(rows, 0, "title"),      text(rows, 0, "forenames"),
               text(rows, 0, "surname"),    formDate(rows, 0, "date_of_birth"),
               text(rows, 0, "gender"),     text(rows, 0, "ni_number"),
               text(rows, 0, "salutation"), text(rows, 0, "honours")};
  p.knownAs = text(rows, 0, "known_as");
  p.labelName = text(rows, 0, "label_name");
  p.comments = text(rows, 0, "comments");
  p.status = text(rows, 0, "status");
  p.typeName = text(rows, 0, "type_name");
  p.member = whole(rows, 0, "member");
  return p;
}

namespace {

// A dd-mm-yyyy date as a bound value; Null for empty text.
Variant storedDate(const std::string& typed) {
  if (typed.empty()) return Variant::null();
  int day = 0, month = 0, year = 0;
  // Takes dashes or slashes, day first. "05-03-1980" gives day 5, month 3, year 1980 at once; for
  // "05/03/1980" the first pattern stops after the day with a count of 1, and the second reads all
  // three. %d reads decimal, so a leading zero as in "08" does no harm.
  if (std::sscanf(typed.c_str(), "%d-%d-%d", &day, &month, &year) != 3) {
    std::sscanf(typed.c_str(), "%d/%d/%d", &day, &month, &year);
  }
  return Variant(makeDate(year, month, day));
}

}  // namespace

int updatePersonDetails(const std::string& connection, std::int32_t person,
                        const PersonDetails& stored, const PersonDetails& changed,
                        const std::string& initials, const std::string& labelName) {
  // Pairs a column with the member that holds its text, so one loop can compare and assign them.
  // The date of birth is handled apart because it must be turned from text into a date.
  struct Field {
    const char* column;
    std::string PersonDetails::*member;
  };
  static constexpr Field kFields[] = {
      {"title", &PersonDetails::title},        {"forenames", &PersonDetails::forenames},
      {"surname", &PersonDetails::surname},    {"gender", &PersonDetails::gender},
      {"ni_number", &PersonDetails::niNumber}, {"salutation", &PersonDetails::salutation},
      {"honours", &PersonDetails::honours},
  };
  std::string assignments;
  std::vector<Variant> values;
  // Adds the text and its value together, which keeps placeholders and values in step; the comma
  // is put before every assignment but the first.
  const auto assign = [&](const char* column, Variant value) {
    assignments += std::string(assignments.empty() ? "" : ", ") + column + " = ?";
    values.push_back(std::move(value));
  };
  for (const Field& field : kFields) {
    if (stored.*field.member != changed.*field.member) {
      assign(field.column, changed.*field.member);
    }
  }
  if (stored.dateOfBirth != changed.dateOfBirth) {
    assign("date_of_birth", storedDate(changed.dateOfBirth));
  }
  // Counted before initials and label name are added, so these derived columns are not in the
  // result, and they are not written when no detail changed. If only the surname changed and both
  // are given, three columns are set, four values are bound with the reference, and the result is
  // 1.
  const int written = static_cast<int>(values.size());
  if (written == 0) return 0;
  // Empty text means leave the column as it is, not clear it.
  if (!initials.empty()) assign("initials", initials);
  if (!labelName.empty()) assign("label_name", labelName);
  values.emplace_back(person);
  records::execute(connection, "UPDATE individual SET " + assignments + " WHERE individual_ref = ?",
                   values);
  return written;
}

std::vector<PersonRole> personRoles(const std::string& connection, std::int32_t person) {
  // There is no test of valid_to, so roles that have ended are listed as well. A role stays in the
  // list even if its organisation is not found, with an empty company.
  const records::Rows rows = records::query(
      connection,
      "SELECT c.contact_ref AS ref, c.organisation_ref AS organisation, o.company_name AS "
      "company, c.job_title AS job_title, c.main_organisation AS main FROM contact c LEFT JOIN "
      "organisation o ON o.organisation_ref = c.organisation_ref WHERE c.individual_ref = ? "
      "ORDER BY c.contact_ref",
      {person});
  std::vector<PersonRole> roles;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    roles.push_back({whole(rows, r, "ref"), whole(rows, r, "organisation"),
                     text(rows, r, "company"), text(rows, r, "job_title"), flag(rows, r, "main")});
  }
  return roles;
}

std::vector<Programme> programmes(const std::string& connection, std::int32_t person) {
  const records::Dialect dialect(connection);
  // `ref` is the key of the person's own entry in ind_programme, not that of the programme, and it
  // is what hasProgramme expects. The order names p.start_date because plain start_date is also
  // the formatted text, which would sort by day of the month.
  const records::Rows rows = records::query(
      connection,
      "SELECT p.ind_prog_ref AS ref, c.description AS name, " + dialect.date("p.start_date") +
          " AS start_date, " + dialect.date("p.end_date") +
          " AS end_date FROM ind_programme p LEFT JOIN cpd_programme c ON c.programme_ref = "
          "p.programme_ref WHERE p.individual_ref = ? ORDER BY p.start_date, p.ind_prog_ref",
      {person});
  std::vector<Programme> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    result.push_back({whole(rows, r, "ref"), text(rows, r, "name"), text(rows, r, "start_date"),
                      text(rows, r, "end_date")});
  }
  return result;
}

bool hasProgramme(const std::string& connection, std::int32_t person, std::int32_t programme) {
  // Asks for the entry and the person together, so an entry that belongs to someone else gives
  // false.
  return !records::query(connection,
                         "SELECT ind_prog_ref FROM ind_programme WHERE ind_prog_ref = ? AND "
                         "individual_ref = ?",
                         {programme, person})
              .empty();
}

bool personExists(const std::string& connection, std::int32_t person) {
  // Selects just the key, since only the presence of a row matters.
  return !records::query(connection,
                         "SELECT individual_ref FROM individual WHERE individual_ref = ?", {person})
              .empty();
}

}  // namespace orvane::web::queries
