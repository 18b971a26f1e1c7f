#include "web/site.hpp"

#include <arpa/inet.h>
#include <httplib.h>

#include <atomic>
#include <iostream>
#include <regex>
#include <thread>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/request_scope.hpp"
#include "web/assets.hpp"
#include "web/late_bound.hpp"
#include "web/page.hpp"
#include "web/routes.hpp"
#include "web/users.hpp"

namespace orvane::web {

namespace {

constexpr std::string_view kSessionCookie = "orvane_session";
// Posted forms are small; a body beyond this is refused before it is read.
constexpr std::size_t kBodyLimit = std::size_t{2} * 1024 * 1024;

// Scripts, styles and images of the site's own origin only: a value that slipped through
// encoding still could not run a script, and no other site may frame a page or receive a form.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

struct CompiledRoute {
  const Route* route;
  std::regex pattern;
};

std::string cookieValue(const httplib::Request& request, std::string_view name) {
  const std::string header = request.get_header_value("Cookie");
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

FormValues toFormValues(const httplib::Params& params) {
  return FormValues(params.begin(), params.end());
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

// The HTTP status of a library failure: a database that cannot be reached is the server's
// trouble for now, input that does not convert is the request's, a missing record is not found.
int statusOfLibraryError(long number) {
  switch (number) {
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
  SiteOptions options;
  UserFile users;
  SessionStore sessions;
  SiteContext context{options, users, sessions};
  std::vector<CompiledRoute> routes;
  httplib::Server server;
  // A stop that arrives before the server runs must not be lost: serve() then returns at once,
  // and a stop during its start waits until the server runs to stop it.
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> serving{false};

  void answer(const httplib::Request& request, httplib::Response& response, const FormValues& form);
  void runPage(const CompiledRoute* route, Page& page, const httplib::Request& request);
};

void Site::Impl::runPage(const CompiledRoute* route, Page& page, const httplib::Request& request) {
  try {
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
    beginRequestState(options.connectionString, page.session().textId, request.remote_addr);
    route->route->handle(page);
  } catch (const PageError& refusal) {
    showError(page, refusal.status, refusal.what(), {}, refusal.listPath, refusal.listName);
  } catch (const Error& failure) {
    const std::string description =
        withoutConnection(failure.description, options.connectionString);
    std::cerr << "orvane serve: " << page.method() << " " << page.path() << ": " << failure.number
              << ": " << description << "\n";
    showError(
        page, statusOfLibraryError(failure.number),
        "The library reported an error while preparing this page.",
        element("p", {{"class", "library-error"}},
                Markup::text("Error " + std::to_string(failure.number) + ": " + description)));
  } catch (const std::exception& fault) {
    std::cerr << "orvane serve: " << page.method() << " " << page.path() << ": " << fault.what()
              << "\n";
    showError(page, 500, "The site could not prepare this page.", {});
  }
}

void Site::Impl::answer(const httplib::Request& request, httplib::Response& response,
                        const FormValues& form) {
  response.set_header("Content-Security-Policy", std::string(kContentSecurityPolicy));
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "same-origin");

  // Without users, nobody signs in and only this machine may connect; a page of another site
  // that makes its name point at this machine (DNS rebinding) still names itself in the Host
  // header, and is refused here.
  if (users.empty() && !isLoopback(hostOf(request.get_header_value("Host")))) {
    response.status = 421;
    response.set_content("This site answers to this machine's own address only.\n",
                         "text/plain; charset=utf-8");
    return;
  }

  if (request.method == "GET") {
    if (const std::optional<Asset> asset = findAsset(request.path)) {
      response.set_header("Cache-Control", "no-cache");
      response.set_content(asset->body, asset->contentType.c_str());
      response.status = 200;
      return;
    }
  }
  response.set_header("Cache-Control", "no-store");

  const CompiledRoute* route = nullptr;
  std::smatch match;
  bool otherMethod = false;
  for (const CompiledRoute& candidate : routes) {
    if (!std::regex_match(request.path, match, candidate.pattern)) continue;
    if (candidate.route->method == request.method) {
      route = &candidate;
      break;
    }
    otherMethod = true;
  }
  std::vector<std::string> parts;
  if (route != nullptr) {
    for (const auto& group : match) parts.push_back(group.str());
  }

  const std::string cookie = cookieValue(request, kSessionCookie);
  std::optional<Session> session = cookie.empty() ? std::nullopt : sessions.find(cookie);
  const std::size_t question = request.target.find('?');
  Page page(context, session ? *session : sessions.create(), request.method, request.path,
            question == std::string::npos ? std::string() : request.target.substr(question + 1),
            toFormValues(request.params), form, std::move(parts));

  if (route == nullptr && otherMethod) {
    showError(page, 405, "This address does not take that kind of request.", {});
  } else {
    runPage(route, page, request);
  }

  sessions.save(page.session());
  if (page.session().id != cookie) {
    response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + page.session().id +
                                          "; Path=/; HttpOnly; SameSite=Strict");
  }
  for (const auto& [name, value] : page.headers()) response.set_header(name.c_str(), value);
  response.status = page.status();
  response.set_content(page.body(), page.contentType().c_str());
}

Site::Site(SiteOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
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

  const std::size_t threads = site.options.threads;
  site.server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  site.server.set_keep_alive_max_count(100);
  // The headers and the body of a response leave in separate writes; with Nagle's rule a client
  // that keeps its connection open would wait for its delayed acknowledgement (some 40 ms) before
  // every page after the first.
  site.server.set_tcp_nodelay(true);
  site.server.set_payload_max_length(kBodyLimit);
  site.server.Get(".*", [&site](const httplib::Request& request, httplib::Response& response) {
    site.answer(request, response, {});
  });
  site.server.Post(".*", [&site](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
    std::string body;
    const bool read = reader([&body](const char* data, std::size_t length) {
      body.append(data, length);
      return body.size() <= kBodyLimit;
    });
    FormValues form;
    if (read &&
        request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
            0) {
      httplib::Params params;
      httplib::detail::parse_query_text(body, params);
      form = toFormValues(params);
    }
    site.answer(request, response, form);
  });
}

Site::~Site() = default;

int Site::bind() {
  Impl& site = *impl_;
  const std::string& host = site.options.bindAddress;
  int port = site.options.port;
  if (port == 0) {
    port = site.server.bind_to_any_port(host);
    if (port < 0) throw SiteOptionError("cannot listen on " + host);
  } else if (!site.server.bind_to_port(host, port)) {
    throw SiteOptionError("cannot listen on " + host + " port " + std::to_string(port) +
                          " (is another program using it?)");
  }
  return port;
}

bool Site::serve() {
  Impl& site = *impl_;
  site.serving = true;
  if (site.stopRequested) {
    site.serving = false;
    return true;
  }
  const bool served = site.server.listen_after_bind();
  site.serving = false;
  return served;
}

void Site::stop() {
  Impl& site = *impl_;
  site.stopRequested = true;
  while (site.serving && !site.server.is_running()) std::this_thread::yield();
  site.server.stop();
}

}  // namespace orvane::web
