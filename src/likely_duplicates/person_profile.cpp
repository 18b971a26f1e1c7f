#include "likely_duplicates/person_profile.hpp"

#include <algorithm>
#include <utility>

#include "core/ascii_case.hpp"
#include "likely_duplicates/folding.hpp"
#include "orvane/variant.hpp"
#include "text/letter_case.hpp"

namespace orvane::likely {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string foldEmail(const std::string& email) {
  const std::string plain = trimmed(email);
  // Addresses are nearly always ASCII, which needs no Unicode folding.
  return std::all_of(plain.begin(), plain.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; })
             ? text::asciiLower(plain)
             : text::foldCase(plain);
}

Profile profileOf(PersonRecord record) {
  Profile p;
  p.surname = foldName(record.surname);
  p.forenames = nameWords(record.forenames.empty() ? record.initials : record.forenames);
  p.initialsOnly =
      !p.forenames.empty() && std::all_of(p.forenames.begin(), p.forenames.end(),
                                          [](const std::string& w) { return w.size() == 1; });
  for (const std::string& word : p.forenames) p.initials += word.front();
  p.postcode = normalPostcode(record.postcode);
  p.district = postcodeDistrict(p.postcode);
  p.address1 = foldName(record.address1);
  for (const std::string& email : record.emails) {
    std::string folded = foldEmail(email);
    if (!folded.empty() && std::find(p.emails.begin(), p.emails.end(), folded) == p.emails.end()) {
      p.emails.push_back(std::move(folded));
    }
  }
  if (record.dateOfBirth) {
    p.birthYear = splitDate(Date{static_cast<double>(*record.dateOfBirth)}).year;
  }
  p.record = std::move(record);
  return p;
}

}  // namespace orvane::likely
