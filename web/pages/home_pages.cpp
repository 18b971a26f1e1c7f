#include <algorithm>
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
  if (page.site().users.empty()) {
    showSignIn(page, next, user, "Unknown user name or wrong password.", 401);
    return;
  }
  // A refused attempt is answered at once, without hashing, so that guessing costs the site
  // nothing and holds no worker.
  SignInThrottle& throttle = page.site().throttle;
  const std::string& address = page.clientAddress();
  const auto [verdict, permit] = throttle.admit(user, address);
  switch (verdict) {
    case SignInThrottle::Verdict::Locked:
      showSignIn(page, next, user,
                 "Too many failed sign-ins for this user name from this address. Try again in " +
                     std::to_string(std::max<long>(1, page.options().signIn.lock.count() / 60)) +
                     " minutes.",
                 429);
      return;
    case SignInThrottle::Verdict::Slowed:
      showSignIn(page, next, user,
                 "Too many failed sign-ins for this user name. Wait a moment and try again.", 429);
      return;
    case SignInThrottle::Verdict::Busy:
      showSignIn(page, next, user,
                 "The site is checking other sign-ins. Wait a moment and try again.", 429);
      return;
    case SignInThrottle::Verdict::Allowed:
      break;
  }
  if (!page.site().users.verify(user, page.form("password"))) {
    throttle.failed(user, address);
    showSignIn(page, next, user, "Unknown user name or wrong password.", 401);
    return;
  }
  throttle.succeeded(user, address);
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
