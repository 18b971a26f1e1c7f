#include "likely_duplicates/candidate_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "db/pool.hpp"
#include "db/sql_text.hpp"
#include "likely_duplicates/folding.hpp"
#include "likely_duplicates/people_reader.hpp"

namespace orvane::likely {

namespace {

// A LIKE pattern that every stored postcode whose normal form starts with `district` matches:
// the district's letters and digits in order, anything before, between and after them, since the
// normal form drops spaces and punctuation wherever they stand. Compared with the upper-case text,
// as the normal form is.
std::string districtPattern(std::string_view district) {
  std::string pattern = "%";
  for (const char c : district) {
    pattern += c;
    pattern += '%';
  }
  return pattern;
}

// A LIKE pattern (escape character '!') that every stored address whose folded form is `folded`
// matches, compared with the lower-case text: blanks may surround it, and a character beyond ASCII
// may be written in another case than the server lowers it to, so each run of them matches
// anything.
std::string emailPattern(std::string_view folded) {
  std::string pattern = "%";
  bool open = true;  // the pattern ends in a wildcard
  for (const char c : folded) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (!open) pattern += '%';
      open = true;
      continue;
    }
    // '[' opens a set in SQL Server's patterns.
    if (c == '%' || c == '_' || c == '!' || c == '[') pattern += '!';
    pattern += c;
    open = false;
  }
  if (!open) pattern += '%';
  return pattern;
}

// The text of a day for the dialect's date literal, in the regional form that callers' dates take.
std::string dayText(long day) { return formatDate(Date{static_cast<double>(day)}); }

}  // namespace

std::vector<PersonRecord> readCandidates(const std::string& connectionString,
                                         const Profile& prospect) {
  db::PooledConnection connection = db::borrow(connectionString);
  std::vector<std::int32_t> keys;
  const auto take = [&](const std::string& sql, auto&& shares) {
    const std::unique_ptr<db::Rows> rows = connection->query(sql);
    for (; !rows->eof(); rows->next()) {
      const Variant owner = rows->field(0);
      if (!owner.isNull() && shares(rows->field(1))) keys.push_back(owner.toLong());
    }
  };
  const auto text = [](const Variant& value) {
    return value.isNull() || value.isEmpty() ? std::string() : value.toString();
  };

  // The postcode key and the sound-alike key with the district both need the same district.
  if (!prospect.district.empty()) {
    take(
        "SELECT il.individual_ref, l.postcode FROM individual_loc il INNER JOIN location l ON "
        "l.location_ref = il.location_ref WHERE UPPER(l.postcode) LIKE " +
            general::SqlLiteral(districtPattern(prospect.district)),
        [&](const Variant& postcode) {
          return postcodeDistrict(normalPostcode(text(postcode))) == prospect.district;
        });
  }
  for (const std::string& email : prospect.emails) {
    take(
        "SELECT e.individual_ref, e.email_address FROM email e WHERE LOWER(e.email_address) "
        "LIKE " +
            general::SqlLiteral(emailPattern(email)) + " ESCAPE '!'",
        [&](const Variant& stored) { return foldEmail(text(stored)) == email; });
  }
  if (const std::optional<long> day = prospect.record.dateOfBirth) {
    const db::Dialect& dialect = connection->dialect();
    std::string sql =
        "SELECT individual_ref, date_of_birth FROM individual WHERE (date_of_birth >= " +
        dialect.dateLiteral(dayText(*day)) + " AND date_of_birth < " +
        dialect.dateLiteral(dayText(*day + 1)) + ")";
    // The embedded database keeps a date as the text that wrote it, and other programs may have
    // written other forms than the library's "yyyy-mm-dd hh:mm:ss", which compare as text: those
    // are read and judged here.
    if (dialect.name() == "sqlite") sql += " OR NOT (date_of_birth LIKE '____-__-__ __:__:__%')";
    take(sql, [&](const Variant& stored) { return storedDay(stored) == day; });
  }

  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return readPeopleOf(*connection, keys);
}

}  // namespace orvane::likely
