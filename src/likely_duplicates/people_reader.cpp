#include "likely_duplicates/people_reader.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/pool.hpp"
#include "orvane/error.hpp"

namespace orvane::likely {

namespace {

std::string textOf(const Variant& value) {
  return value.isNull() || value.isEmpty() ? std::string() : value.toString();
}

bool digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The person of that key among first..last, which are in the order of their keys; nullptr for
// none.
PersonRecord* find(std::vector<PersonRecord>::iterator first,
                   std::vector<PersonRecord>::iterator last, std::int32_t key) {
  const auto found = std::lower_bound(
      first, last, key,
      [](const PersonRecord& person, std::int32_t k) { return person.individualRef < k; });
  return found != last && found->individualRef == key ? &*found : nullptr;
}

}  // namespace

std::optional<long> dayOf(const Variant& value) {
  if (value.isNull() || value.isEmpty()) return std::nullopt;
  if (const Date* date = value.getIf<Date>()) return static_cast<long>(std::floor(date->serial));
  const std::string text = value.toString();
  if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-' && digits(text.substr(0, 4)) &&
      digits(text.substr(5, 2)) && digits(text.substr(8, 2))) {
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) {
      throw Error(err::TypeMismatch, "Type mismatch");
    }
    return static_cast<long>(makeDate(std::stoi(text.substr(0, 4)), month, day).serial);
  }
  return static_cast<long>(std::floor(parseDate(text).serial));
}

namespace {

// The people of the database, or those whose key is in the list `keys` ("3, 17, 40") when it is
// not empty, appended to people in the order of their keys.
void readInto(db::Connection& connection, const std::string& keys,
              std::vector<PersonRecord>& people) {
  const auto only = [&](std::string_view column, std::string_view joiner) {
    return keys.empty() ? std::string()
                        : std::string(joiner) + std::string(column) + " IN (" + keys + ")";
  };
  const std::size_t from = people.size();
  {
    const std::unique_ptr<db::Rows> rows = connection.query(
        "SELECT individual_ref, surname, forenames, initials, date_of_birth FROM individual" +
        only("individual_ref", " WHERE ") + " ORDER BY individual_ref");
    for (; !rows->eof(); rows->next()) {
      PersonRecord person;
      person.individualRef = rows->field(0).toLong();
      person.surname = textOf(rows->field(1));
      person.forenames = textOf(rows->field(2));
      person.initials = textOf(rows->field(3));
      person.dateOfBirth = storedDay(rows->field(4));
      people.push_back(std::move(person));
    }
  }
  const auto read = people.begin() + static_cast<std::ptrdiff_t>(from);
  {
    const std::string now = connection.dialect().now();
    const std::unique_ptr<db::Rows> rows = connection.query(
        "SELECT il.individual_ref, l.postcode, l.address1, il.main_location FROM individual_loc "
        "il INNER JOIN location l ON l.location_ref = il.location_ref WHERE (il.valid_from IS "
        "NULL OR il.valid_from <= " +
        now + ") AND (il.valid_to IS NULL OR il.valid_to > " + now + ")" +
        only("il.individual_ref", " AND ") + " ORDER BY il.individual_ref, il.ind_loc_ref");
    std::vector<bool> hasMain(people.size() - from);
    for (; !rows->eof(); rows->next()) {
      const Variant owner = rows->field(0);
      if (owner.isNull()) continue;
      PersonRecord* found = find(read, people.end(), owner.toLong());
      if (found == nullptr) continue;
      PersonRecord& person = *found;
      const bool main = textOf(rows->field(3)) == "Y";
      const auto position = static_cast<std::size_t>(found - &*read);
      const bool first = person.postcode.empty() && person.address1.empty();
      if (hasMain[position] || (!main && !first)) continue;
      person.postcode = textOf(rows->field(1));
      person.address1 = textOf(rows->field(2));
      hasMain[position] = main;
    }
  }
  {
    const std::unique_ptr<db::Rows> rows = connection.query(
        "SELECT e.individual_ref, e.email_address FROM email e LEFT JOIN lookup t ON "
        "t.lookup_ref = e.type WHERE e.individual_ref IS NOT NULL AND (t.lookup_code IS NULL OR "
        "t.lookup_code NOT LIKE 'WWW%')" +
        only("e.individual_ref", " AND ") + " ORDER BY e.individual_ref, e.email_ref");
    for (; !rows->eof(); rows->next()) {
      PersonRecord* found = find(read, people.end(), rows->field(0).toLong());
      if (found == nullptr) continue;
      std::string email = textOf(rows->field(1));
      if (!email.empty()) found->emails.push_back(std::move(email));
    }
  }
}

// Keys go to the server this many at a time, a list every server takes in one statement.
constexpr std::size_t kKeysPerStatement = 500;

}  // namespace

std::optional<long> storedDay(const Variant& value) {
  // A stored date that reads as no date is as good as none for matching.
  try {
    return dayOf(value);
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::vector<PersonRecord> readPeople(const std::string& connectionString) {
  db::PooledConnection connection = db::borrow(connectionString);
  std::vector<PersonRecord> people;
  readInto(*connection, {}, people);
  return people;
}

std::vector<PersonRecord> readPeopleOf(db::Connection& connection,
                                       const std::vector<std::int32_t>& keys) {
  std::vector<PersonRecord> people;
  for (std::size_t from = 0; from < keys.size(); from += kKeysPerStatement) {
    std::string list;
    for (std::size_t i = from; i < std::min(keys.size(), from + kKeysPerStatement); ++i) {
      list += (list.empty() ? "" : ", ") + std::to_string(keys[i]);
    }
    readInto(connection, list, people);
  }
  return people;
}

}  // namespace orvane::likely
