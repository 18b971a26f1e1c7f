#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The site's own tables and the address file: settings, mail-merge groups and recipients, the
// addresses of a postcode.
namespace orvane::web::queries {

// Every stored site setting by name (web_config).
std::map<std::string, std::string> storedSettings(const std::string& connection);

// Stores a setting: a new row for a name not stored yet, else the row's new value.
void storeSetting(const std::string& connection, const std::string& name, const std::string& value,
                  bool stored);

// A mail-merge group and what it is for ("Membership office"); empty when the group has no name.
struct MergeGroup {
  std::int32_t ref = 0;
  std::string description;
};

// The mail-merge groups that permissions name, in order.
std::vector<MergeGroup> mergeGroups(const std::string& connection);

// An e-mail address a merge may go to, with whose it is.
struct Recipient {
  std::int32_t ref = 0;
  std::string address, person, company;
};

// Up to `count` e-mail addresses that are no web addresses, by the owner's surname or name; a
// contact's with the contact's person and organisation.
std::vector<Recipient> recipients(const std::string& connection, std::size_t count);

// One address of the address file.
struct PostalAddress {
  std::string number, name, address1, address2, address3, town, county, postcode;
};

// The addresses whose postcode key (capitals, no spaces) is the one given.
std::vector<PostalAddress> postcodeAddresses(const std::string& connection,
                                             const std::string& postcodeKey);

// One report of the report table.
struct ReportRow {
  std::int32_t ref = 0, status = 0;
  std::string name;
};

// Every report, by name.
std::vector<ReportRow> reportList(const std::string& connection);

// One pass name of a report's parameter definitions.
struct ReportPassName {
  std::int32_t report = 0;
  std::string passName;
};

// The pass names of every report's parameter definitions.
std::vector<ReportPassName> reportPassNames(const std::string& connection);

}  // namespace orvane::web::queries
