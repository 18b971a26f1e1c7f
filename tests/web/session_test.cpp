/*
 * Checks that web sessions live in the database and not in one process. The SessionTable tests
 * drive a SessionStore directly: they create a session, save it as a pair of states before and
 * after, find it again and count the rows of web_session. The SharedSessions tests run two sites
 * on one database and send one browser's requests to both, finally through a haproxy that takes
 * the sites in turn. The counts leave out the row '~key', which shares the table but is not a
 * session.
 */
#include "web/session.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixtures/program_run.hpp"
#include "served_site.hpp"
#include "web/users.hpp"

namespace {

namespace fs = std::filesystem;
using orvane::test::bodyOf;
using orvane::test::ServedSite;
using orvane::test::Visitor;
using orvane::web::Session;
using orvane::web::SessionLimits;
using orvane::web::SessionStore;

class SessionTable : public orvane::test::DatabaseTest {
 protected:
  // A stored session made the way a request makes one: unstored, then given a choice.
  Session storedSession(SessionStore& store, const std::string& user, std::int32_t textId) {
    const Session unstored = store.create();
    Session chosen = unstored;
    chosen.user = user;
    chosen.textId = textId;
    // save() gets the state as read and the state wanted, so it can tell which fields the request
    // changed.
    store.save(unstored, chosen);
    std::optional<Session> found = store.find(chosen.id);
    EXPECT_TRUE(found);
    // EXPECT_TRUE does not end the helper, so an empty result must not be dereferenced here.
    return found ? *found : chosen;
  }
  // The default condition is true for each row, which keeps the joined WHERE clause valid when a
  // test wants the full count.
  long sessions(const std::string& where = "1 = 1") {
    return count("web_session", "session_id <> '~key' AND " + where);
  }
};

TEST_P(SessionTable, ARequestWritesBackOnlyWhatItChanged) {
  SessionStore store(connectionString());
  const Session stored = storedSession(store, "", 2);
  // Two requests of the session read it at once; each changes one thing.
  const Session first = *store.find(stored.id);
  const Session second = *store.find(stored.id);
  Session chosen = first;
  chosen.textId = 3;
  store.save(first, chosen);
  Session shown = second;
  shown.flash = "The address is saved.";
  // `second` still holds textId 2, read before the other save made it 3. Writing the whole session
  // back would undo that choice; only the difference from `second`, the flash message, may reach
  // the row.
  store.save(second, shown);

  const std::optional<Session> after = store.find(stored.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->textId, 3);
  EXPECT_EQ(after->flash, "The address is saved.");
  EXPECT_EQ(after->token, stored.token);
}

TEST_P(SessionTable, OnlyASessionAPageNeedsIsStored) {
  SessionStore store(connectionString());
  const Session plain = store.create();
  Session unchanged = plain;
  // Both states are equal, so there is nothing to keep and no row appears.
  store.save(plain, unchanged);
  EXPECT_EQ(sessions(), 0);
  // Its form token is signed: the same id gives the same token, in any process on the database.
  EXPECT_EQ(SessionStore(connectionString()).unstored(plain.id).token, plain.token);
  EXPECT_NE(store.create().token, plain.token);
  Session message = plain;
  message.flash = "Saved.";
  // The message is a difference that the next request must see, so now the row is made. Its token
  // has to equal the one handed out while unstored, or a form already on screen would stop
  // working.
  store.save(plain, message);
  EXPECT_EQ(sessions(), 1);
  ASSERT_TRUE(store.find(plain.id));
  EXPECT_EQ(store.find(plain.id)->token, plain.token);
}

TEST_P(SessionTable, AnonymousSessionsAreCappedAndNeverPushASignedInOneOut) {
  SessionLimits limits;
  limits.anonymousCapacity = 3;
  SessionStore store(connectionString(), limits);
  const Session alice = storedSession(store, "alice", 1);
  Session newest;
  // Eight anonymous sessions against a capacity of 3 leave 3 rows. The newest must be among them,
  // and alice's older session stays because signed-in sessions do not count towards this capacity.
  for (int i = 0; i < 8; ++i) newest = storedSession(store, "", 2);
  EXPECT_EQ(sessions("user_name = ''"), 3);
  EXPECT_TRUE(store.find(alice.id));
  EXPECT_TRUE(store.find(newest.id));
}

TEST_P(SessionTable, SessionsEndAfterTheirIdleTime) {
  SessionStore store(connectionString());
  const Session anonymous = storedSession(store, "", 2);
  const Session alice = storedSession(store, "alice", 1);
  // Moving last_seen back stands in for waiting. One hour ends the anonymous session but not the
  // signed-in one.
  exec("UPDATE web_session SET last_seen = last_seen - 3600 WHERE session_id <> '~key'");
  EXPECT_FALSE(store.find(anonymous.id));
  EXPECT_TRUE(store.find(alice.id));
  // Nine more hours leave alice's session idle for at least nine, whether or not the find() above
  // renewed it.
  exec("UPDATE web_session SET last_seen = last_seen - 9 * 3600 WHERE session_id <> '~key'");
  EXPECT_FALSE(store.find(alice.id));
  // Ended sessions are deleted from the table, not merely passed over by find().
  EXPECT_EQ(sessions(), 0);
}

TEST_P(SessionTable, TheSiteProgramAddsTheTableToADatabaseMadeWithoutIt) {
  exec("DROP TABLE web_session");
  // The record of the step goes along with the table, so that the program finds the step still to
  // be done.
  exec("DELETE FROM orvane_schema_step WHERE name = '001 site sessions'");
  // The program serves on a free loopback port until it says so (5 s at most), then is stopped.
  const std::string out = testing::TempDir() + "serve-" + std::to_string(getpid()) + ".out";
  // The program's output goes to a file because the shell has to search it while the program still
  // runs. 50 rounds of 0.1 s make the 5 s limit. The status of `wait` is saved before cat and rm,
  // which would otherwise replace it as the shell's exit status.
  const orvane::test::ProgramRun run = orvane::test::runOrvane(
      "serve --port 0 --db '" + connectionString() + "' > '" + out +
      "' & for i in $(seq 50); do grep -q 'the site is at' '" + out +
      "' && break; sleep 0.1; done; kill -INT $!; wait $!; status=$?; cat '" + out + "'; rm -f '" +
      out + "'; exit $status");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("added to the database: 001 site sessions"), std::string::npos) << run.out;
  EXPECT_EQ(sessions(), 0);
  EXPECT_EQ(count("orvane_schema_step", "name = '001 site sessions'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionTable, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

// Two site processes on one database, as behind a load balancer: each keeps nothing of a session
// that the other cannot see.
class SharedSessions : public orvane::test::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    users_ = orvane::test::aliceUsersFile("shared-sessions");
    // The site started by SiteTest::SetUp has no users file. This replaces it, so port() has to be
    // read after this call.
    serve(withUsers());
    other_ = std::make_unique<ServedSite>(withUsers());
  }
  void TearDown() override {
    // The second site must let go of the database before SiteTest::TearDown drops it.
    other_.reset();
    SiteTest::TearDown();
  }
  orvane::web::SiteOptions withUsers() {
    orvane::web::SiteOptions options = siteOptions();
    // serve() fills this in by itself, but other_ is built without serve() and needs it here.
    options.connectionString = connectionString();
    options.usersFile = users_.string();
    return options;
  }
  int otherPort() const { return other_->port(); }

  fs::path users_;
  std::unique_ptr<ServedSite> other_;
};

TEST_P(SharedSessions, ASignInOnOneSiteHoldsOnTheOtherUntilSignedOutThere) {
  Visitor one(port());
  ASSERT_TRUE(one.get("/login"));
  const httplib::Result signedIn =
      one.post("/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", "/people/1"}});
  ASSERT_TRUE(signedIn);
  ASSERT_EQ(signedIn->status, 303);
  ASSERT_TRUE(one.get("/settings"));

  // The same browser's next requests reach the other process.
  Visitor two(otherPort());
  // Only the cookie is carried over. The token has to come from the page that the second site
  // renders for this session, which the comparison below relies on.
  two.useCookie(one.cookie());
  const httplib::Result page = two.get("/settings");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(two.token(), one.token());
  const httplib::Result saved = two.post("/settings", {{"textId", "2"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303) << saved->body;
  // The choice made on the other shows on the first.
  EXPECT_NE(bodyOf(one.get("/people/1/address")).find("House number and street:"),
            std::string::npos);

  const httplib::Result out = two.post("/logout", {});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 303);
  // The first visitor still sends its old cookie; the row behind it is gone, so this site too asks
  // for a sign-in.
  const httplib::Result after = one.get("/people/1");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 303);
  EXPECT_EQ(after->get_header_value("Location"), "/login?next=/people/1");
}

