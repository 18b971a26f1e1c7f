/*
 * Ends links between owners and locations, and moves the edit right of a location to one chosen
 * link; both work by updating link rows, so no row is deleted.
 */
#include <string>

#include "contacts/address_records.hpp"
#include "contacts/link_statement.hpp"
#include "contacts/record_sql.hpp"
#include "core/ascii_case.hpp"
#include "db/gateway.hpp"
#include "frame/trap.hpp"

namespace orvane::contacts {

void endLink(const OwnerKind& kind, std::int32_t linkRef) {
  if (linkRef < 1) return;
  general::ExecuteSql(
      linkUpdate(kind, linkRef, {{"valid_to", db::currentDialect().now("getdate()")}}), "");
}

}  // namespace orvane::contacts

namespace orvane {

// The three keys are independent: with 12, 0 and 7 the individual's and the contact's links end
// and the organisation's is left alone.
Variant address::invalidateLocationWork(std::int32_t& sfIndLocRef, std::int32_t& sfOrgLocRef,
                                        std::int32_t& sfContLocRef) {
  contacts::endLink(contacts::kIndividual, sfIndLocRef);
  contacts::endLink(contacts::kOrganisation, sfOrgLocRef);
  contacts::endLink(contacts::kContact, sfContLocRef);
  return Variant();
}

bool address::changeLocationOwnerWork(std::int32_t& LocationRef, std::int32_t& NewOwnerRef,
                                      std::string& EntityType) {
  bool result = false;
  std::string lastUpdate;
  frame::trapped(
      [&] {
        // Only the first letter counts, in either case: "org" and "O" both look up 'O'. Empty text
        // or an unknown letter gives false.
        const contacts::OwnerKind* kind =
            EntityType.empty()
                ? nullptr
                : contacts::kindOfLetter(text::asciiUpper(EntityType.substr(0, 1))[0]);
        if (kind == nullptr) return;
        if (contacts::countOf("SELECT count(*) FROM " + std::string(kind->linkTable) + " WHERE " +
                              contacts::linkIs(*kind, NewOwnerRef)) <= 0) {
          return;
        }
        // Clearing comes before granting, because the chosen link may itself be among the
        // location's links cleared here.
        for (const contacts::OwnerKind* each :
             {&contacts::kContact, &contacts::kOrganisation, &contacts::kIndividual}) {
          lastUpdate = contacts::updateSet(each->linkTable, {{"edit_link", "0"}},
                                           "location_ref = " + contacts::decimal(LocationRef));
          general::ExecuteSql(lastUpdate, "");
        }
        lastUpdate = contacts::linkUpdate(*kind, NewOwnerRef, {{"edit_link", "1"}});
        general::ExecuteSql(lastUpdate, "");
        result = true;
      },
      [&](const Error& failure) { LastError = frame::numberAndDescription(failure); });
  // Holds the last statement tried, even a failed one, or empty text when nothing was updated.
  LastSql = lastUpdate;
  return result;
}

}  // namespace orvane
