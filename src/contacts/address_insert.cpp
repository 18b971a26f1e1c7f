#include <string>

#include "contacts/address_records.hpp"
#include "contacts/link_statement.hpp"
#include "contacts/location_statement.hpp"
#include "contacts/record_sql.hpp"
#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "frame/trap.hpp"

namespace orvane::contacts {
namespace {

// An owner has one main address: one without any takes the new link as main, and a link that
// becomes main first takes the flag from all the owner's others. Main comes back as the link's
// literal, "'Y'" or "Null".
std::string applyMainRule(const OwnerKind& kind, std::int32_t ownerRef, std::string& Main) {
  if (countOf(mainLinkCount(kind, ownerRef, kLinkMethodsAnd)) == 0) Main = "Y";
  if (Main == "Y") {
    general::ExecuteSql(mainLinkReset(kind, ownerRef), "");
    Main = "'Y'";
  } else {
    Main = "Null";
  }
  return Main;
}

// A member without an invoice address takes the new one; so does any member whose caller asks.
void applyInvoiceRule(const OwnerKind& kind, std::int32_t ownerRef, bool& IsInvoiceAddress,
                      std::int32_t locationRef, MemberAddresses which) {
  if (!kind.hasMembership) return;
  if (countOf(memberWithoutInvoiceCount(kind, ownerRef)) > 0) IsInvoiceAddress = true;
  if (IsInvoiceAddress) {
    general::ExecuteSql(memberAddressUpdate(kind, ownerRef, locationRef, which), "");
  }
}

}  // namespace

void reportRefusal(address& self, const Error& refused, const std::string& step) {
  if (!frame::state().CurrentSysDebug) return;
  self.LastError = step.empty() ? frame::numberAndDescription(refused)
                                : frame::describeWithStep(refused, step, " of 6");
}

std::int32_t insertAddress(address& self, const OwnerKind& kind, InsertRequest& request) {
  std::int32_t result = 0;
  std::string step;
  const auto body = [&] {
    AddressFields& f = request.fields;
    step = "1";
    completeLocation(self, f);
    const std::string location = locationInsert(f);
    if (request.EditLink != 0) request.EditLink = 1;
    // Storing the location is step 2, opening the connection included, so that a failure to
    // connect names the step that first needs the database. The location, its link and the
    // member's addresses are stored together or not at all: a location left without its link
    // would be lost with its key. The owner is held first, so that two inserts for one owner at
    // the same moment (a double-submitted form) take turns at the main flag instead of both
    // finding none and both setting it.
    step = "2";
    db::Transaction work;
    lockOwner(work, kind, request.ownerRef);
    std::int32_t locationRef = 0;
    try {
      locationRef = db::insertIdentity(location).toLong();
    } catch (const Error& refused) {
      reportRefusal(self, refused, kind.countsSteps ? step : std::string());
      return;
    }
    // A location the database gave no key has nothing for links and member addresses to point
    // at.
    if (locationRef < 1) return;

    step = "3";
    const std::string mainLiteral = applyMainRule(kind, request.ownerRef, f.Main);
    step = "4";
    const std::string link =
        linkInsert(kind, request.ownerRef,
                   {{"differentiator", general::SqlLiteral(text::trim(f.Differentiator))},
                    {"type", decimal(f.AddressType)},
                    {"location_ref", decimal(locationRef)},
                    {"valid_from", db::currentDialect().now("getdate()")},
                    {"main_location", mainLiteral},
                    {"edit_link", decimal(request.EditLink)},
                    {"comments", textOrNull(f.Comments, "Null")}});
    general::ExecuteSql(link, "");
    step = "5";
    applyInvoiceRule(kind, request.ownerRef, request.IsInvoiceAddress, locationRef,
                     MemberAddresses::ReceiptAndInvoice);
    step = "6";
    self.LastSql = link;
    work.commit();
    // Only a stored location is the result: one rolled back with a failure has no key.
    result = locationRef;
  };
  if (!kind.countsSteps) {
    body();
    return result;
  }
  frame::trapped(body, [&](const Error& failure) {
    self.LastError = frame::describeWithStep(failure, step, " of 6");
  });
  return result;
}

std::int32_t createLink(address& self, const OwnerKind& kind, LinkRequest& request) {
  // The main flag taken from the owner's other links and the new link are stored together, and
  // the owner is held first so that two links made at the same moment take turns (see
  // insertAddress).
  db::Transaction work;
  lockOwner(work, kind, request.ownerRef);
  const std::string mainLiteral = applyMainRule(kind, request.ownerRef, request.Main);
  const std::string link =
      linkInsert(kind, request.ownerRef,
                 {{"type", decimal(request.AddressType)},
                  {"location_ref", decimal(request.LocationRef)},
                  {"valid_from", db::currentDialect().now("getdate()")},
                  {"main_location", mainLiteral},
                  {"differentiator", general::SqlLiteral(request.Differentiator)},
                  {"edit_link", decimal(request.EditLink)}});
  std::int32_t linkRef = 0;
  try {
    linkRef = db::insertIdentity(link).toLong();
  } catch (const Error& refused) {
    // The link key is 0 as the database refused it, and the main flag goes back to the link
    // that had it.
    reportRefusal(self, refused, {});
    self.LastSql = link;
    return 0;
  }
  applyInvoiceRule(kind, request.ownerRef, request.IsInvoiceAddress, request.LocationRef,
                   MemberAddresses::InvoiceOnly);
  self.LastSql = link;
  work.commit();
  return linkRef;
}

}  // namespace orvane::contacts

