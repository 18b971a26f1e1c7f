/*
 * Runs a web site inside the test process and talks to it over HTTP. SiteTest prepares the
 * database and holds one ServedSite, whose own thread serves until the object is destroyed. A
 * Visitor sends requests to that port and carries the session cookie and form token found in one
 * response into the next request. The site has to be gone before the database fixture tears down.
 */
#include "served_site.hpp"

#include <unistd.h>

#include <regex>

#include "web/users.hpp"

namespace orvane::test {

ServedSite::ServedSite(web::SiteOptions options)
    : site_([&options] {
        // Address and port are set here whatever the caller passed. Port 0 lets the system choose
        // a free one, which bind() returns; members initialise in declaration order, so the port
        // is bound before the thread serves.
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        return options;
      }()),
      port_(site_.bind()),
      serving_([this] { site_.serve(); }) {}

ServedSite::~ServedSite() {
  // Without stop() first, join() would wait on a serve() that goes on.
  site_.stop();
  serving_.join();
}

httplib::Headers Visitor::headers() const {
  httplib::Headers headers;
  if (!cookie_.empty()) headers.emplace("Cookie", "orvane_session=" + cookie_);
  return headers;
}

void Visitor::remember(const httplib::Result& result) {
  if (!result) return;
  static const std::regex kCookie("orvane_session=([0-9a-zA-Z]+)");
  static const std::regex kToken("name=\"_token\" value=\"([0-9a-f]+)\"");
  std::smatch found;
  const std::string setCookie = result->get_header_value("Set-Cookie");
  // A response without a cookie or token leaves the remembered value as it was.
  if (std::regex_search(setCookie, found, kCookie)) cookie_ = found[1];
  if (std::regex_search(result->body, found, kToken)) token_ = found[1];
}

httplib::Result Visitor::get(const std::string& path) {
  httplib::Result result = client_.Get(path.c_str(), headers());
  remember(result);
  return result;
}

httplib::Result Visitor::post(const std::string& path, httplib::Params fields) {
  fields.emplace("_token", token_);
  return postAsIs(path, fields);
}

httplib::Result Visitor::postAsIs(const std::string& path, const httplib::Params& fields) {
  httplib::Result result = client_.Post(path.c_str(), headers(), fields);
  remember(result);
  return result;
}

void SiteTest::SetUp() {
  DatabaseTest::SetUp();
  loadSample();
  serve(siteOptions());
}

web::SiteOptions SiteTest::siteOptions() {
  web::SiteOptions options;
  options.reportHashKey = kReportHashKey;
  options.cpdTemplate = ORVANE_SOURCE_DIR "/schema/sample/cpd_template.dotx";
  return options;
}

void SiteTest::TearDown() {
  // The workers' pooled connections close with their threads, before the database is dropped.
  site_.reset();
  DatabaseTest::TearDown();
}

void SiteTest::serve(web::SiteOptions options) {
  site_.reset();
  options.connectionString = connectionString();
  site_ = std::make_unique<ServedSite>(std::move(options));
}

std::filesystem::path aliceUsersFile(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orvane-web-users-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / name;
  // setPassword() keeps other users' lines, so an earlier file has to go first.
  std::filesystem::remove(file);
  web::setPassword(file, "alice", "correct horse");
  return file;
}

std::string bodyOf(const httplib::Result& result) {
  return result ? result->body : "request failed: " + httplib::to_string(result.error());
}

}  // namespace orvane::test
