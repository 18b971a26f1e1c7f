/*
 * Finds people in the database who resemble one another, or who resemble details typed for a new
 * person, and lays them out as tables. Two library objects do the matching: Orvane.dedupe searches
 * by surname and postcode, and Orvane.LikelyDuplicates returns matches with their reasons. Their
 * results are reduced to keys first, and the names, addresses and other details are then read by
 * SQL for all the keys together. newPersonMatches merges the two kinds of result, while duplicates
 * shows each under its own query parameter.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvane/error.hpp"
#include "web/late_bound.hpp"
#include "web/pages/duplicates.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

namespace {

// The keys as a list for IN (...).
std::string keyList(const std::vector<std::int32_t>& keys) {
  // The keys are integers and need no quoting: 4, 7 and 9 give "4, 7, 9". No keys give an empty
  // string, which makes no valid IN list in standard SQL, so summaries returns before asking for
  // one.
  std::string list;
  for (const std::int32_t key : keys) {
    if (!list.empty()) list += ", ";
    list += std::to_string(key);
  }
  return list;
}

// What the pages show of a person beside another record.
struct PersonSummary {
  // 0 means there is no member number to show; likelyPairs and newPersonMatches turn it into a
  // blank cell.
  std::int32_t member = 0;
  std::string forenames, surname, label, born, address, postcode, email;

  // The label name as lists show people, else the forenames and surname.
  std::string name() const {
    if (!label.empty()) return label;
    // Forenames "Ann" and surname "Lee" give "Ann Lee". When all three fields are empty the result
    // is empty too, which personLink has to cover.
    return forenames.empty() ? surname : forenames + " " + surname;
  }
};

// The summaries of the people, by key: name, date of birth, current address (the main one, else
// the first) and e-mail addresses.
std::map<std::int32_t, PersonSummary> summaries(const std::string& connection,
                                                const std::vector<std::int32_t>& people) {
  std::map<std::int32_t, PersonSummary> found;
  if (people.empty()) return found;
  const std::string list = keyList(people);
  const SqlPieces sql(connection);
  for (const Record& row : selectRows(
           connection,
           "SELECT i.individual_ref AS individual_ref, i.forenames AS forenames, i.surname AS "
           "surname, i.label_name AS label_name, " +
               sql.date("i.date_of_birth") +
               " AS born, (SELECT MIN(m.member_ref) FROM member m WHERE m.individual_ref = "
               "i.individual_ref) AS member_ref FROM individual i WHERE i.individual_ref IN (" +
               list + ")")) {
    // operator[] makes the entry here; the two queries below fill in the same entry through the
    // same key.
    PersonSummary& person = found[row.number("individual_ref")];
    person.member = row.number("member_ref");
    person.forenames = row["forenames"];
    person.surname = row["surname"];
    person.label = row["label_name"];
    person.born = row["born"];
  }
  // People whose main address has been taken, which no later row may replace.
  std::set<std::int32_t> withMain;
  for (const Record& row : selectRows(
           connection,
           "SELECT il.individual_ref AS individual_ref, l.address1 AS address1, l.town AS town, "
           "l.postcode AS postcode, il.main_location AS main_location FROM individual_loc il "
           "INNER JOIN location l ON l.location_ref = il.location_ref WHERE il.individual_ref IN "
           "(" +
               list + ") AND (il.valid_to IS NULL OR il.valid_to > " + sql.now() +
               ") ORDER BY il.individual_ref, il.ind_loc_ref")) {
    const std::int32_t key = row.number("individual_ref");
    PersonSummary& person = found[key];
    const bool main = row["main_location"] == "Y";
    // Once the main address is in, the person's other rows are skipped; until then a row that is
    // not main counts only while no postcode is held. With rows AB1, CD2 and then EF3 as main, AB1
    // is stored, CD2 is skipped, and EF3 overwrites AB1 and closes the entry.
    if (withMain.contains(key) || (!main && !person.postcode.empty())) continue;
    person.address = row["address1"];
    if (!row["town"].empty()) person.address += (person.address.empty() ? "" : ", ") + row["town"];
    person.postcode = row["postcode"];
    if (main) withMain.insert(key);
  }
  for (const Record& row :
       selectRows(connection,
                  "SELECT individual_ref AS individual_ref, email_address AS email_address FROM "
                  "email WHERE individual_ref IN (" +
                      list + ") ORDER BY email_ref")) {
    PersonSummary& person = found[row.number("individual_ref")];
    if (!person.email.empty()) person.email += ", ";
    person.email += row["email_address"];
  }
  return found;
}

Markup personLink(std::int32_t key, const PersonSummary& person) {
  // A link with empty text would leave nothing to click, so a nameless person still gets visible
  // words.
  const std::string name = person.name();
  return link("/people/" + std::to_string(key), name.empty() ? "(no name)" : name);
}

// Every likely pair of the database, each with both records side by side and the reasons.
Markup likelyPairs(const std::string& connection) {
  LibraryObject check("Orvane.LikelyDuplicates");
  const std::int32_t count = check.call("FindPairs", Arguments().omit().add(connection)).toLong();
  if (count == 0) {
    return element("p", {{"class", "result-summary"}}, Markup::text("No likely duplicates."));
  }
  // A long list is shown in part: the highest scores are the ones worth a look first.
  constexpr std::int32_t kShown = 100;
  struct Pair {
    std::int32_t a, b, score;
    std::string reasons;
  };
  // The pairs are copied out of the library's objects first, because their details can only be
  // looked up once all the keys are known.
  std::vector<Pair> pairs;
  std::vector<std::int32_t> people;
  // Item counts from 1, so the loop runs up to and including the limit. With 250 pairs it reads
  // items 1 to 100, and the summary still gives the full 250.
  for (std::int32_t i = 1; i <= std::min(count, kShown); ++i) {
    LibraryObject match(check.call("Item", {i}).toObject());
    pairs.push_back({match.get("IndividualRef").toLong(), match.get("OtherIndividualRef").toLong(),
                     match.get("Score").toLong(), match.get("Reasons").toString()});
    people.push_back(pairs.back().a);
    people.push_back(pairs.back().b);
  }
  // One call serves all the pairs, so the number of queries stays at three however many are shown.
  // A person who occurs in several pairs repeats in the IN list but has a single entry in the map.
  const std::map<std::int32_t, PersonSummary> found = summaries(connection, people);
  // A count of 1 gives "One likely pair.", 3 gives "3 likely pairs." and 250 gives "250 likely
  // pairs, the first 100 shown."
  const std::string summary =
      count == 1 ? "One likely pair."
                 : std::to_string(count) + " likely pairs" +
                       (count > kShown ? ", the first " + std::to_string(kShown) + " shown." : ".");
  Markup out = element("p", {{"class", "result-summary"}}, Markup::text(summary));
  for (const Pair& pair : pairs) {
    const PersonSummary& a = found.at(pair.a);
    const PersonSummary& b = found.at(pair.b);
    // Builds a row of plain text cells; the name row is written out by hand because its cells are
    // links.
    const auto row = [](std::string_view label, const std::string& left, const std::string& right) {
      return std::vector<Markup>{Markup::text(label), Markup::text(left), Markup::text(right)};
    };
    const std::vector<std::vector<Markup>> rows = {
        {Markup::text("Name"), personLink(pair.a, a), personLink(pair.b, b)},
        row("Forenames", a.forenames, b.forenames),
        row("Surname", a.surname, b.surname),
        row("Member", a.member == 0 ? "" : std::to_string(a.member),
            b.member == 0 ? "" : std::to_string(b.member)),
        row("Date of birth", a.born, b.born),
        row("Address", a.address, b.address),
        row("Postcode", a.postcode, b.postcode),
        row("E-mail", a.email, b.email),
    };
    out += element("section", {{"class", "card likely-pair"}},
                   element("h3", "Score " + std::to_string(pair.score)) +
                       element("p", {{"class", "reasons"}}, Markup::text(pair.reasons)) +
                       element("div", {{"class", "table-wrap"}},
                               table({"", "First record", "Second record"}, rows, "")));
  }
  return out;
}

}  // namespace

std::vector<Record> duplicateMembers(const std::string& connection, const std::string& surname,
                                     const std::string& postcode) {
  // The order matters: the connection and the columns must be set before search runs, and
  // SearchSQL is read only after it.
  LibraryObject search("Orvane.dedupe");
  search.put("DNSConnectionString", connection);
  search.call("addColumns", {"individual.surname", surname});
  // Without a postcode the column is left out altogether, so that the surname alone decides.
  if (!postcode.empty()) search.call("addColumns", {"location.postcode", postcode});
  if (search.call("search").toString() == "0") return {};
  // The search tells one member from several; the page lists them all by running the search's
  // own statement.
  std::set<std::int32_t> members;
  // The set keeps each member once, however many rows of the statement carry the same member_ref.
  for (const Record& row : selectRows(connection, search.get("SearchSQL").toString())) {
    members.insert(row.number("member_ref"));
  }
  const SqlPieces sql(connection);
  // The left join keeps a member without a person, with individual_ref 0 and an empty name.
  // MIN(l.postcode) reduces several current addresses to one value, the first in sort order, so
  // the postcode here can differ from the main address that summaries prefers.
  return selectRows(
      connection,
      "SELECT m.member_ref AS member_ref, COALESCE(m.individual_ref, 0) AS individual_ref, "
      "COALESCE(i.label_name, i.surname, '') AS name, COALESCE((SELECT MIN(l.postcode) FROM "
      "individual_loc il INNER JOIN location l ON l.location_ref = il.location_ref WHERE "
      "il.individual_ref = m.individual_ref AND (il.valid_to IS NULL OR il.valid_to > " +
          sql.now() +
          ")), '') AS postcode FROM member m LEFT JOIN individual i ON i.individual_ref = "
          "m.individual_ref WHERE m.member_ref IN (" +
          keyList({members.begin(), members.end()}) + ") ORDER BY m.member_ref");
}

std::vector<Record> newPersonMatches(const std::string& connection, const std::string& surname,
                                     const std::string& forenames, const std::string& postcode,
                                     const std::string& email, const std::string& dateOfBirth) {
  LibraryObject check("Orvane.LikelyDuplicates");
  // Declared outside the try because either call to Find may set it, and the loop below needs it.
  std::int32_t count = 0;
  try {
    count = check.call("Find", {surname, forenames, postcode, email, dateOfBirth, 0, connection})
                .toLong();
  } catch (const Error& failure) {
    // A date of birth that is no date is the form's to refuse; the check goes on without it.
    if (failure.number != err::TypeMismatch) throw;
    // Only a type mismatch leads here; other errors go on to the caller. The second call differs
    // from the first in its empty date alone.
    count = check.call("Find", {surname, forenames, postcode, email, "", 0, connection}).toLong();
  }
  // people and reasons run in parallel: the same index in both belongs to the same match.
  std::vector<std::int32_t> people;
  std::vector<std::string> reasons;
  for (std::int32_t i = 1; i <= count; ++i) {
    LibraryObject match(check.call("Item", {i}).toObject());
    people.push_back(match.get("IndividualRef").toLong());
    reasons.push_back(match.get("Reasons").toString());
  }
  const std::map<std::int32_t, PersonSummary> found = summaries(connection, people);
  std::vector<Record> rows;
  // The people already in rows, so that the exact search below does not add them again.
  std::set<std::int32_t> listed;
  const std::vector<std::string> columns = {"member_ref", "individual_ref", "name", "postcode",
                                            "reasons"};
  for (std::size_t i = 0; i < people.size(); ++i) {
    const PersonSummary& person = found.at(people[i]);
    // The values must follow the order of columns, since each is matched to its name by position.
    rows.emplace_back(
        columns, std::vector<std::string>{person.member == 0 ? "" : std::to_string(person.member),
                                          std::to_string(people[i]), person.name(), person.postcode,
                                          reasons[i]});
    listed.insert(people[i]);
  }
  for (const Record& member : duplicateMembers(connection, surname, postcode)) {
    // The likely matches went in first, so a person found both ways keeps the library's more
    // detailed reasons, and exact matches follow at the end.
    if (listed.contains(member.number("individual_ref"))) continue;
    rows.emplace_back(
        columns,
        std::vector<std::string>{member["member_ref"], member["individual_ref"], member["name"],
                                 member["postcode"],
                                 postcode.empty() ? "same surname" : "same surname and postcode"});
  }
  return rows;
}

Markup duplicateTable(const std::vector<Record>& members, bool withReasons) {
  std::vector<std::vector<Markup>> rows;
  rows.reserve(members.size());
  for (const Record& member : members) {
    rows.push_back({Markup::text(member["member_ref"]),
                    link("/people/" + member["individual_ref"], member["name"]),
                    Markup::text(member["postcode"])});
    // The column is read only on request, because rows from duplicateMembers have no reasons. The
    // extra cell must go together with the fourth heading below.
    if (withReasons) rows.back().push_back(Markup::text(member["reasons"]));
  }
  if (withReasons) {
    return table({"Member", "Name", "Current postcode", "Why"}, rows, "No member matches.");
  }
  return table({"Member", "Name", "Current postcode"}, rows, "No member matches.");
}

void duplicates(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::string surname = page.query("surname");
  const std::string postcode = page.query("postcode");
  Markup result;
  // No surname means no search and no result block, as when the page is first opened. The list of
  // likely pairs depends on its own parameter and can appear with or without this search.
  if (!surname.empty()) {
    const std::vector<Record> members = duplicateMembers(connection, surname, postcode);
    const std::string summary = members.empty() ? "No member matches."
                                : members.size() == 1
                                    ? "One member matches."
                                    : std::to_string(members.size()) + " members match.";
    // The table is left out when nothing matched, since the summary already says so.
    result = element("p", {{"class", "result-summary"}}, Markup::text(summary)) +
             (members.empty() ? Markup() : duplicateTable(members));
  }
  page.show("Duplicate search",
            renderTemplate(
                "duplicates",
                {{"surname", Markup::text(surname)},
                 {"postcode", Markup::text(postcode)},
                 {"result", result},
                 {"likely", page.query("likely").empty() ? Markup() : likelyPairs(connection)}}));
}

}  // namespace orvane::web::pages
