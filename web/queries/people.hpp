#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the people's pages read of people: the list, a person's record, roles and CPD programmes.
namespace orvane::web::queries {

// One person of the list, with the town and postcode of the main address.
struct PersonListRow {
  std::int32_t ref = 0, member = 0;
  std::string name, forenames, town, postcode;
};

// One page of the people a search finds, and how many it finds in all.
struct PeoplePage {
  std::vector<PersonListRow> rows;
  int total = 0;
};

// The people a search finds (every person for empty text), by surname and forenames, `count` of
// them after the first `skip`: those whose names hold every word of the text in any order
// (surname, forenames, label name, known as), whose main postcode holds it (blanks and letter
// case aside), whose e-mail address holds it, or whose member number it is.
PeoplePage findPeople(const std::string& connection, const std::string& search, int skip,
                      int count);

// The fields of the personal details form, the date of birth as dd-mm-yyyy (empty for none).
struct PersonDetails {
  std::string title, forenames, surname, dateOfBirth, gender, niNumber, salutation, honours;
};

// A person's record as the person's page shows it.
struct PersonRecord {
  PersonDetails details;
  std::string knownAs, labelName, comments, status, typeName;
  std::int32_t member = 0;
};

// Nothing when there is no such person.
std::optional<PersonRecord> personRecord(const std::string& connection, std::int32_t key);

// Writes the fields of `changed` that differ from `stored`, with the initials and label name
// given (empty: left as they are); a date of birth must be a real dd-mm-yyyy date. Gives the
// number of fields written.
int updatePersonDetails(const std::string& connection, std::int32_t person,
                        const PersonDetails& stored, const PersonDetails& changed,
                        const std::string& initials, const std::string& labelName);

// An organisation a person is a contact of.
struct PersonRole {
  std::int32_t contact = 0, organisation = 0;
  std::string company, jobTitle;
  bool mainOrganisation = false;
};

std::vector<PersonRole> personRoles(const std::string& connection, std::int32_t person);

// One of a person's CPD programmes; dates as "dd Mon yyyy" or empty.
struct Programme {
  std::int32_t ref = 0;
  std::string name, startDate, endDate;
};

std::vector<Programme> programmes(const std::string& connection, std::int32_t person);

// Whether the CPD programme is one of the person's.
bool hasProgramme(const std::string& connection, std::int32_t person, std::int32_t programme);

// Whether there is a person of that key.
bool personExists(const std::string& connection, std::int32_t person);

}  // namespace orvane::web::queries
