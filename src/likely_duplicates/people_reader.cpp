#include "likely_duplicates/people_reader.hpp"

#include <cmath>
#include <memory>
#include <unordered_map>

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
  std::unordered_map<std::int32_t, std::size_t> place;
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
      place.emplace(person.individualRef, people.size());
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
    std::unordered_map<std::int32_t, bool> hasMain;
    for (; !rows->eof(); rows->next()) {
      const Variant owner = rows->field(0);
      if (owner.isNull()) continue;
      const auto found = place.find(owner.toLong());
      if (found == place.end()) continue;
      PersonRecord& person = people[found->second];
      const bool main = textOf(rows->field(3)) == "Y";
      bool& personHasMain = hasMain[person.individualRef];
      const bool first = person.postcode.empty() && person.address1.empty();
      if (personHasMain || (!main && !first)) continue;
      person.postcode = textOf(rows->field(1));
      person.address1 = textOf(rows->field(2));
      personHasMain = main;
    }
  }
  {
    const std::unique_ptr<db::Rows> rows = connection->query(
        "SELECT e.individual_ref, e.email_address FROM email e LEFT JOIN lookup t ON "
        "t.lookup_ref = e.type WHERE e.individual_ref IS NOT NULL AND (t.lookup_code IS NULL OR "
        "t.lookup_code NOT LIKE 'WWW%') ORDER BY e.individual_ref, e.email_ref");
    for (; !rows->eof(); rows->next()) {
      const auto found = place.find(rows->field(0).toLong());
      if (found == place.end()) continue;
      std::string email = textOf(rows->field(1));
      if (!email.empty()) people[found->second].emails.push_back(std::move(email));
    }
  }
  return people;
}

}  // namespace orvane::likely
