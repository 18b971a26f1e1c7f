#include <string_view>

#include "web/pages/pages.hpp"
#include "web/site.hpp"
#include "web/users.hpp"

namespace orvane::web::pages {

namespace {

// Where to go after signing in: a path of this site only, never another site's address. Only
// the characters of the site's own paths pass, so no "//", backslash, control character or line
// break can turn it into another address or another header. Scanned by hand and bounded, since
// anyone may post the sign-in form.
std::string localPath(const std::string& next) {
  constexpr std::size_t kLongest = 2048;
  constexpr std::string_view kAllowed = "_.~%=&?/-";
  if (next.empty() || next.size() > kLongest || next[0] != '/' || next.rfind("//", 0) == 0) {
    return "/";
  }
  for (const char c : next) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || kAllowed.find(c) != std::string_view::npos;
    if (!allowed) return "/";
  }
  return next;
}

void showSignIn(Page& page, const std::string& next, const std::string& user,
                const std::string& failure, int status) {
  const Markup message =
      failure.empty() ? Markup() : element("p", {{"class", "form-errors"}}, Markup::text(failure));
  page.show("Sign in",
            renderTemplate("sign_in", {{"token", page.tokenField()},
                                       {"next", Markup::text(next)},
                                       {"user", Markup::text(user)},
                                       {"message", message}}),
            status);
}

}  // namespace

void home(Page& page) { page.show("Welcome", renderTemplate("home", {})); }

void signInForm(Page& page) {
  if (page.site().users.empty()) {
    page.redirect("/");
    return;
  }
  showSignIn(page, localPath(page.query("next")), "", "", 200);
}

void signIn(Page& page) {
  const std::string next = localPath(page.form("next"));
  const std::string user = page.form("user");
  if (page.site().users.empty() || !page.site().users.verify(user, page.form("password"))) {
    showSignIn(page, next, user, "Unknown user name or wrong password.", 401);
    return;
  }
  Session signedIn = page.site().sessions.renew(page.session());
  signedIn.user = user;
  page.session() = signedIn;
  page.redirect(next);
}

void signOut(Page& page) {
  page.site().sessions.remove(page.session().id);
  page.session() = page.site().sessions.create();
  page.redirect(page.site().users.empty() ? "/" : "/login");
}

}  // namespace orvane::web::pages
