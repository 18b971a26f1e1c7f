/*
 * Turns an owner kind and record keys into SQL text; nothing here runs a statement, so callers
 * batch, lock and execute. The two key conditions, one by owner and one by link, are shared by the
 * other builders, which decides whether a statement reaches all of an owner's rows or a single
 * link. Column values are placed as SQL text, so callers quote them beforehand.
 */
#include "contacts/link_statement.hpp"

namespace orvane::contacts {

std::string ownerIs(const OwnerKind& kind, std::int32_t ownerRef) {
  return std::string(kind.ownerColumn) + " = " + decimal(ownerRef);
}

std::string linkIs(const OwnerKind& kind, std::int32_t linkRef) {
  return std::string(kind.linkKey) + " = " + decimal(linkRef);
}

std::string linkColumn(const OwnerKind& kind, std::string_view column, std::int32_t linkRef) {
  return "SELECT " + std::string(column) + " FROM " + std::string(kind.linkTable) + " WHERE " +
         linkIs(kind, linkRef);
}

std::string linkInsert(const OwnerKind& kind, std::int32_t ownerRef, const ColumnValues& columns) {
  // The owner column goes in first, so columns must not name it again.
  ColumnValues row{{kind.ownerColumn, decimal(ownerRef)}};
  row.insert(row.end(), columns.begin(), columns.end());
  return insertInto(kind.linkTable, row);
}

std::string linkUpdate(const OwnerKind& kind, std::int32_t linkRef, const ColumnValues& columns) {
  return updateSet(kind.linkTable, columns, linkIs(kind, linkRef));
}

std::string mainLinkCount(const OwnerKind& kind, std::int32_t ownerRef, std::string_view join) {
  // The join must bring its own blanks: " AND " with owner 5 gives "'Y' AND individual_ref = 5".
  return "SELECT count(*) FROM " + std::string(kind.linkTable) + " WHERE main_location = 'Y'" +
         std::string(join) + ownerIs(kind, ownerRef);
}

std::string mainLinkReset(const OwnerKind& kind, std::int32_t ownerRef) {
  // This also clears the link about to become main, so it must run before that link's update.
  return updateSet(kind.linkTable, {{"main_location", "NULL"}}, ownerIs(kind, ownerRef));
}

std::string memberWithoutInvoiceCount(const OwnerKind& kind, std::int32_t ownerRef) {
  return "SELECT count(*) FROM member WHERE " + ownerIs(kind, ownerRef) +
         " AND invoice_location IS NULL";
}

std::string memberAddressUpdate(const OwnerKind& kind, std::int32_t ownerRef,
                                std::int32_t locationRef, MemberAddresses which) {
  const std::string key = decimal(locationRef);
  ColumnValues columns;
  // With InvoiceOnly the receipt column stays out of the SET list and keeps its stored value.
  if (which == MemberAddresses::ReceiptAndInvoice) columns.push_back({"receipt_location", key});
  columns.push_back({"invoice_location", key});
  return updateSet("member", columns, ownerIs(kind, ownerRef));
}

}  // namespace orvane::contacts
