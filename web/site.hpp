#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "orvane/error.hpp"
#include "web/http_server.hpp"
#include "web/session.hpp"
#include "web/sign_in_throttle.hpp"

namespace orvane::web {

// How `orvane serve` runs the site.
struct SiteOptions {
  // The database every page works on.
  std::string connectionString;
  // The address to listen on; anything but a loopback address needs `usersFile`.
  std::string bindAddress = "127.0.0.1";
  // 0 chooses a free port.
  int port = 8080;
  // Users who may sign in; empty: nobody signs in, which is allowed on a loopback address only.
  std::string usersFile;
  // Worker threads; each request is served start to end by one of them.
  std::size_t threads = 8;
  // The key of the checksums of report links; without it the site renders no report links.
  std::optional<std::string> reportHashKey;
  // The template of CPD statements (.dotx or .docx); empty: the site offers no statements.
  std::string cpdTemplate;
  // What one client may take of the server: header and body sizes, deadlines, connections.
  HttpLimits limits;
  // How long sessions live and how many anonymous ones are kept.
  SessionLimits sessions;
  // How failed sign-ins are locked and slowed, and how many passwords are hashed at once.
  ThrottleLimits signIn;
};

// Options that do not make a site: another address without users, an unreadable users file.
struct SiteOptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the address is one of this machine's loopback addresses (127.0.0.0/8, ::1, localhost).
bool isLoopback(const std::string& address);

// The HTTP status of a page that failed with the library's error: 503 while the database cannot
// be reached (a connection that failed or was cut), 404 for a missing record, 400 for input that
// does not convert, else 500.
int statusOfLibraryError(const Error& failure);

// The reference web site over one HTTP server.
class Site {
 public:
  // Checks the options and reads the users file; SiteOptionError when they do not make a site.
  explicit Site(SiteOptions options);
  ~Site();
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  // Binds the address and port; the port bound (the one chosen for port 0). SiteOptionError
  // when the address cannot be bound.
  int bind();
  // Serves requests until stop(); false when the server failed.
  bool serve();
  // Makes serve() return once the requests in hand are answered; safe from any thread.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvane::web
