#pragma once

#include <span>
#include <string_view>

#include "web/page.hpp"

namespace orvane::web {

// Who may reach a page when the site has users.
enum class Access { Anyone, SignedIn };

// One page of the site: the method, the path as a regular expression whose groups the handler
// reads with Page::pathNumber, and the handler.
struct Route {
  std::string_view method;
  std::string_view pattern;
  void (*handle)(Page& page);
  Access access = Access::SignedIn;
};

// Every page of the site, in one list.
std::span<const Route> routes();

}  // namespace orvane::web
