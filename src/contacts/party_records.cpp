#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "contacts/address_records.hpp"
#include "contacts/owner_kind.hpp"
#include "contacts/record_sql.hpp"
#include "core/ascii_case.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "db/transaction.hpp"
#include "orvane/address.hpp"
#include "text/letter_case.hpp"

namespace orvane::contacts {
namespace {

// Titles that tell a person's gender, each ended by "|". A title is looked up as a piece of
// these texts, the female list last, as the sites' stored genders were derived.
constexpr std::string_view kMaleTitles = "MR|SIR|LORD|MASTER|MR.|";
constexpr std::string_view kFemaleTitles = "MRS|MISS|MADAM|LADY|MS|MISS.|MRS.|MS.|";

// 'Y' for exactly "Y", otherwise `otherwise`.
std::string flagOr(const std::string& value, std::string_view otherwise) {
  return value == "Y" ? "'Y'" : std::string(otherwise);
}

bool isYes(const std::string& value) { return text::asciiUpper(value) == "Y"; }

// The key of the row an insert wrote; 0 when the database refused the row (or gave no key), its
// reason then where the page reads it while the thread's debug switch is on: a page that gets 0
// must be able to tell a full disk from a refused value.
std::int32_t insertedKey(address& self, const std::string& statement) {
  try {
    const Variant identity = db::insertIdentity(statement);
    return identity.getIf<bool>() != nullptr ? 0 : static_cast<std::int32_t>(identity.toLong());
  } catch (const Error& refused) {
    reportRefusal(self, refused, {});
    return 0;
  }
}

// Inserts an owner row and, when the database took it, its membership account, in one
// transaction: a person or organisation never stays without its account because the account's
// insert failed, nor is left half-made for a second submission to duplicate. The statement run
// last goes into LastSql.
std::int32_t insertWithMember(address& self, const std::string& ownerInsert,
                              const std::function<std::string(std::int32_t)>& memberInsert) {
  db::Transaction work;
  self.LastSql = ownerInsert;
  const std::int32_t key = insertedKey(self, ownerInsert);
  if (key == 0) return 0;
  self.LastSql = memberInsert(key);
  general::ExecuteSql(self.LastSql, "");
  work.commit();
  return key;
}

// "SELECT count(*) AS cnt FROM contact WHERE <current> AND" + join + flag + " = 'Y' AND " +
// owner: how many current contacts hold the flag for the owner.
std::string currentFlagCount(const db::Dialect& dialect, std::string_view join,
                             std::string_view flag, const OwnerKind& owner, std::int32_t ref) {
  const std::string now = dialect.now("getDate()");
  return "SELECT count(*) AS cnt FROM contact WHERE (valid_from IS null OR valid_from < " + now +
         ") AND (valid_to IS null OR valid_to >= " + now + ") AND" + std::string(join) +
         std::string(flag) + " = 'Y' AND " + std::string(owner.ownerColumn) + " = " + decimal(ref);
}

}  // namespace
}  // namespace orvane::contacts