namespace orvane {

std::int32_t address::insertIndividualAddressWork(
    std::int32_t& individualRef, std::string& Display, std::string& Differentiator,
    std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
    std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
    std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
    std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
    std::string& /*connectionString*/) {
  contacts::InsertRequest request{
      individualRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      EditLink,
      IsInvoiceAddress};
  return contacts::insertAddress(*this, contacts::kIndividual, request);
}

std::int32_t address::insertOrganisationAddressWork(
    std::int32_t& organisationRef, std::string& Display, std::string& Differentiator,
    std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
    std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
    std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
    std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
    std::string& /*connectionString*/) {
  contacts::InsertRequest request{
      organisationRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      EditLink,
      IsInvoiceAddress};
  return contacts::insertAddress(*this, contacts::kOrganisation, request);
}

std::int32_t address::insertContactAddressWork(
    std::int32_t& contactRef, std::string& Display, std::string& Differentiator,
    std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
    std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
    std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
    std::uint8_t& EditLink, std::string& Comments, std::string& /*connectionString*/) {
  bool notAMember = false;
  contacts::InsertRequest request{
      contactRef,
      {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
       CountryRef, AddressType, Region1, Region2, Main, Comments},
      EditLink,
      notAMember};
  return contacts::insertAddress(*this, contacts::kContact, request);
}

std::int32_t address::createIndividualLinkAddressWork(
    std::int32_t& individualRef, std::int32_t& LocationRef, std::int32_t& AddressType,
    std::string& Main, std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Differentiator,
    std::string& /*connectionString*/) {
  contacts::LinkRequest request{individualRef, LocationRef,      AddressType,   Main,
                                EditLink,      IsInvoiceAddress, Differentiator};
  return contacts::createLink(*this, contacts::kIndividual, request);
}

std::int32_t address::createOrganisationLinkAddressWork(
    std::int32_t& organisationRef, std::int32_t& LocationRef, std::int32_t& AddressType,
    std::string& Main, std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Differentiator,
    std::string& /*connectionString*/) {
  contacts::LinkRequest request{organisationRef, LocationRef,      AddressType,   Main,
                                EditLink,        IsInvoiceAddress, Differentiator};
  return contacts::createLink(*this, contacts::kOrganisation, request);
}

std::int32_t address::createContactLinkAddressWork(std::int32_t& contactRef,
                                                   std::int32_t& LocationRef,
                                                   std::int32_t& AddressType, std::string& Main,
                                                   std::uint8_t& EditLink,
                                                   std::string& Differentiator,
                                                   std::string& /*connectionString*/) {
  bool notAMember = false;
  contacts::LinkRequest request{contactRef, LocationRef, AddressType,   Main,
                                EditLink,   notAMember,  Differentiator};
  return contacts::createLink(*this, contacts::kContact, request);
}

}  // namespace orvane
