#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the organisations' and contacts' pages read of them.
namespace orvane::web::queries {

// One organisation of the list.
struct OrganisationListRow {
  std::int32_t ref = 0, member = 0;
  std::string name, tradingAs, typeName;
};

// One page of the organisations a search finds, and how many it finds in all.
struct OrganisationsPage {
  std::vector<OrganisationListRow> rows;
  int total = 0;
};

// The organisations a search finds (every one for empty text), by name, `count` of them after
// the first `skip`: those whose name or trading name holds every word of the text, whose main
// postcode holds it (blanks and letter case aside), or whose member number it is.
OrganisationsPage findOrganisations(const std::string& connection, const std::string& search,
                                    int skip, int count);

// An organisation's record as its page shows it.
struct OrganisationRecord {
  std::string name, tradingAs, labelName, typeName, status, headOffice, overseas, comments;
  std::int32_t type = 0, statusRef = 0, member = 0;
};

// Nothing when there is no such organisation.
std::optional<OrganisationRecord> organisationRecord(const std::string& connection,
                                                     std::int32_t key);

// One contact of an organisation.
struct OrganisationContact {
  std::int32_t ref = 0, person = 0;
  std::string name, jobTitle;
  bool mainContact = false, ended = false;
};

// The organisation's contacts, current ones first.
std::vector<OrganisationContact> organisationContacts(const std::string& connection,
                                                      std::int32_t organisation);

// Writes the organisation's name, type and status where they differ from `stored`; gives the
// number of fields written.
int updateOrganisation(const std::string& connection, std::int32_t organisation,
                       const OrganisationRecord& stored, const std::string& name, std::int32_t type,
                       std::int32_t status);

// A person as the choice of a new contact offers them: the name and the member number.
struct PersonChoice {
  std::int32_t ref = 0, member = 0;
  std::string name;
};

// The first `limit` people a search finds (as the people's list finds them), by surname and
// forenames, for the list a contact's person is chosen from; none for empty text, so that a page
// never carries the whole membership.
std::vector<PersonChoice> personChoices(const std::string& connection, const std::string& search,
                                        int limit);

// The person of that reference as a choice offers them; nothing when there is none.
std::optional<PersonChoice> personChoice(const std::string& connection, std::int32_t person);

// The person of a member number; nothing when no person holds it.
std::optional<std::int32_t> personOfMember(const std::string& connection, std::int32_t member);

// Whether the person is a current contact (not ended) of the organisation.
bool isCurrentContact(const std::string& connection, std::int32_t organisation,
                      std::int32_t person);

// Ends a contact now; gives false when it had ended already.
bool endContact(const std::string& connection, std::int32_t contact);

// A contact's record as its page shows it; dates as "dd Mon yyyy" or empty.
struct ContactRecord {
  std::string name, jobTitle, personName, company, typeName, status, validFrom, validTo;
  std::int32_t person = 0, organisation = 0;
  bool mainContact = false, mainOrganisation = false, ended = false;
};

// Nothing when there is no such contact.
std::optional<ContactRecord> contactRecord(const std::string& connection, std::int32_t key);

}  // namespace orvane::web::queries
