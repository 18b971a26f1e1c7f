#include <string>

#include "contacts/address_records.hpp"
#include "contacts/record_sql.hpp"
#include "db/gateway.hpp"
#include "frame/trap.hpp"
#include "text/letter_case.hpp"

namespace orvane::contacts {

void endLink(const OwnerKind& kind, std::int32_t linkRef) {
  if (linkRef < 1) return;
  general::ExecuteSql("UPDATE " + std::string(kind.linkTable) +
                          " SET valid_to = " + db::currentDialect().now("getdate()") + " WHERE " +
                          std::string(kind.linkKey) + " = " + decimal(linkRef),
                      "");
}

}  // namespace orvane::contacts

namespace orvane {

Variant address::InvalidateLocation(std::int32_t& sfIndLocRef, std::int32_t& sfOrgLocRef,
                                    std::int32_t& sfContLocRef) {
  contacts::endLink(contacts::kIndividual, sfIndLocRef);
  contacts::endLink(contacts::kOrganisation, sfOrgLocRef);
  contacts::endLink(contacts::kContact, sfContLocRef);
  return Variant();
}

bool address::ChangeLocationOwner(std::int32_t& LocationRef, std::int32_t& NewOwnerRef,
                                  std::string& EntityType) {
  bool result = false;
  std::string lastUpdate;
  frame::trapped(
      [&] {
        const contacts::OwnerKind* kind =
            EntityType.empty()
                ? nullptr
                : contacts::kindOfLetter(text::asciiUpper(EntityType.substr(0, 1))[0]);
        if (kind == nullptr) return;
        const std::string table(kind->linkTable);
        const std::string chosen =
            std::string(kind->linkKey) + " = " + contacts::decimal(NewOwnerRef);
        if (contacts::countOf("SELECT count(*) FROM " + table + " WHERE " + chosen) <= 0) return;

        for (const contacts::OwnerKind* each :
             {&contacts::kContact, &contacts::kOrganisation, &contacts::kIndividual}) {
          lastUpdate = "UPDATE " + std::string(each->linkTable) +
                       " SET edit_link = 0 WHERE location_ref = " + contacts::decimal(LocationRef);
          general::ExecuteSql(lastUpdate, "");
        }
        lastUpdate = "UPDATE " + table + " SET edit_link = 1 WHERE " + chosen;
        general::ExecuteSql(lastUpdate, "");
        result = true;
      },
      [&](const Error& failure) { LastError = frame::numberAndDescription(failure); });
  LastSql = lastUpdate;
  return result;
}

}  // namespace orvane
