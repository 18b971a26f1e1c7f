#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/markup.hpp"
#include "web/session.hpp"
#include "web/sign_in_throttle.hpp"

namespace orvane::web {

struct SiteOptions;
class UserFile;

// What every request of one site shares.
struct SiteContext {
  const SiteOptions& options;
  const UserFile& users;
  SessionStore& sessions;
  SignInThrottle& throttle;
};

// A request the site refuses with a page of its own: the status and a message for the user, and
// for a record that does not exist the list it belongs to, so that the user can go on from there.
struct PageError : std::runtime_error {
  int status;
  // The list's address ("/people") and its name ("All people"); empty: none is offered.
  std::string listPath, listName;
  PageError(int status, const std::string& message, std::string listPath = {},
            std::string listName = {})
      : std::runtime_error(message),
        status(status),
        listPath(std::move(listPath)),
        listName(std::move(listName)) {}
};
// 404 with the message, and the list of such records when given.
PageError notFound(const std::string& message, std::string listPath = {},
                   std::string listName = {});
// 400 with the message.
PageError badRequest(const std::string& message);

// Values of a query string or a posted form, several per name where a form sends them.
using FormValues = std::multimap<std::string, std::string, std::less<>>;

// What a handler sees of one request and what it answers. It knows nothing of the HTTP library,
// so that the pages read as page scripts do.
class Page {
 public:
  Page(const SiteContext& site, Session session, std::string method, std::string path,
       std::string rawQuery, FormValues query, FormValues form, std::vector<std::string> pathParts,
       std::string clientAddress = {});

  const SiteOptions& options() const { return site_.options; }
  const SiteContext& site() const { return site_; }
  // The request's session; a handler may replace it (signing in or out), and the site then
  // hands the browser the new session's cookie.
  Session& session() { return session_; }
  const std::string& method() const { return method_; }
  const std::string& path() const { return path_; }
  // The address of the client that sent the request ("127.0.0.1").
  const std::string& clientAddress() const { return clientAddress_; }

  // The query string as the browser sent it, undecoded and in its order.
  const std::string& rawQuery() const { return rawQuery_; }
  // The first value of a query-string parameter, or empty text.
  std::string query(std::string_view name) const;
  // The first posted value of a form field, or empty text.
  std::string form(std::string_view name) const;
  // Whether the form posted a field of that name.
  bool posted(std::string_view name) const;
  // Every posted value of a form field, in order.
  std::vector<std::string> formValues(std::string_view name) const;
  // A posted or query value read as a record number or other whole number; `fallback` when
  // empty, 400 when it is no whole number of 32 bits.
  std::int32_t number(const std::string& text, std::int32_t fallback = 0) const;
  // The number matched by the route's n-th group (from 1); 404 when it does not fit.
  std::int32_t pathNumber(std::size_t group) const;
  // The text matched by the route's n-th group (from 1).
  const std::string& pathText(std::size_t group) const { return pathParts_.at(group); }

  // The hidden input that carries the session's token in every form the site writes.
  Markup tokenField() const;
  // Keeps a message for the next page the session is shown.
  void flash(std::string message) { session_.flash = std::move(message); }

  // Answers with a page of the site's layout.
  void show(std::string_view title, const Markup& body, int status = 200);
  // Answers with another content type (a document, JSON, an asset).
  void send(std::string body, std::string contentType, int status = 200);
  // Sends the browser on to another address of the site (303 See Other).
  void redirect(std::string location);
  // Adds a response header.
  void header(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
  }

  int status() const { return status_; }
  const std::string& body() const { return body_; }
  const std::string& contentType() const { return contentType_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

 private:
  const SiteContext& site_;
  Session session_;
  std::string method_;
  std::string path_;
  std::string rawQuery_;
  FormValues query_;
  FormValues form_;
  std::vector<std::string> pathParts_;
  std::string clientAddress_;

  int status_ = 200;
  std::string body_;
  std::string contentType_ = "text/html; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers_;
};

// The layout around every page of the site: navigation, the session's message, the content.
std::string layoutPage(Session& session, std::string_view title, const Markup& body);

}  // namespace orvane::web