namespace orvane {

std::int32_t address::addIndividualWork(std::string& Title, std::string& Forenames,
                                        std::string& Surname, std::string& Gender,
                                        std::string& DateOfBirth, std::string& Honours,
                                        std::int32_t& Status, std::string& Comments,
                                        std::string& PreviousSurname, std::string& Overseas,
                                        std::string& ExlcudeDirectMailing,
                                        std::int32_t& IndividualType, std::string& NINumber,
                                        std::string& /*ConectionString*/, std::string& Salutation) {
  using namespace contacts;
  // A birth date that is no date fails here, before anything is read or written.
  const std::string birthDate =
      DateOfBirth.empty() ? std::string(kNull) : db::currentDialect().dateLiteral(DateOfBirth);

  if (Gender.empty() && !Title.empty()) {
    const std::string title = text::upper(Title) + "|";
    if (kMaleTitles.find(title) != std::string_view::npos) Gender = "M";
    if (kFemaleTitles.find(title) != std::string_view::npos) Gender = "F";
  }
  std::string initials = Forenames.empty() ? std::string() : GetInitials(Forenames).toString();
  std::string knownAs;
  std::string label;
  if (!(Title + Honours + Surname + initials).empty()) {
    std::string noConnection;
    // The known-as name cuts the forenames it is given to their first word; the person's
    // forenames are stored whole, so it gets a copy.
    std::string forenames = Forenames;
    knownAs = GetKnownAsName(Title, Surname, forenames, Honours, initials, noConnection).toString();
    label = GetLabelName(Title, Surname, Forenames, Honours, initials, noConnection).toString();
  }

  const std::string person = insertInto(
      "individual",
      {{"individual_status", positiveOrNull(Status, kNull)},
       {"title", literalOrNull(Title)},
       {"forenames", literalOrNull(Forenames)},
       {"initials", literalOrNull(initials)},
       {"surname", literalOrNull(Surname)},
       {"honours", literalOrNull(Honours)},
       {"known_as", literalOrNull(knownAs)},
       {"salutation", literalOrNull(Salutation)},
       {"label_name", literalOrNull(label)},
       {"date_of_birth", birthDate},
       {"gender", literalOrNull(Gender)},
       {"comments", literalOrNull(Comments)},
       {"previous_surname", literalOrNull(PreviousSurname)},
       {"overseas", literalOrNull(Overseas)},
       {"exclude_direct_m", literalOrNull(ExlcudeDirectMailing)},
       {"type", positiveOrNull(IndividualType, kNull)},
       // The type decides: a typed person has an NI number, empty when none was given.
       {"ni_number", IndividualType >= 1 ? general::SqlLiteral(NINumber) : std::string(kNull)}});
  // The sites' traces show this statement with no blank after its comma.
  return insertWithMember(*this, person, [&](std::int32_t key) {
    return "INSERT INTO member (individual_ref, account_name) VALUES (" + decimal(key) + "," +
           literalOrNull(label, "null") + ")";
  });
}

std::int32_t address::addOrganisationWork(std::string& CompanyName, std::string& TradingName,
                                          std::string& labelname, std::int32_t& OrganisationType,
                                          std::int32_t& OrganisationStatus, std::string& Comments,
                                          std::string& Overseas, std::string& HeadOffice,
                                          std::string& ExcludeDirectM,
                                          std::string& /*connectionString*/) {
  using namespace contacts;
  const std::string& tradingAs = TradingName.empty() ? CompanyName : TradingName;
  const std::string& label = labelname.empty() ? CompanyName : labelname;
  const std::string organisation =
      insertInto("organisation", {{"type", positiveOrNull(OrganisationType, kNull)},
                                  {"company_name", literalOrNull(CompanyName)},
                                  {"trading_as", literalOrNull(tradingAs)},
                                  {"label_name", literalOrNull(label)},
                                  {"overseas", flagOr(Overseas, kNull)},
                                  {"head_office", flagOr(HeadOffice, kNull)},
                                  {"comments", literalOrNull(Comments)},
                                  {"status", positiveOrNull(OrganisationStatus, kNull)},
                                  {"exclude_direct_m", flagOr(ExcludeDirectM, kNull)}});
  return insertWithMember(*this, organisation, [&](std::int32_t key) {
    return insertInto("member", {{"organisation_ref", decimal(key)},
                                 {"account_name", literalOrNull(label, "null")}});
  });
}

std::int32_t address::addContactWork(std::int32_t& organisationRef, std::int32_t& individualRef,
                                     std::string& DisplayName, std::string& JobTitle,
                                     std::int32_t& ContactStatus, std::int32_t& ContactType,
                                     std::string& ValidFrom, std::string& ValidTo,
                                     std::string& MainContact, std::string& MainOrganisation,
                                     std::string& ExcludeDirectM, std::int16_t& Rank,
                                     std::string& /*connectionString*/) {
  using namespace contacts;
  const db::Dialect& dialect = db::currentDialect();
  // Dates that are no dates fail here, before any flag is touched.
  const std::string validFrom = dateOrNull(dialect, ValidFrom, "GetDate()");
  const std::string validTo = dateOrNull(dialect, ValidTo, "GetDate()");

  // An organisation has one current main contact and a person one current main organisation:
  // the counts, the resets and the insert are one piece of work that holds both rows, so that
  // a failed insert leaves the old flags and two contacts made at once do not both become
  // main.
  db::Transaction work;
  lockOwner(work, kOrganisation, organisationRef);
  lockOwner(work, kIndividual, individualRef);
  // The sites' traces show the main-contact count with two blanks before its flag.
  if (countOf(currentFlagCount(dialect, "  ", "main_contact", kOrganisation, organisationRef)) ==
          0 &&
      !isYes(MainContact)) {
    MainContact = "Y";
  }
  if (countOf(currentFlagCount(dialect, " ", "main_organisation", kIndividual, individualRef)) ==
          0 &&
      !isYes(MainOrganisation)) {
    MainOrganisation = "Y";
  }
  // Ended contacts lose their flags too, so an old flag never comes back with a changed date.
  if (isYes(MainOrganisation)) {
    general::ExecuteSql(
        "UPDATE contact SET main_organisation = null WHERE main_organisation = 'Y' AND "
        "individual_ref = " +
            decimal(individualRef),
        "");
  }
  if (isYes(MainContact)) {
    general::ExecuteSql(
        "UPDATE contact SET main_contact = null WHERE main_contact= 'Y' AND organisation_ref "
        "= " +
            decimal(organisationRef),
        "");
  }
  if (DisplayName.empty()) {
    DisplayName = general::LookupText(
        "SELECT label_name FROM individual WHERE individual_ref = " + decimal(individualRef), "");
  }

  const std::string contact = insertInto(
      "contact", {{"organisation_ref", positiveOrNull(organisationRef, kNull)},
                  {"individual_ref", positiveOrNull(individualRef, kNull)},
                  {"job_title", literalOrNull(JobTitle)},
                  {"display_name", literalOrNull(DisplayName)},
                  {"contact_status", positiveOrNull(ContactStatus, kNull)},
                  {"type", positiveOrNull(ContactType, kNull)},
                  {"valid_from", validFrom},
                  {"valid_to", validTo},
                  {"main_contact", isYes(MainContact) ? "'Y'" : std::string(kNull)},
                  {"main_organisation", isYes(MainOrganisation) ? "'Y'" : std::string(kNull)},
                  {"exclude_direct_m", flagOr(ExcludeDirectM, "'N'")},
                  {"rank", decimal(Rank)}});
  const std::int32_t key = insertedKey(*this, contact);
  if (key != 0) work.commit();
  LastSql = contact;
  return key;
}

}  // namespace orvane
