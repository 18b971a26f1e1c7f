#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "contacts/owner_kind.hpp"
#include "contacts/record_sql.hpp"
#include "core/ascii_case.hpp"
#include "db/gateway.hpp"
#include "db/transaction.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"

namespace orvane::contacts {
namespace {

// What the update takes for "leave this column as it is".
constexpr std::int32_t kKeepNumber = -1;
constexpr std::string_view kKeepText = "Blank";

// The owner whose numbers of one family lose their main flag when another becomes main.
struct TelephoneOwner {
  const OwnerKind* kind = nullptr;  // nullptr: the number has no owner
  std::int32_t ref = 0;
};

// A number belongs to the person when one is named, else to the organisation. A contact's own
// number (neither named) belongs to the contact, whose other numbers must lose the flag too.
TelephoneOwner ownerOf(std::int32_t individualRef, std::int32_t organisationRef,
                       std::int32_t contactRef) {
  if (individualRef >= 1) return {&kIndividual, individualRef};
  if (organisationRef >= 1) return {&kOrganisation, organisationRef};
  if (contactRef >= 1) return {&kContact, contactRef};
  return {};
}

// Takes the main flag from the owner's numbers of the telephone family (types whose lookup code
// does not start with "FAX") or of the fax family.
std::string mainNumberReset(bool fax, const TelephoneOwner& owner) {
  return std::string(
             "UPDATE telephone SET main_number = 'N' WHERE type IN (SELECT lookup_ref FROM lookup "
             "INNER JOIN lookup_type ON lookup_type.lookup_type_ref = lookup.lookup_type_ref "
             "WHERE ") +
         (fax ? "" : "NOT ") +
         "lookup_code like 'FAX%' AND lookup_type.lookup_type_code = 'TELT') AND " +
         std::string(owner.kind->ownerColumn) + "=" + decimal(owner.ref);
}

// Resets the owner's main flags of the family, then writes the number that becomes main, in one
// transaction that holds the owner's row: the owner never ends with two main numbers of a family
// (two requests at once wait for each other), nor with none because the write failed after the
// reset. `write` tells whether the number was written; the work commits only then.
template <class Write>
void resetThenWrite(bool fax, const TelephoneOwner& owner, Write write) {
  db::Transaction work;
  lockOwner(work, *owner.kind, owner.ref);
  general::ExecuteSql(mainNumberReset(fax, owner), "");
  if (write()) work.commit();
}

std::int32_t keyOrZero(const Variant& value) {
  return value.isNull() ? 0 : static_cast<std::int32_t>(value.toLong());
}

// The owner keys and type a stored number has.
struct StoredNumber {
  std::int32_t individualRef = 0;
  std::int32_t organisationRef = 0;
  std::int32_t contactRef = 0;
  std::int32_t type = 0;
};

std::optional<StoredNumber> storedNumber(std::int32_t telephoneRef) {
  std::optional<StoredNumber> found;
  db::forEachRow(
      "SELECT individual_ref, organisation_ref, Contact_Ref, type FROM telephone WHERE "
      "telephone_ref = " +
          decimal(telephoneRef),
      [&](const db::Rows& row) {
        found = StoredNumber{keyOrZero(row.field(0)), keyOrZero(row.field(1)),
                             keyOrZero(row.field(2)), keyOrZero(row.field(3))};
      });
  return found;
}

// An owner key as the update leaves it: -1 keeps the stored one, 1 or more replaces it, anything
// else empties the column.
std::int32_t keyAfterUpdate(std::int32_t given, std::int32_t stored) {
  if (given == kKeepNumber) return stored;
  return given >= 1 ? given : 0;
}

}  // namespace
}  // namespace orvane::contacts

