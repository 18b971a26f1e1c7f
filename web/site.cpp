#include "web/site.hpp"

#include <arpa/inet.h>

#include <iostream>
#include <regex>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/request_scope.hpp"
#include "web/assets.hpp"
#include "web/http_server.hpp"
#include "web/late_bound.hpp"
#include "web/page.hpp"
#include "web/routes.hpp"
#include "web/users.hpp"

namespace orvane::web {

namespace {

constexpr std::string_view kSessionCookie = "orvane_session";
// No route matches a longer path, so that no route's pattern walks an unbounded text.
constexpr std::size_t kLongestPath = 1024;

// Scripts, styles and images of the site's own origin only: a value that slipped through
// encoding still could not run a script, and no other site may frame a page or receive a form.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

struct CompiledRoute {
  const Route* route;
  std::regex pattern;
};

std::string cookieValue(const HttpRequest& request, std::string_view name) {
  const std::string header = request.header("Cookie");
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string_view item(header.data() + at, end - at);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (item.size() > name.size() && item.substr(0, name.size()) == name &&
        item[name.size()] == '=') {
      return std::string(item.substr(name.size() + 1));
    }
    at = end + 1;
  }
  return {};
}

FormValues toFormValues(std::string_view text) {
  FormValues values;
  for (auto& [name, value] : parseQueryText(text))
    values.emplace(std::move(name), std::move(value));
  return values;
}

// The text with every mention of the database's connection string (and, for an embedded
// database, of its file) replaced, so that no page shows where the data lives or how to sign in.
std::string withoutConnection(std::string text, const std::string& connectionString) {
  std::vector<std::string> secrets{connectionString};
  if (connectionString.rfind("sqlite:", 0) == 0 && connectionString.size() > 7) {
    secrets.push_back(connectionString.substr(7));
  }
  for (const std::string& secret : secrets) {
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
      text.replace(at, secret.size(), "[the database]");
    }
  }
  return text;
}

}  // namespace

int statusOfLibraryError(const Error& failure) {
  // SQLSTATE class 08 is a connection exception; 57P is a server shutting down or restarting
  // (PostgreSQL's operator intervention): both end once the database is back.
  const std::string& state = failure.sqlState;
  if (state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0) return 503;
  switch (failure.number) {
    case err::ConnectionFailed:
      return 503;
    case err::NoCurrentRecord:
      return 404;
    case err::InvalidProcedureCall:
    case err::Overflow:
    case err::TypeMismatch:
      return 400;
    default:
      return 500;
  }
}

namespace {

std::string_view statusTitle(int status) {
  switch (status) {
    case 400:
      return "The request could not be used";
    case 401:
      return "Sign-in failed";
    case 403:
      return "Not allowed";
    case 404:
      return "Not found";
    case 405:
      return "Not allowed here";
    case 413:
      return "Too much data";
    case 503:
      return "The database is not available";
    default:
      return "Something went wrong";
  }
}

void showError(Page& page, int status, const std::string& message, const Markup& details,
               const std::string& listPath = {}, const std::string& listName = {}) {
  const Markup list =
      listPath.empty()
          ? Markup()
          : element("a", {{"href", listPath}}, Markup::text(listName)) + Markup::literal(" · ");
  page.show(statusTitle(status),
            renderTemplate("error", {{"message", Markup::text(message)},
                                     {"library", details},
                                     {"list", list},
                                     {"back", Markup::text(page.path())}}),
            status);
}

// The host a request names, without its port ("127.0.0.1", "::1", "localhost").
std::string hostOf(const std::string& header) {
  if (!header.empty() && header.front() == '[') {
    const std::size_t close = header.find(']');
    return close == std::string::npos ? header : header.substr(1, close - 1);
  }
  return header.substr(0, header.find(':'));
}

}  // namespace

