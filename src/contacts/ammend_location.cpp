#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "contacts/address_records.hpp"
#include "contacts/link_statement.hpp"
#include "contacts/location_statement.hpp"
#include "contacts/record_sql.hpp"
#include "db/gateway.hpp"
#include "frame/trap.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane::contacts {
namespace {

constexpr int kUpdateInPlace = 1;
constexpr int kNewAddress = 2;

// A raw setting compared with a number as the site's pages compare it: false reads 0, and a text
// that is no number equals no number.
bool equalsNumber(const Variant& raw, double number) {
  if (const bool* flag = raw.getIf<bool>()) return (*flag ? -1.0 : 0.0) == number;
  try {
    return parseNumber(raw.toString()) == number;
  } catch (const Error&) {
    return false;
  }
}

bool displayNameIsEntered() {
  return equalsNumber(general::GetGlobalSetting("globalDisplayAsReadOnly", 0), 1);
}

// The address as stored: the link's own fields and its location's, Nulls read as empty text.
struct StoredAddress {
  std::int32_t locationRef = 0;
  std::string differentiator, displayName, main;
  std::int32_t type = 0;
  std::string address1, address2, address3, town, county, postcode, country;
  std::int32_t countryRef = 0;
  std::string comments;
};

// One call of AmmendLocation: the caller's arguments, by reference so that whatever the called
// insert and update methods write back reaches the caller, and the working values of the call.
struct Amendment {
  address& self;
  std::string& sfEntityType;
  std::int32_t& sfSysRef;
  std::int32_t& sfEntLocRef;
  std::string& sfDisplayName;
  std::string& sfDifferentiator;
  std::string& sfAddress1;
  std::string& sfAddress2;
  std::string& sfAddress3;
  std::string& sfTown;
  std::string& sfCounty;
  std::string& sfPostcode;
  std::string& sfCountry;
  std::int32_t& sfCRef;
  std::string& sfMain;
  std::int32_t& sfType;
  std::string& sfValidator;
  bool& sfCheckOnly;
  bool& sfInvoiceAddress;
  std::int32_t& sfLinkToIndRef;
  std::int32_t& sfLinkToOrgRef;
  std::int32_t& sfLinkToContRef;
  std::int32_t& OverrideAction;
  std::string& sfComments;
  // How far the call got, for the failure text.
  std::string& step;
  const OwnerKind* kind = nullptr;
  std::int32_t locationRef = 0;
  int action = 0;

  // Runs the amendment; the method's result.
  std::int32_t run() {
    step = "1";
    if (equalsNumber(general::GetGlobalSetting("globalDisplayAsReadOnly", 0), 0)) {
      sfDisplayName.clear();
    }
    const std::string messages = missingFieldMessages();
    step = "2";
    if (!messages.empty()) {
      self.LastError = messages;
      return -1;
    }
    if (sfCheckOnly) return 0;
    step = "3";

    kind = kindNamed(text::upper(sfEntityType));
    if (kind == nullptr) return sfEntLocRef;
    // From the main-link count on, the amendment is one piece of work: what it writes is stored
    // together or not at all, and it takes its turn with other work on the same owners' flags.
    db::Transaction work;
    lockOwners(work);
    advance("4");
    if (countOf(mainLinkCount(*kind, sfSysRef, kAmendmentAnd)) == 0) sfMain = "Y";

    if (sfEntLocRef == 0) {
      advance("5");
      locationRef = insertNew();
      action = kNewAddress;
      // The database refused the new address (its reason is in LastError when debugging).
      if (locationRef < 1) return 0;
    } else {
      advance("6");
      const StoredAddress stored = readStored();
      const int changed = changedFields(stored);
      locationRef = stored.locationRef;
      advance("7");
      if (changed == 0) return 0;
      decideAction(changed);
      if (action == kUpdateInPlace) {
        updateInPlace();
      } else {
        endLink(*kind, sfEntLocRef);
        locationRef = insertNew();
        // A replacement whose new address the database refused ends no link either.
        if (locationRef < 1) return 0;
      }
    }

    advance("9");
    if (sfEntLocRef == 0 && locationRef > 0) {
      sfEntLocRef =
          general::LookupValue("SELECT " + std::string(kind->linkKey) + " FROM " + table() +
                                   " WHERE location_ref = " + decimal(locationRef),
                               "")
              .toLong();
    }
    if (locationRef > 0 && action == kNewAddress && !linkFurtherOwners()) return 0;
    work.commit();
    return sfEntLocRef;
  }

  // Holds every owner the amendment may write links of: organisations before people and
  // contacts last, the order all work on several owners keeps, so that two never wait for each
  // other.
  void lockOwners(db::Transaction& work) const {
    const std::pair<const OwnerKind*, std::int32_t> further[] = {{&kOrganisation, sfLinkToOrgRef},
                                                                 {&kIndividual, sfLinkToIndRef},
                                                                 {&kContact, sfLinkToContRef}};
    for (const auto& [owner, furtherRef] : further) {
      if (owner == kind) lockOwner(work, *owner, sfSysRef);
      if (furtherRef > 0) lockOwner(work, *owner, furtherRef);
    }
  }