namespace orvane {

std::string address::insertTelephoneNumberWork(
    std::int32_t& TeleType, std::int32_t& individualRef, std::int32_t& organisationRef,
    std::string& STD, Optional<std::string>& Number, std::string& Extension, std::string& Main,
    std::string& ValidFrom, std::string& ValidTo, std::string& Comments,
    std::string& /*connectionString*/, std::int32_t& contactRef) {
  using namespace contacts;
  // Pages leave Number out to ask for nothing to be stored.
  if (!Number.given) return "-1";
  const db::Dialect& dialect = db::currentDialect();
  const bool main = text::asciiUpper(Main) == "Y";
  const std::string insert =
      insertInto("telephone", {{"individual_ref", positiveOrNull(individualRef, kNull)},
                               {"organisation_ref", positiveOrNull(organisationRef, kNull)},
                               {"type", positiveOrNull(TeleType, kNull)},
                               {"std_code", textOrNull(STD, kNull)},
                               {"number", textOrNull(Number.value, kNull)},
                               {"extension", textOrNull(Extension, kNull)},
                               // The column needs a flag; an empty Main asks, as any text but
                               // "Y" does, for a number that is not main, so it stores 'N'.
                               {"main_number", main ? "'Y'" : "'N'"},
                               {"comments", textOrNull(Comments, kNull)},
                               {"valid_from", dateOrNull(dialect, ValidFrom, "GetDate()")},
                               {"valid_to", dateOrNull(dialect, ValidTo, "GetDate()")},
                               {"Contact_Ref", positiveOrNull(contactRef, kNull)}});

  Variant key(false);
  const auto write = [&] {
    key = general::InsertReturningIdentity(insert, "");
    const bool* refused = key.getIf<bool>();
    return refused == nullptr;
  };
  const TelephoneOwner owner = ownerOf(individualRef, organisationRef, contactRef);
  if (main && owner.kind != nullptr) {
    const bool fax =
        countOf("SELECT count(lookup_ref) FROM lookup WHERE lookup_ref = " + decimal(TeleType) +
                " AND lookup_code like 'FAX%'") > 0;
    resetThenWrite(fax, owner, write);
  } else {
    write();
  }
  LastSql = insert;
  return key.toString();
}

void address::updateTelephoneNumberWork(std::int32_t& TelephoneRef, std::int32_t& TeleType,
                                        std::int32_t& individualRef, std::int32_t& organisationRef,
                                        std::string& STD, std::string& Number,
                                        std::string& Extension, std::string& Main,
                                        std::string& ValidFrom, std::string& ValidTo,
                                        std::string& Comments, std::string& /*connectionString*/) {
  using namespace contacts;
  const db::Dialect& dialect = db::currentDialect();
  ColumnValues columns;
  for (const auto& [column, value] :
       {std::pair<std::string_view, std::int32_t>{"individual_ref", individualRef},
        {"organisation_ref", organisationRef},
        {"type", TeleType}}) {
    if (value != kKeepNumber) columns.push_back({column, positiveOrNull(value, kNull)});
  }
  for (const auto& [column, value] :
       {std::pair<std::string_view, const std::string&>{"std_code", STD},
        {"number", Number},
        {"extension", Extension},
        {"comments", Comments}}) {
    if (value != kKeepText) columns.push_back({column, textOrNull(value, kNull)});
  }
  const bool keepMain = Main.empty() || Main == kKeepText;
  const bool main = !keepMain && text::asciiUpper(Main) == "Y";
  if (!keepMain) columns.push_back({"main_number", main ? "'Y'" : "'N'"});
  for (const auto& [column, value] :
       {std::pair<std::string_view, const std::string&>{"valid_from", ValidFrom},
        {"valid_to", ValidTo}}) {
    if (!value.empty() && value != kKeepText) {
      columns.push_back({column, dateValue(dialect, value, "GetDate()")});
    }
  }
  // An update without assignments is no statement; the page asked for nothing to change.
  if (columns.empty()) {
    throw Error(err::InvalidProcedureCall,
                "UpdateTelephoneNumber: every argument leaves its column as it is, so there is "
                "nothing to change");
  }
  const std::string update =
      updateSet("telephone", columns, "telephone_ref = " + decimal(TelephoneRef));
  const auto write = [&] {
    general::ExecuteSql(update, "");
    return true;
  };

  // The flag is taken from the numbers of the owner and family the row has once it is
  // written: an owner key or type left as it is (-1) is the stored one. A number that does
  // not exist takes the flag from no one.
  std::optional<StoredNumber> stored = main ? storedNumber(TelephoneRef) : std::nullopt;
  TelephoneOwner owner;
  if (stored) {
    owner = ownerOf(keyAfterUpdate(individualRef, stored->individualRef),
                    keyAfterUpdate(organisationRef, stored->organisationRef), stored->contactRef);
  }
  if (owner.kind != nullptr) {
    const std::int32_t type = TeleType == kKeepNumber ? stored->type : TeleType;
    const bool fax =
        !general::LookupText("SELECT lookup_ref FROM lookup WHERE lookup_ref = " + decimal(type) +
                                 " AND lookup_code like 'FAX%'",
                             "")
             .empty();
    resetThenWrite(fax, owner, write);
  } else {
    write();
  }
  LastSql = update;
}

}  // namespace orvane
