#pragma once

#include <httplib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>

#include "fixtures/database_fixture.hpp"
#include "web/site.hpp"

namespace orvane::test {

// The site serving on a free loopback port in this process, until destroyed.
class ServedSite {
 public:
  explicit ServedSite(web::SiteOptions options);
  ~ServedSite();
  ServedSite(const ServedSite&) = delete;
  ServedSite& operator=(const ServedSite&) = delete;

  int port() const { return port_; }

 private:
  web::Site site_;
  int port_;
  std::thread serving_;
};

// A client that keeps one session's cookie and the form token of the last page it read, as a
// browser does.
class Visitor {
 public:
  // Paths go out as given, as a browser sends the links of a page.
  explicit Visitor(int port) : client_("127.0.0.1", port) { client_.set_url_encode(false); }

  // GET; the response, with the session cookie and form token it carried remembered.
  httplib::Result get(const std::string& path);
  // POST of a form with the session's token added.
  httplib::Result post(const std::string& path, httplib::Params fields);
  // POST of a form exactly as given, token or none.
  httplib::Result postAsIs(const std::string& path, const httplib::Params& fields);

  const std::string& cookie() const { return cookie_; }
  const std::string& token() const { return token_; }
  // Uses another session's cookie from now on.
  void useCookie(std::string cookie) { cookie_ = std::move(cookie); }

 private:
  httplib::Headers headers() const;
  void remember(const httplib::Result& result);

  httplib::Client client_;
  std::string cookie_;
  std::string token_;
};

// A site on a fresh database with the sample data, on each backend the database tests run on.
class SiteTest : public DatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The key of the report links of the site a test starts with.
  static constexpr const char* kReportHashKey = "key of the tests";
  // The options a test's site starts with: the report key and the sample CPD template.
  static web::SiteOptions siteOptions();
  // Serves the site again with other options (its connection string is the test's database).
  void serve(web::SiteOptions options);
  int port() const { return site_->port(); }

 private:
  std::unique_ptr<ServedSite> site_;
};

// A users file in a scratch folder of the test process, named `name`, in which alice signs in
// with "correct horse".
std::filesystem::path aliceUsersFile(const std::string& name);

// The response's body, or a message naming the failed request.
std::string bodyOf(const httplib::Result& result);

}  // namespace orvane::test