  std::string table() const { return std::string(kind->linkTable); }

  // Only a person's amendment reports how far it got beyond the third step.
  void advance(std::string_view next) {
    if (kind->countsSteps) step = next;
  }

  // "|" + caption + " is a mandatory field." for every field the validator names that is empty.
  std::string missingFieldMessages() const {
    struct Field {
      std::string_view code;
      const std::string* value;
    };
    const std::array<Field, 10> fields{{{"DISPLAYNAME", &sfDisplayName},
                                        {"DIFFERENTIATOR", &sfDifferentiator},
                                        {"ADD1", &sfAddress1},
                                        {"ADD2", &sfAddress2},
                                        {"ADD3", &sfAddress3},
                                        {"TOWN", &sfTown},
                                        {"COUNTY", &sfCounty},
                                        {"POSTCODE", &sfPostcode},
                                        {"COUNTRY", &sfCountry},
                                        {"COMM", &sfComments}}};
    std::string messages;
    std::size_t start = 0;
    while (start <= sfValidator.size()) {
      std::size_t end = sfValidator.find('|', start);
      if (end == std::string::npos) end = sfValidator.size();
      const std::string_view item = std::string_view(sfValidator).substr(start, end - start);
      start = end + 1;
      if (item.empty()) continue;
      const std::size_t comma = item.find(',');
      const std::string code = text::upper(item.substr(0, comma));
      const std::string_view caption =
          comma == std::string_view::npos ? item : item.substr(comma + 1);
      bool missing = false;
      if (code == "CREF") {
        missing = sfCRef == 0;
      } else {
        const Field* field = nullptr;
        for (const Field& f : fields) {
          if (f.code == code) field = &f;
        }
        if (field == nullptr) continue;
        // The display name is the user's to enter only where the site shows it for entry.
        if (field->code == "DISPLAYNAME" && !displayNameIsEntered()) continue;
        missing = field->value->empty();
      }
      if (missing) messages.append("|").append(caption).append(" is a mandatory field.");
    }
    return messages;
  }

  AddressFields fields(std::int32_t& region1, std::int16_t& region2) {
    return {sfDisplayName, sfDifferentiator, sfAddress1, sfAddress2, sfAddress3,
            sfTown,        sfCounty,         sfPostcode, sfCountry,  sfCRef,
            sfType,        region1,          region2,    sfMain,     sfComments};
  }

  // A new location and link with edit permission; the location key.
  std::int32_t insertNew() {
    std::int32_t region1 = 0;
    std::int16_t region2 = 0;
    std::uint8_t editLink = 1;
    InsertRequest request{sfSysRef, fields(region1, region2), editLink, sfInvoiceAddress};
    return insertAddress(self, *kind, request);
  }

  void updateInPlace() {
    std::int32_t region1 = 0;
    std::int16_t region2 = 0;
    std::string validFrom, validTo;
    UpdateRequest request{locationRef, sfEntLocRef, fields(region1, region2),
                          validFrom,   validTo,     sfInvoiceAddress};
    updateAddress(self, *kind, request);
  }

  StoredAddress readStored() {
    const db::Dialect& dialect = db::currentDialect();
    const auto orEmpty = [&](std::string_view column, std::string_view blank) {
      const std::string name(column.substr(column.find('.') + 1));
      return dialect.isNull(std::string(column) + ", " + std::string(blank)) + " AS " + name;
    };
    self.LastSql =
        "SELECT lk.location_ref, " + orEmpty("lk.differentiator", "''") + ", " +
        orEmpty("loc.display_name", "''") + ", " + orEmpty("lk.main_location", "''") + ", " +
        orEmpty("lk.type", "0") + ", " + orEmpty("loc.address1", "''") + ", " +
        orEmpty("loc.address2", "''") + ", " + orEmpty("loc.address3", "''") + ", " +
        orEmpty("loc.town", "''") + ", " + orEmpty("loc.county", "''") + ", " +
        orEmpty("loc.postcode", "''") + ", " + orEmpty("loc.country", "''") + ", " +
        orEmpty("loc.country_ref", "0") + ", " + orEmpty("lk.comments", "''") + " FROM " + table() +
        " lk INNER JOIN location loc ON loc.location_ref = " + "lk.location_ref WHERE lk." +
        linkIs(*kind, sfEntLocRef);
    // The link key is the table's key, so there is one row at the most.
    std::optional<StoredAddress> found;
    db::forEachRow(self.LastSql, [&](const db::Rows& row) {
      const auto textOf = [&](std::string_view column) { return row.field(column).toString(); };
      StoredAddress& stored = found.emplace();
      stored.locationRef = row.field("location_ref").toLong();
      stored.differentiator = textOf("differentiator");
      stored.displayName = textOf("display_name");
      stored.main = textOf("main_location");
      stored.type = row.field("type").toLong();
      stored.address1 = textOf("address1");
      stored.address2 = textOf("address2");
      stored.address3 = textOf("address3");
      stored.town = textOf("town");
      stored.county = textOf("county");
      stored.postcode = textOf("postcode");
      stored.country = textOf("country");
      stored.countryRef = row.field("country_ref").toLong();
      stored.comments = textOf("comments");
    });
    if (!found) throw err::standard(err::NoCurrentRecord);
    return *found;
  }

