#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One person as the matcher sees them: the stored texts, kept for the reasons a membership officer
// reads, and their comparable forms, worked out once per person rather than once per pair.
namespace orvane::likely {

// The stored values of one person (or of a prospective one), as the database holds them.
struct PersonRecord {
  std::int32_t individualRef = 0;
  std::string surname;
  std::string forenames;
  // Used in place of the forenames when those are empty.
  std::string initials;
  // Days since 30 December 1899; none when the record has no date of birth.
  std::optional<long> dateOfBirth;
  std::string postcode;
  std::string address1;
  std::vector<std::string> emails;
};

// A person's record with the forms the comparisons and blocking keys use.
struct Profile {
  PersonRecord record;
  std::string surname;                 // folded
  std::vector<std::string> forenames;  // folded words
  bool initialsOnly = false;           // every forename word is one letter
  std::string initials;                // the first letter of each forename word
  std::string postcode;                // normal form
  std::string district;
  std::string address1;             // folded
  std::vector<std::string> emails;  // folded case, no surrounding spaces
  int birthYear = 0;                // 0 without a date of birth
};

// An e-mail address as the matcher compares it: surrounding blanks dropped, letter case folded.
std::string foldEmail(const std::string& email);

// The profile of a record.
Profile profileOf(PersonRecord record);

}  // namespace orvane::likely
