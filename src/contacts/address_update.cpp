#include <string>

#include "contacts/address_records.hpp"
#include "contacts/link_statement.hpp"
#include "contacts/location_statement.hpp"
#include "contacts/record_sql.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "frame/trap.hpp"

namespace orvane::contacts {
namespace {

// The main flag as the link statement writes it: the literals the main rule decided stand as
// they are, any other text is the caller's own flag value.
std::string mainValue(const std::string& Main) {
  if (Main == "'Y'" || Main == "'N'" || Main == "Null") return Main;
  return general::SqlLiteral(Main);
}

// Rewrites the location, and the link when linkRef is above 0, in one batch. The batch goes to
// the server as one call on one connection inside one transaction, so a statement the database
// rejects leaves none of the batch written rather than a location rewritten without its link.
void rewrite(address& self, const OwnerKind& kind, std::int32_t locationRef, std::int32_t linkRef,
             std::int32_t ownerRef, UpdateRequest& request) {
  AddressFields& f = request.fields;
  completeLocation(self, f);
  const db::Dialect& dialect = db::currentDialect();
  const std::string separator(dialect.batchSeparator());

  std::string batch = locationUpdate(f, locationRef) + separator;
  const bool resetsMain = f.Main == "Y" && ownerRef > 0;
  if (f.Main == "Y") {
    if (resetsMain) batch += mainLinkReset(kind, ownerRef) + separator;
    f.Main = "'Y'";
  } else if (f.Main == "N") {
    f.Main = std::string(kind.updatedMainNo);
  }

  if (linkRef > 0) {
    ColumnValues columns;
    if (f.AddressType > 0) columns.push_back({"type", decimal(f.AddressType)});
    columns.push_back({"differentiator", textOrNull(f.Differentiator, "Null")});
    if (!f.Main.empty()) columns.push_back({"main_location", mainValue(f.Main)});
    if (!request.ValidFrom.empty()) {
      columns.push_back({"valid_from", dateValue(dialect, request.ValidFrom, "getdate()")});
    }
    if (!request.ValidTo.empty())
      columns.push_back({"valid_to", dateValue(dialect, request.ValidTo, "getdate()")});
    columns.push_back({"comments", textOrNull(f.Comments, "Null")});
    batch += linkUpdate(kind, linkRef, columns);
  }
  self.LastSql = batch;

  if (kind.hasMembership && request.IsInvoiceAddress && ownerRef > 0) {
    batch +=
        separator + memberAddressUpdate(kind, ownerRef, locationRef, MemberAddresses::InvoiceOnly);
  }
  if (!resetsMain) {
    general::ExecuteSql(batch, "");
    return;
  }
  // A batch that takes the main flag from the owner's links holds the owner first, so that it
  // takes its turn with inserts for the same owner instead of missing a link they add meanwhile.
  db::Transaction work;
  lockOwner(work, kind, ownerRef);
  general::ExecuteSql(batch, "");
  work.commit();
}

// The contact's update: owner and location come from the link, and its failures are trapped.
std::int32_t rewriteFromLink(address& self, const OwnerKind& kind, UpdateRequest& request) {
  std::int32_t result = 0;
  frame::trapped(
      [&] {
        self.LastSql = linkColumn(kind, kind.ownerColumn, request.linkRef);
        const std::int32_t ownerRef = general::LookupValue(self.LastSql, "").toLong();
        self.LastSql = linkColumn(kind, "location_ref", request.linkRef);
        const Variant location = general::LookupValue(self.LastSql, "");
        // Without a link there is no location to rewrite; location 0 would rewrite nothing and
        // still report success.
        if (const bool* found = location.getIf<bool>(); found != nullptr && !*found) {
          throw err::standard(err::NoCurrentRecord);
        }
        const std::int32_t locationRef = location.toLong();
        rewrite(self, kind, locationRef, request.linkRef, ownerRef, request);
        result = locationRef;
        if (frame::successReportWanted()) self.LastError = "0: ";
      },
      [&](const Error& failure) { self.LastError = frame::numberAndDescription(failure); });
  return result;
}

}  // namespace

std::int32_t updateAddress(address& self, const OwnerKind& kind, UpdateRequest& request) {
  if (kind.updateFindsLocation) return rewriteFromLink(self, kind, request);
  std::int32_t ownerRef = 0;
  if (request.linkRef > 0) {
    ownerRef =
        general::LookupValue(linkColumn(kind, kind.ownerColumn, request.linkRef), "").toLong();
  }
  rewrite(self, kind, request.LocationRef, request.linkRef, ownerRef, request);
  return request.LocationRef;
}

}  // namespace orvane::contacts

namespace orvane {

std::int32_t address::updateIndividualAddressWork(
    std::int32_t& LocationRef, std::int32_t& IndLocRef, std::string& Display,
    std::string& Differentiator, std::string& Address1, std::string& Address2,
    std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
    std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
    std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
    std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
    std::string& /*connectionString*/) {
  contacts::UpdateRequest request{
      LocationRef,
      IndLocRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      ValidFrom,
      ValidTo,
      IsInvoiceAddress};
  return contacts::updateAddress(*this, contacts::kIndividual, request);
}

std::int32_t address::updateOrganisationAddressWork(
    std::int32_t& LocationRef, std::int32_t& OrgLocRef, std::string& Display,
    std::string& Differentiator, std::string& Address1, std::string& Address2,
    std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
    std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
    std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
    std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
    std::string& /*connectionString*/) {
  contacts::UpdateRequest request{
      LocationRef,
      OrgLocRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      ValidFrom,
      ValidTo,
      IsInvoiceAddress};
  return contacts::updateAddress(*this, contacts::kOrganisation, request);
}

std::int32_t address::updateContactAddressWork(
    std::int32_t& ContLocRef, std::string& Display, std::string& Differentiator,
    std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
    std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
    std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
    std::string& ValidFrom, std::string& ValidTo, std::string& Comments,
    std::string& /*connectionString*/) {
  std::int32_t foundFromLink = 0;
  bool notAMember = false;
  contacts::UpdateRequest request{
      foundFromLink,
      ContLocRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      ValidFrom,
      ValidTo,
      notAMember};
  return contacts::updateAddress(*this, contacts::kContact, request);
}

}  // namespace orvane