  int changedFields(const StoredAddress& stored) const {
    int changed = 0;
    const auto differs = [&](bool different) { changed += different ? 1 : 0; };
    if (general::GetGlobalSetting("globalDisplayAsReadOnly", 1).toLong() == 1) {
      differs(stored.displayName != sfDisplayName);
    }
    differs(stored.main != sfMain);
    differs(stored.differentiator != sfDifferentiator);
    differs(stored.type != sfType);
    differs(stored.address1 != sfAddress1);
    differs(stored.address2 != sfAddress2);
    differs(stored.address3 != sfAddress3);
    differs(stored.town != sfTown);
    differs(stored.county != sfCounty);
    differs(stored.postcode != sfPostcode);
    differs(stored.country != sfCountry && stored.country != countryNameOfKey());
    differs(stored.countryRef != sfCRef);
    differs(stored.comments != sfComments);
    return changed;
  }

  // The name the country key stands for. Without a key there is no name: an empty stored country
  // would otherwise equal the missing name and hide a newly typed country.
  std::string countryNameOfKey() const {
    if (sfCRef == 0) return sfCountry;
    return countryName(sfCRef);
  }

  // The site's rule for the address type, a locked link and the page's override; any other
  // value lets the number of changed fields decide.
  void decideAction(int changed) {
    action = general::GetGlobalSetting("globalLocationUpdate_" + decimal(sfType), 1).toLong();
    if (countOf("SELECT count(*) FROM " + table() + " WHERE " + linkIs(*kind, sfEntLocRef) +
                " AND edit_link = 0") > 0) {
      action = kNewAddress;
    }
    advance("8");
    if (OverrideAction > 0) action = OverrideAction;
    if (action != kUpdateInPlace && action != kNewAddress) {
      const long threshold = general::GetGlobalSetting("globalNewUpdate", 1).toLong();
      action = changed >= threshold ? kNewAddress : kUpdateInPlace;
    }
  }

  // A new location may also serve the further owners the page names; they never get to edit it.
  // False when the database refused one of the links, which fails the whole amendment.
  bool linkFurtherOwners() {
    const auto link = [&](const OwnerKind& owner, std::int32_t ownerRef, const char* main) {
      std::int32_t location = locationRef;
      std::int32_t type = sfType;
      std::string mainFlag = main;
      std::uint8_t editLink = 0;
      bool invoice = false;
      std::string differentiator = sfDifferentiator;
      LinkRequest request{ownerRef, location, type, mainFlag, editLink, invoice, differentiator};
      return createLink(self, owner, request) > 0;
    };
    if (sfLinkToIndRef > 0 && !link(kIndividual, sfLinkToIndRef, "N")) return false;
    if (sfLinkToOrgRef > 0 && !link(kOrganisation, sfLinkToOrgRef, "N")) return false;
    return sfLinkToContRef <= 0 || link(kContact, sfLinkToContRef, "Y");
  }
};

}  // namespace
}  // namespace orvane::contacts

namespace orvane {

std::int32_t address::ammendLocationWork(
    std::string& sfEntityType, std::int32_t& sfSysRef, std::int32_t& sfEntLocRef,
    std::string& sfDisplayName, std::string& sfDifferentiator, std::string& sfAddress1,
    std::string& sfAddress2, std::string& sfAddress3, std::string& sfTown, std::string& sfCounty,
    std::string& sfPostcode, std::string& sfCountry, std::int32_t& sfCRef, std::string& sfMain,
    std::int32_t& sfType, std::string& sfValidator, bool& sfCheckOnly, bool& sfInvoiceAddress,
    std::int32_t& sfLinkToIndRef, std::int32_t& sfLinkToOrgRef, std::int32_t& sfLinkToContRef,
    std::int32_t& OverrideAction, std::string& sfComments, std::string& /*connectionString*/) {
  std::string step;
  contacts::Amendment amendment{*this,
                                sfEntityType,
                                sfSysRef,
                                sfEntLocRef,
                                sfDisplayName,
                                sfDifferentiator,
                                sfAddress1,
                                sfAddress2,
                                sfAddress3,
                                sfTown,
                                sfCounty,
                                sfPostcode,
                                sfCountry,
                                sfCRef,
                                sfMain,
                                sfType,
                                sfValidator,
                                sfCheckOnly,
                                sfInvoiceAddress,
                                sfLinkToIndRef,
                                sfLinkToOrgRef,
                                sfLinkToContRef,
                                OverrideAction,
                                sfComments,
                                step};
  std::int32_t result = 0;
  frame::trapped([&] { result = amendment.run(); },
                 [&](const Error& failure) { LastError = frame::describeWithStep(failure, step); });
  return result;
}

}  // namespace orvane
