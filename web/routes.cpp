#include "web/routes.hpp"

#include "web/pages/pages.hpp"

namespace orvane::web {

std::span<const Route> routes() {
  using namespace pages;
  static constexpr Route kRoutes[] = {
      {"GET", "/", home},
      {"GET", "/login", signInForm, Access::Anyone},
      {"POST", "/login", signIn, Access::Anyone},
      {"POST", "/logout", signOut, Access::Anyone},
      {"GET", "/people", people},
      {"GET", "/people/(\\d+)", person},
      {"GET", "/organisations", organisations},
      {"GET", "/organisations/(\\d+)", organisation},
      {"GET", "/contacts/(\\d+)", contact},
      {"GET", "/(people|organisations|contacts)/(\\d+)/address", addressForm},
      {"POST", "/(people|organisations|contacts)/(\\d+)/address", saveAddress},
      {"GET", "/postcodes", postcodeAddresses},
      {"GET", "/duplicates", duplicates},
      {"GET", "/mailmerge", mailMerge},
      {"POST", "/mailmerge", mergeMail},
      {"GET", "/settings", settings},
      {"POST", "/settings", saveSettings},
  };
  return kRoutes;
}

}  // namespace orvane::web
