/*
 * Holds the table that ties a method and path pattern to the handler of a page. A handler gets the
 * numbers in its path from the pattern's groups, so a pattern and its handler have to change
 * together.
 */
#include "web/routes.hpp"

#include "web/pages/pages.hpp"

namespace orvane::web {

std::span<const Route> routes() {
  using namespace pages;
  // The array is static because the returned span only points at it and must stay valid after the
  // call. A route that names no access gets Access::SignedIn, so a new page is closed unless it
  // says otherwise; the sign-in pages are open because nobody could sign in without them. Groups
  // count from the left: in "/(people|organisations|contacts)/(\d+)/address/(\d+)/end" the first
  // is the kind, the second the record and the third the address. "/people/new" cannot be taken
  // for "/people/(\d+)", since \d matches digits only.
  static constexpr Route kRoutes[] = {
      {"GET", "/", home},
      {"GET", "/login", signInForm, Access::Anyone},
      {"POST", "/login", signIn, Access::Anyone},
      {"POST", "/logout", signOut, Access::Anyone},
      {"GET", "/people", people},
      {"GET", "/people/new", newPerson},
      {"GET", "/people/choices", personChoiceList},
      {"POST", "/people/new", createPerson},
      {"GET", "/people/(\\d+)", person},
      {"POST", "/people/(\\d+)", savePerson},
      {"POST", "/people/(\\d+)/telephones", addTelephone},
      {"POST", "/people/(\\d+)/telephones/(\\d+)", saveTelephone},
      {"POST", "/people/(\\d+)/emails", addEmail},
      {"POST", "/people/(\\d+)/emails/(\\d+)", saveEmail},
      {"GET", "/organisations", organisations},
      {"GET", "/organisations/new", newOrganisation},
      {"POST", "/organisations/new", createOrganisation},
      {"GET", "/organisations/(\\d+)", organisation},
      {"POST", "/organisations/(\\d+)", saveOrganisation},
      {"POST", "/organisations/(\\d+)/contacts", addContact},
      {"POST", "/organisations/(\\d+)/telephones", addOrganisationTelephone},
      {"POST", "/organisations/(\\d+)/telephones/(\\d+)", saveOrganisationTelephone},
      {"POST", "/organisations/(\\d+)/emails", addOrganisationEmail},
      {"POST", "/organisations/(\\d+)/emails/(\\d+)", saveOrganisationEmail},
      {"GET", "/contacts/(\\d+)", contact},
      {"POST", "/contacts/(\\d+)/end", endContact},
      {"POST", "/contacts/(\\d+)/emails", addContactEmail},
      {"POST", "/contacts/(\\d+)/emails/(\\d+)", saveContactEmail},
      {"GET", "/(people|organisations|contacts)/(\\d+)/address", addressForm},
      {"POST", "/(people|organisations|contacts)/(\\d+)/address", saveAddress},
      {"POST", "/(people|organisations|contacts)/(\\d+)/address/(\\d+)/end", endAddress},
      {"GET", "/postcodes", postcodeAddresses},
      {"GET", "/duplicates", duplicates},
      {"GET", "/mailmerge", mailMerge},
      {"POST", "/mailmerge", mergeMail},
      {"GET", "/reports", reports},
      {"GET", "/reports/render", reportPage},
      {"GET", "/reports/render\\.csv", reportPageCsv},
      {"GET", "/reports/(\\d+)", report},
      {"POST", "/reports/(\\d+)/pages", createPageInstance},
      {"GET", "/reports/(\\d+)/pages/(\\d+)", pageParameters},
      {"POST", "/reports/(\\d+)/pages/(\\d+)", savePageParameters},
      {"GET", "/reports/(\\d+)/pages/(\\d+)/link", renderLink},
      {"GET", "/people/(\\d+)/cpd/(\\d+)\\.docx", cpdStatement},
      {"GET", "/tools", tools},
      {"POST", "/tools", useTool},
      {"GET", "/settings", settings},
      {"POST", "/settings", saveSettings},
  };
  // The span takes its length from the array, so adding a route needs no count to be updated.
  return kRoutes;
}

}  // namespace orvane::web
