/*
 * Reads an owner's telephone numbers and e-mail addresses, and adds, changes and ends the e-mail
 * addresses. The owner is a reference plus an OwnerKind, and the kind picks the SQL condition that
 * keeps a statement to that owner's rows. The two telephone readers share one column list and one
 * row mapper; the e-mail functions share ownedEmails. The main flag is kept single in the table by
 * makeMain, which runs after a main address is added or updated, while emails fills in a missing
 * one in its result only. Ending sets valid_to and keeps the row.
 */
#include "web/queries/numbers.hpp"

#include <algorithm>

#include "orvane/records.hpp"
#include "web/queries/rows.hpp"

namespace orvane::web::queries {

namespace {

// Both ends of this text matter: it stops after "WHERE " so that a caller appends its condition
// directly, and it starts with "SELECT " because telephonesOf cuts exactly that off to put a
// column in front. The LEFT JOIN keeps numbers whose type is empty or has no lookup row.
constexpr const char* kTelephoneColumns =
    "SELECT t.telephone_ref AS ref, t.type AS type, k.lookup_full_desc AS type_name, t.std_code "
    "AS std_code, t.number AS number, t.extension AS extension, t.main_number AS main_number "
    "FROM telephone t LEFT JOIN lookup k ON k.lookup_ref = t.type WHERE ";

// Fields are filled by position, so the order here must stay that of Telephone. `ended` is left
// empty, because only the statement of telephonesOf has that column.
std::vector<Telephone> telephones(const records::Rows& rows) {
  std::vector<Telephone> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    result.push_back({whole(rows, r, "ref"),
                      whole(rows, r, "type"),
                      text(rows, r, "type_name"),
                      text(rows, r, "std_code"),
                      text(rows, r, "number"),
                      text(rows, r, "extension"),
                      flag(rows, r, "main_number"),
                      {}});
  }
  return result;
}

}  // namespace

std::vector<Telephone> currentTelephones(const std::string& connection, const OwnerKind& kind,
                                         std::int32_t owner) {
  const records::Dialect dialect(connection);
  // Kinds are told apart by the address of the object, so a caller must pass personKind() or
  // organisationKind() itself; a copy would be taken for a contact. The condition has one
  // placeholder, for the owner.
  const char* owned = &kind == &personKind() ? "t.individual_ref = ?"
                      : &kind == &organisationKind()
                          ? "t.organisation_ref = ? AND t.contact_ref IS NULL"
                          : "t.contact_ref = ?";
  // The brackets hold the OR together; without them the date test would let in numbers of other
  // owners. A number whose valid_to lies ahead still counts as current.
  return telephones(records::query(connection,
                                   std::string(kTelephoneColumns) + owned +
                                       " AND (t.valid_to IS NULL OR t.valid_to > " + dialect.now() +
                                       ") ORDER BY t.telephone_ref",
                                   {owner}));
}

std::vector<Telephone> telephonesOf(const std::string& connection, const OwnerKind& kind,
                                    std::int32_t owner) {
  const records::Dialect dialect(connection);
  // The same ownership conditions as in currentTelephones; change both together, or the two lists
  // would disagree about whose number it is.
  const char* owned = &kind == &personKind() ? "t.individual_ref = ?"
                      : &kind == &organisationKind()
                          ? "t.organisation_ref = ? AND t.contact_ref IS NULL"
                          : "t.contact_ref = ?";
  // The columns of every number, after the date it ended (none for a current one).
  const records::Rows rows =
      records::query(connection,
                     "SELECT CASE WHEN t.valid_to IS NOT NULL AND t.valid_to <= " + dialect.now() +
                         " THEN " + dialect.date("t.valid_to") + " ELSE '' END AS ended, " +
                         std::string(kTelephoneColumns).substr(std::string_view("SELECT ").size()) +
                         owned + " ORDER BY t.telephone_ref",
                     {owner});
  std::vector<Telephone> result = telephones(rows);
  // The mapper adds one entry for each row in order, so entry r and row r are the same number.
  for (std::size_t r = 0; r < result.size(); ++r) result[r].ended = text(rows, r, "ended");
  return result;
}

namespace {

// The condition on the addresses of an owner, bound to the owner: an organisation's own are those
// of none of its people. A contact's rows name the contact alone, so neither of the others takes
// them.
std::string ownedEmails(const OwnerKind& kind, std::string_view prefix) {
  // The prefix is "e." where the statement gives the table an alias and empty in the updates,
  // which give none. Each form holds one placeholder and joins its parts with AND only, so it can
  // follow another AND without brackets.
  const std::string p(prefix);
  if (&kind == &personKind()) return p + "individual_ref = ?";
  if (&kind == &organisationKind()) {
    return p + "organisation_ref = ? AND " + p + "individual_ref IS NULL AND " + p +
           "contact_ref IS NULL";
  }
  return p + "contact_ref = ?";
}

}  // namespace

