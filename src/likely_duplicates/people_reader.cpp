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

// The person of that key in people, which are in the order of their keys; nullptr for none.
PersonRecord* find(std::vector<PersonRecord>& people, std::int32_t key) {
  const auto found = std::lower_bound(
      people.begin(), people.end(), key,
      [](const PersonRecord& person, std::int32_t k) { return person.individualRef < k; });
  return found != people.end() && found->individualRef == key ? &*found : nullptr;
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

std::vector<PersonRecord> readPeople(const std::string& connectionString) {
  db::PooledConnection connection = db::borrow(connectionString);
  std::vector<PersonRecord> people;
  {
    const std::unique_ptr<db::Rows> rows = connection->query(
        "SELECT individual_ref, surname, forenames, initials, date_of_birth FROM individual "
        "ORDER BY individual_ref");
    for (; !rows->eof(); rows->next()) {
      PersonRecord person;
      person.individualRef = rows->field(0).toLong();
      person.surname = textOf(rows->field(1));
      person.forenames = textOf(rows->field(2));
      person.initials = textOf(rows->field(3));
      // A stored date that reads as no date is as good as none for matching.
      try {
        person.dateOfBirth = dayOf(rows->field(4));
      } catch (const Error&) {
        person.dateOfBirth.reset();
      }
      people.push_back(std::move(person));
    }
  }
  {
    const std::string now = connection->dialect().now();
    const std::unique_ptr<db::Rows> rows = connection->query(
        "SELECT il.individual_ref, l.postcode, l.address1, il.main_location FROM individual_loc "
        "il INNER JOIN location l ON l.location_ref = il.location_ref WHERE (il.valid_from IS "
        "NULL OR il.valid_from <= " +
        now + ") AND (il.valid_to IS NULL OR il.valid_to > " + now +
        ") ORDER BY il.individual_ref, il.ind_loc_ref");
    std::vector<bool> hasMain(people.size());
    for (; !rows->eof(); rows->next()) {
      const Variant owner = rows->field(0);
      if (owner.isNull()) continue;
      PersonRecord* found = find(people, owner.toLong());
      if (found == nullptr) continue;
      PersonRecord& person = *found;
      const bool main = textOf(rows->field(3)) == "Y";
      const auto position = static_cast<std::size_t>(found - people.data());
      const bool first = person.postcode.empty() && person.address1.empty();
      if (hasMain[position] || (!main && !first)) continue;
      person.postcode = textOf(rows->field(1));
      person.address1 = textOf(rows->field(2));
      hasMain[position] = main;
    }
  }
  {
    const std::unique_ptr<db::Rows> rows = connection->query(
        "SELECT e.individual_ref, e.email_address FROM email e LEFT JOIN lookup t ON "
        "t.lookup_ref = e.type WHERE e.individual_ref IS NOT NULL AND (t.lookup_code IS NULL OR "
        "t.lookup_code NOT LIKE 'WWW%') ORDER BY e.individual_ref, e.email_ref");
    for (; !rows->eof(); rows->next()) {
      PersonRecord* found = find(people, rows->field(0).toLong());
      if (found == nullptr) continue;
      std::string email = textOf(rows->field(1));
      if (!email.empty()) found->emails.push_back(std::move(email));
    }
  }
  return people;
}

}  // namespace orvane::likely
