#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contacts/owner_kind.hpp"
#include "contacts/record_sql.hpp"

// The statements on an owner's address links and membership account, written once over the owner
// kind: the insert, link, update, amendment and owner-change methods all build them here.
namespace orvane::contacts {

// "individual_ref = 5": the rows of one owner, in its link table or in member.
std::string ownerIs(const OwnerKind& kind, std::int32_t ownerRef);

// "ind_loc_ref = 12": one link.
std::string linkIs(const OwnerKind& kind, std::int32_t linkRef);

// "SELECT column FROM <link table> WHERE <link key> = " + linkRef.
std::string linkColumn(const OwnerKind& kind, std::string_view column, std::int32_t linkRef);

// "INSERT INTO <link table> (<owner column>, ...) VALUES (ownerRef, ...)": a new link of the
// owner with the further columns in the order given.
std::string linkInsert(const OwnerKind& kind, std::int32_t ownerRef, const ColumnValues& columns);

// "UPDATE <link table> SET ... WHERE <link key> = " + linkRef.
std::string linkUpdate(const OwnerKind& kind, std::int32_t linkRef, const ColumnValues& columns);

// How the main-link count joins its two conditions: the insert and link methods write "and" and
// two blanks, the amendment "AND"; the sites' statement traces show each as it stands.
inline constexpr std::string_view kLinkMethodsAnd = " and  ";
inline constexpr std::string_view kAmendmentAnd = " AND ";

// "SELECT count(*) FROM <link table> WHERE main_location = 'Y'" + join + "<owner column> = "
// + ownerRef: how many of the owner's links are flagged main.
std::string mainLinkCount(const OwnerKind& kind, std::int32_t ownerRef, std::string_view join);

// "UPDATE <link table> SET main_location = NULL WHERE <owner column> = " + ownerRef: takes the
// main flag from every link of the owner, so that a link made main next is the only one.
std::string mainLinkReset(const OwnerKind& kind, std::int32_t ownerRef);

// "SELECT count(*) FROM member WHERE <owner column> = ownerRef AND invoice_location IS NULL":
// whether the owner's membership account still lacks an invoice address.
std::string memberWithoutInvoiceCount(const OwnerKind& kind, std::int32_t ownerRef);

// Which addresses of a membership account a new location becomes: a new address is both, a link
// to an existing location only the invoice address.
enum class MemberAddresses { ReceiptAndInvoice, InvoiceOnly };

// "UPDATE member SET [receipt_location = key, ]invoice_location = key WHERE <owner column> = "
// + ownerRef.
std::string memberAddressUpdate(const OwnerKind& kind, std::int32_t ownerRef,
                                std::int32_t locationRef, MemberAddresses which);

}  // namespace orvane::contacts