std::vector<Email> emails(const std::string& connection, const OwnerKind& kind,
                          std::int32_t owner) {
  const records::Dialect dialect(connection);
  const std::string owned = ownedEmails(kind, "e.");
  const records::Rows rows = records::query(
      connection,
      "SELECT e.email_ref AS ref, e.type AS type, e.email_address AS address, "
      "k.lookup_full_desc AS type_name, e.main_email AS main_email, CASE WHEN e.valid_to IS NOT "
      "NULL AND e.valid_to <= " +
          dialect.now() + " THEN " + dialect.date("e.valid_to") +
          " ELSE '' END AS ended FROM email e LEFT JOIN lookup k ON k.lookup_ref = e.type WHERE " +
          owned + " ORDER BY e.email_ref",
      {owner});
  std::vector<Email> result;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    result.push_back({whole(rows, r, "ref"), whole(rows, r, "type"), text(rows, r, "address"),
                      text(rows, r, "type_name"), flag(rows, r, "main_email"),
                      text(rows, r, "ended")});
  }
  // Addresses stored before owners had a main one carry no flag; the oldest current one is then
  // the main one, as the owner's pages have always shown it.
  const auto current = [](const Email& e) { return e.ended.empty(); };
  // Flags are looked for on ended addresses too, and nothing is written back. With unflagged
  // addresses 4 (ended), 7 and 9, the rows come in reference order and 7 becomes the main one;
  // when all have ended, none does.
  if (std::none_of(result.begin(), result.end(), [&](const Email& e) { return e.main; })) {
    const auto oldest = std::find_if(result.begin(), result.end(), current);
    if (oldest != result.end()) oldest->main = true;
  }
  return result;
}

namespace {

// Makes `email` the owner's one main address: every other address of the owner loses the flag.
void makeMain(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
              std::int32_t email) {
  // One statement both sets and clears the flag, so there is no moment between two updates with no
  // main address or two. The CASE comes before the WHERE in the text, hence `email` is bound
  // before `owner`.
  records::execute(connection,
                   "UPDATE email SET main_email = CASE WHEN email_ref = ? THEN 'Y' ELSE 'N' END "
                   "WHERE " +
                       ownedEmails(kind, ""),
                   {email, owner});
}

}  // namespace

void addEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
              const std::string& address, std::int32_t type, bool main) {
  // The owner's key column comes from the kind and becomes part of the SQL text, since a column
  // name cannot be bound. A type of 0 or less is stored as NULL, which means no type.
  records::execute(connection,
                   "INSERT INTO email (" + std::string(kind.ownerKey) +
                       ", email_address, type, main_email) VALUES (?, ?, ?, ?)",
                   {owner, address, type > 0 ? Variant(type) : Variant::null(), main ? "Y" : "N"});
  if (!main) return;
  // The insert hands back no reference, so the new row is taken to be the owner's highest
  // email_ref.
  const records::Rows added = records::query(
      connection,
      "SELECT MAX(email_ref) AS ref FROM email WHERE " + std::string(kind.ownerKey) + " = ?",
      {owner});
  makeMain(connection, kind, owner, whole(added, 0, "ref"));
}

void updateEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                 std::int32_t email, const std::string& address, std::int32_t type, bool main) {
  // The owner is part of the condition, so a reference belonging to another owner changes no row
  // here. Values are bound in the order of the placeholders: the three new values, then the
  // address's reference, then the owner.
  records::execute(
      connection,
      "UPDATE email SET email_address = ?, type = ?, main_email = ? WHERE email_ref = "
      "? AND " +
          ownedEmails(kind, ""),
      {address, type > 0 ? Variant(type) : Variant::null(), main ? "Y" : "N", email, owner});
  // Taking the flag away gives it to no other address; emails then picks the oldest current one if
  // no flag is left.
  if (main) makeMain(connection, kind, owner, email);
}

void endEmail(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
              std::int32_t email) {
  // The end is the present moment, and emails counts valid_to <= now as ended, so the next read
  // shows the address as ended. Clearing the flag in the same statement lets that read choose
  // another main address.
  records::execute(connection,
                   "UPDATE email SET valid_to = " + records::Dialect(connection).now() +
                       ", main_email = 'N' WHERE email_ref = ? AND " + ownedEmails(kind, ""),
                   {email, owner});
}

}  // namespace orvane::web::queries