TEST_P(SharedSessions, CookielessRequestsStoreNoSession) {
  for (int i = 0; i < 30; ++i) {
    // Each round uses a new Visitor, so no cookie is sent. The two remainders bring both pages to
    // both sites: round 0 asks the first site for /login, round 3 the second, round 1 the second
    // for /people and round 2 the first.
    Visitor passing(i % 2 == 0 ? port() : otherPort());
    ASSERT_TRUE(passing.get(i % 3 == 0 ? "/login" : "/people"));
  }
  EXPECT_EQ(count("web_session", "session_id <> '~key'"), 0);
}

// A free loopback port, for a program the test starts.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is still zero, so bind() picks a free port and getsockname() reads it back. If either
  // fails the result is 0.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

TEST_P(SharedSessions, BehindARoundRobinBalancerEveryRequestKeepsItsSession) {
  const char* haproxy = "/usr/sbin/haproxy";
  if (!fs::exists(haproxy)) GTEST_SKIP() << "haproxy is not installed (scripts/install-deps)";
  const fs::path config = users_.parent_path() / "haproxy.cfg";
  const std::string file = config.string();
  // posix_spawn wants a null-terminated array of non-const pointers. `-db` keeps haproxy in the
  // foreground, so the process id received stays that of the running balancer.
  char* arguments[] = {const_cast<char*>(haproxy),      const_cast<char*>("-db"),
                       const_cast<char*>("-q"),         const_cast<char*>("-f"),
                       const_cast<char*>(file.c_str()), nullptr};
  pid_t balancer = 0;
  int front = 0;
  bool listening = false;
  // The free port is found by closing a socket, so another program may take it before the
  // balancer binds it: a balancer that exits at once is started again on another port.
  for (int start = 0; start < 5 && !listening; ++start) {
    front = freePort();
    {
      // The inner block closes the stream, and so writes the file out, before haproxy reads it.
      std::ofstream out(config);
      out << "defaults\n  mode http\n  timeout connect 2s\n  timeout client 10s\n"
             "  timeout server 10s\n"
             "frontend site\n  bind 127.0.0.1:"
          << front
          << "\n  default_backend sites\n"
             "backend sites\n  balance roundrobin\n  option http-server-close\n"
             "  server one 127.0.0.1:"
          << port() << "\n  server two 127.0.0.1:" << otherPort() << "\n";
    }
    ASSERT_EQ(posix_spawn(&balancer, haproxy, nullptr, nullptr, arguments, environ), 0);
    // The balancer answers once it listens. An answer counts only while the balancer still
    // runs: one that could not bind exits, and the answer came from whoever holds the port.
    bool exited = false;
    for (int attempt = 0; attempt < 50 && !listening && !exited; ++attempt) {
      const bool answered = static_cast<bool>(Visitor(front).get("/login"));
      // A balancer that could not bind gets this time to exit before waitpid looks at it.
      if (answered) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      int status = 0;
      // WNOHANG gives 0 while the balancer runs and its id once it has exited, which also reaps
      // it.
      exited = waitpid(balancer, &status, WNOHANG) == balancer;
      listening = answered && !exited;
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // An exited balancer is already reaped and its id may belong to another process, so only a
    // running one is signalled.
    if (!listening && !exited) {
      kill(balancer, SIGTERM);
      int status = 0;
      waitpid(balancer, &status, 0);
    }
  }
  ASSERT_TRUE(listening) << "the balancer did not start";
  Visitor visitor(front);
  ASSERT_TRUE(visitor.get("/login"));
  const httplib::Result signedIn = visitor.post(
      "/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", "/people/1"}});
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->status, 303);
  // With two sites taking turns, a page and the form posted from it reach different sites, so a
  // token given by one has to hold on the other.
  for (int i = 0; i < 6; ++i) {
    const httplib::Result page = visitor.get("/settings");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200) << "request " << i;
    const httplib::Result saved =
        visitor.post("/settings", {{"textId", std::to_string(1 + i % 2)}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 303) << "request " << i;
  }
  const httplib::Result out = visitor.post("/logout", {});
  ASSERT_TRUE(out);
  // Two requests, so that each site gets one after the sign-out.
  for (int i = 0; i < 2; ++i) {
    const httplib::Result after = visitor.get("/people/1");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 303);
  }
  kill(balancer, SIGTERM);
  int status = 0;
  waitpid(balancer, &status, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedSessions, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
