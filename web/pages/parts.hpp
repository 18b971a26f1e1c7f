#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/markup.hpp"
#include "web/owners.hpp"
#include "web/page.hpp"
#include "web/queries/lookups.hpp"
#include "web/queries/owners.hpp"

// Pieces that several pages write.
namespace orvane::web::pages {

// A table with a head row of column names and the rows as given (each row a list of cells).
Markup table(std::initializer_list<std::string_view> head,
             const std::vector<std::vector<Markup>>& rows, std::string_view emptyText);

// A list of labelled values ("Surname: Whitfield"); empty values are left out.
Markup details(std::initializer_list<std::pair<std::string_view, std::string>> items);

// The address links of an owner as a table, the current or the ended ones; current addresses
// link to the address form that changes them and have a button (in a form with the session's
// `token`) that asks to end them.
Markup addressTable(const std::vector<queries::AddressLink>& links, const OwnerKind& kind,
                    std::int32_t owner, bool current, const Markup& token = {});

// The numbered pages of a list of `pages` pages, keeping its search: the page shown, the first
// and the last, those around the one shown, and the previous and next.
Markup pager(std::string_view path, const std::string& search, int pageNumber, int pages);

// One line of an address, its non-empty parts joined by ", ".
std::string addressLine(const queries::AddressLink& link);

// The owner's current telephone numbers and (unless a page has forms for them) e-mail addresses
// as one table.
Markup numberTable(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                   bool withEmails = true);

// 404 ("There is no person number 12.").
PageError noSuchOwner(const OwnerKind& kind, std::int32_t key);

// The owner's display name; 404 when there is no such owner.
std::string existingOwnerName(const std::string& connection, const OwnerKind& kind,
                              std::int32_t key);

// The page of an address owner: its details, numbers, addresses current and ended, and related
// records.
void showOwner(Page& page, const OwnerKind& kind, std::int32_t key, std::string_view title,
               std::string_view detailsTitle, const Markup& detailsMarkup,
               const Markup& numbersMarkup, std::string_view relatedTitle, const Markup& related,
               const Markup& summary = {}, int status = 200);

// The current lookup references of a lookup type ("ADDT") as the comma list the form builders
// take.
std::string lookupList(const std::string& connection, std::string_view typeCode,
                       queries::Codes codes = queries::Codes::Any);
// References as the comma list the form builders take.
std::string refList(const std::vector<std::int32_t>& refs);
// The first number of a comma list; 0 for an empty one.
std::int32_t firstOf(const std::string& list);

// Adds a current telephone number of a person or an organisation through InsertTelephoneNumber
// and gives the call's result ("False" when the database refused the number).
std::string addTelephoneNumber(const OwnerKind& kind, std::int32_t owner, std::int32_t type,
                               const std::string& stdCode, const std::string& number,
                               const std::string& extension, bool main);
// The page number of a list from the query string (1 when absent).
int listPage(const Page& page);

// Asks on a page of its own whether to end a number or an address (`what`, "the number"): its
// button posts `end` and `confirmed` to `action`, its link goes `back` unchanged.
void askToEnd(Page& page, const std::string& title, const std::string& question,
              const std::string& action, const std::string& what, const std::string& back);

}  // namespace orvane::web::pages