bool isLoopback(const std::string& address) {
  if (address == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

struct Site::Impl {
  explicit Impl(SiteOptions siteOptions)
      : options(std::move(siteOptions)),
        sessions(options.connectionString, options.sessions),
        throttle(options.signIn) {}

  SiteOptions options;
  UserFile users;
  SessionStore sessions;
  SignInThrottle throttle;
  SiteContext context{options, users, sessions, throttle};
  std::vector<CompiledRoute> routes;
  std::unique_ptr<HttpServer> server;

  HttpResponse answer(const HttpRequest& request);
  void runPage(const CompiledRoute* route, bool otherMethod, Page& page, const HttpRequest& request,
               const std::optional<Error>& sessionFailure);
  void dispatch(const CompiledRoute* route, bool otherMethod, Page& page,
                const HttpRequest& request);
};

// The checks every page makes, then the page's handler: the one place a request reaches its page.
void Site::Impl::dispatch(const CompiledRoute* route, bool otherMethod, Page& page,
                          const HttpRequest& request) {
  if (route == nullptr && otherMethod) {
    throw PageError(405, "This address does not take that kind of request.");
  }
  if (route == nullptr) throw notFound("There is no page at this address.");
  const bool signedOut = !users.empty() && page.session().user.empty();
  if (signedOut && route->route->access == Access::SignedIn) {
    if (page.method() == "GET") {
      page.redirect("/login?next=" + encodeUrlComponent(request.target));
      return;
    }
    throw PageError(403, "Sign in first.");
  }
  if (page.method() == "POST" && !sameSecret(page.form("_token"), page.session().token)) {
    throw PageError(403,
                    "This form has expired or did not come from this site. Open the page "
                    "again and send it once more.");
  }
  const RequestScope requestScope;
  beginRequestState(options.connectionString, page.session().textId, request.remoteAddress);
  route->route->handle(page);
}

// Runs the page and writes back what it changed of its session; a failure of either is shown as
// the page.
void Site::Impl::runPage(const CompiledRoute* route, bool otherMethod, Page& page,
                         const HttpRequest& request, const std::optional<Error>& sessionFailure) {
  const Session before = page.session();
  try {
    if (sessionFailure) throw *sessionFailure;
    try {
      dispatch(route, otherMethod, page, request);
    } catch (const PageError& refusal) {
      showError(page, refusal.status, refusal.what(), {}, refusal.listPath, refusal.listName);
    }
    sessions.save(before, page.session());
  } catch (const Error& failure) {
    const std::string description =
        withoutConnection(failure.description, options.connectionString);
    std::cerr << "orvane serve: " << page.method() << " " << page.path() << ": " << failure.number
              << ": " << description << "\n";
    showError(
        page, statusOfLibraryError(failure),
        "The library reported an error while preparing this page.",
        element("p", {{"class", "library-error"}},
                Markup::text("Error " + std::to_string(failure.number) + ": " + description)));
  } catch (const std::exception& fault) {
    std::cerr << "orvane serve: " << page.method() << " " << page.path() << ": " << fault.what()
              << "\n";
    showError(page, 500, "The site could not prepare this page.", {});
  }
}

HttpResponse Site::Impl::answer(const HttpRequest& request) {
  HttpResponse response;
  response.headers = {{"Content-Security-Policy", std::string(kContentSecurityPolicy)},
                      {"X-Content-Type-Options", "nosniff"},
                      {"X-Frame-Options", "DENY"},
                      {"Referrer-Policy", "same-origin"}};

  // Without users, nobody signs in and only this machine may connect; a page of another site
  // that makes its name point at this machine (DNS rebinding) still names itself in the Host
  // header, and is refused here.
  if (users.empty() && !isLoopback(hostOf(request.header("Host")))) {
    response.status = 421;
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    response.body = "This site answers to this machine's own address only.\n";
    return response;
  }

  // HEAD is answered as GET (the server sends the head only), as monitors and proxies' health
  // checks ask.
  const std::string method = request.method == "HEAD" ? "GET" : request.method;
  if (method == "GET") {
    if (const std::optional<Asset> asset = findAsset(request.path)) {
      response.headers.emplace_back("Cache-Control", "no-cache");
      response.headers.emplace_back("Content-Type", asset->contentType);
      response.body = asset->body;
      return response;
    }
  }
  response.headers.emplace_back("Cache-Control", "no-store");

  const CompiledRoute* route = nullptr;
  std::smatch match;
  bool otherMethod = false;
  for (const CompiledRoute& candidate : routes) {
    if (request.path.size() > kLongestPath) break;
    if (!std::regex_match(request.path, match, candidate.pattern)) continue;
    if (candidate.route->method == method) {
      route = &candidate;
      break;
    }
    otherMethod = true;
  }
  std::vector<std::string> parts;
  if (route != nullptr) {
    for (const auto& group : match) parts.push_back(group.str());
  }

  FormValues form;
  if (method == "POST" &&
      request.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
    form = toFormValues(request.body);
  }
  const std::string cookie = cookieValue(request, kSessionCookie);
  // The session comes from the database; when that fails, the page shows the failure, under the
  // browser's own cookie so that it keeps its session for when the database is back.
  Session session;
  std::optional<Error> sessionFailure;
  try {
    session = sessions.fromCookie(cookie);
  } catch (const Error& failure) {
    sessionFailure = failure;
    session.id = randomToken();
    session.token = randomToken();
  }
  const std::size_t question = request.target.find('?');
  const std::string rawQuery =
      question == std::string::npos ? std::string() : request.target.substr(question + 1);
  Page page(context, std::move(session), method, request.path, rawQuery, toFormValues(rawQuery),
            std::move(form), std::move(parts), request.remoteAddress);

  runPage(route, otherMethod, page, request, sessionFailure);

  const std::string newCookie = SessionStore::cookieOf(page.session());
  if (!sessionFailure && newCookie != cookie) {
    response.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" + newCookie +
                                                    "; Path=/; HttpOnly; SameSite=Strict");
  }
  for (const auto& [name, value] : page.headers()) response.headers.emplace_back(name, value);
  response.headers.emplace_back("Content-Type", page.contentType());
  response.status = page.status();
  response.body = page.body();
  return response;
}

Site::Site(SiteOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  Impl& site = *impl_;
  if (site.options.connectionString.empty()) throw SiteOptionError("no database given (--db)");
  if (!site.options.usersFile.empty()) {
    try {
      site.users = UserFile::load(site.options.usersFile);
    } catch (const std::runtime_error& failure) {
      throw SiteOptionError(failure.what());
    }
    if (site.users.empty()) {
      throw SiteOptionError("the users file " + site.options.usersFile +
                            " holds no users; add one with orvane passwd");
    }
  } else if (!isLoopback(site.options.bindAddress)) {
    throw SiteOptionError("listening on " + site.options.bindAddress +
                          " needs --users FILE, so that every page asks for a sign-in");
  }
  if (site.options.threads == 0) throw SiteOptionError("the site needs at least one thread");

  for (const Route& route : routes()) {
    site.routes.push_back({&route, std::regex(std::string(route.pattern))});
  }

  site.server = std::make_unique<HttpServer>(
      site.options.limits, site.options.threads,
      [&site](const HttpRequest& request) { return site.answer(request); });
}

Site::~Site() = default;

int Site::bind() {
  Impl& site = *impl_;
  const std::string& host = site.options.bindAddress;
  try {
    return site.server->bind(host, site.options.port);
  } catch (const std::runtime_error&) {
    throw SiteOptionError("cannot listen on " + host + " port " +
                          std::to_string(site.options.port) + " (is another program using it?)");
  }
}

bool Site::serve() { return impl_->server->serve(); }

void Site::stop() { impl_->server->stop(); }

}  // namespace orvane::web
