// The site under hostile load: a flood of cookie-less requests, slow clients and repeated wrong
// passwords, at a small size by default; scripts/stress runs them at full size
// (ORVANE_SITE_FLOOD, ORVANE_SITE_SLOW_CLIENTS, ORVANE_SITE_SIGN_INS) and keeps the figures.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "served_site.hpp"
#include "web/users.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orvane::test::Visitor;

// Text that is not a number makes atoi return 0, so an unset, unreadable, zero or negative value
// gives the fallback.
int sizeFromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

long milliseconds(Clock::duration duration) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

class SiteStress : public orvane::test::SiteTest {
 protected:
  // The base set-up runs first, and the site is then served with a users file, so that there are
  // sign-ins to test. The thread count is fixed at four because the slow-client test depends on
  // having fewer threads than slow clients.
  void SetUp() override {
    SiteTest::SetUp();
    users_ = orvane::test::aliceUsersFile("stress");
    orvane::web::SiteOptions options = siteOptions();
    options.usersFile = users_.string();
    options.threads = 4;
    serve(options);
  }

  fs::path users_;
};

TEST_P(SiteStress, AFloodOfCookielessRequestsStoresNothingAndKeepsSignedInSessions) {
  const int requests = sizeFromEnvironment("ORVANE_SITE_FLOOD", 300);
  Visitor alice(port());
  ASSERT_TRUE(alice.get("/login"));
  // Alice signs in before the flood starts, so hers is the session that has to survive it.
  ASSERT_EQ(alice.post("/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", "/"}})
                ->status,
            303);
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  clients.reserve(8);
  for (int t = 0; t < 8; ++t) {
    clients.emplace_back([&, t] {
      // Thread t takes requests t, t + 8, t + 16 and so on, so none is sent twice. With 300
      // requests, threads 0 to 3 send 38 each and the others 37.
      for (int i = t; i < requests; i += 8) {
        // A new client for every request means that no cookie is ever sent back.
        httplib::Client client("127.0.0.1", port());
        if (const httplib::Result result = client.Get("/login"); result && result->status == 200) {
          ++answered;
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, requests);
  // The '~key' row is left out of the count, so the one row expected is alice's session.
  const long stored = count("web_session", "session_id <> '~key'");
  EXPECT_EQ(stored, 1);
  const httplib::Result page = alice.get("/people/1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  std::cout << "figures: site flood (" << GetParam() << "): " << requests
            << " cookie-less requests, " << stored - 1
            << " sessions stored for them, the signed-in session kept\n";
}

TEST_P(SiteStress, SlowClientsLeaveAFourThreadSiteAnsweringOthers) {
  const int slowCount = sizeFromEnvironment("ORVANE_SITE_SLOW_CLIENTS", 12);
  std::vector<int> slow;
  for (int i = 0; i < slowCount; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, "GET /login HTTP/1.1\r\n", 21, MSG_NOSIGNAL);
    // Only the request line has been sent. The blank line that ends the headers never follows, so
    // the server cannot consider the request complete.
    slow.push_back(fd);
  }
  std::atomic<bool> dribbling{true};
  std::thread dribbler([&] {
    while (dribbling) {
      // If the server has closed the connection, MSG_NOSIGNAL makes send return an error;
      // otherwise SIGPIPE would end the whole test program.
      for (const int fd : slow) ::send(fd, "X", 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(500ms);
    }
  });
  Clock::duration slowest{};
  int answered = 0;
  const int requests = 40;
  for (int i = 0; i < requests; ++i) {
    httplib::Client client("127.0.0.1", port());
    // A request that gets no thread fails after five seconds without data, and is then missing
    // from the answered count.
    client.set_read_timeout(5, 0);
    const Clock::time_point start = Clock::now();
    if (const httplib::Result result = client.Get("/login"); result && result->status == 200) {
      ++answered;
    }
    slowest = std::max(slowest, Clock::now() - start);
  }
  // The dribbler is stopped and joined before the sockets are closed, since it would otherwise
  // write to descriptors already closed or reused.
  dribbling = false;
  dribbler.join();
  for (const int fd : slow) ::close(fd);
  EXPECT_EQ(answered, requests);
  std::cout << "figures: site slow clients (" << GetParam() << "): " << slowCount
            << " clients sending a header byte every 0.5 s, " << answered << " of " << requests
            << " other requests answered, the slowest in " << milliseconds(slowest) << " ms\n";
}

TEST_P(SiteStress, WrongPasswordsAreLockedOutAndTheSignInPageStaysQuick) {
  const int attempts = sizeFromEnvironment("ORVANE_SITE_SIGN_INS", 40);
  std::atomic<int> refused{0};
  std::atomic<int> throttled{0};
  std::vector<std::thread> guessers;
  guessers.reserve(8);
  for (int t = 0; t < 8; ++t) {
    guessers.emplace_back([&, t] {
      // Each guesser has a session of its own, so what the threads share on the site is the name
      // and the address they guess from.
      Visitor guesser(port());
      guesser.get("/login");
      for (int i = t; i < attempts; i += 8) {
        const httplib::Result result = guesser.post(
            "/login",
            {{"user", "alice"}, {"password", "guess " + std::to_string(i)}, {"next", "/"}});
        // 401 means that the password was checked and found wrong, 429 that the attempt was turned
        // away by the throttle.
        if (result && result->status == 401) ++refused;
        if (result && result->status == 429) ++throttled;
      }
    });
  }
  // The sign-in page is timed from this thread while the guessers are still at work.
  Clock::duration slowest{};
  for (int i = 0; i < 10; ++i) {
    httplib::Client client("127.0.0.1", port());
    const Clock::time_point start = Clock::now();
    const httplib::Result page = client.Get("/login");
    slowest = std::max(slowest, Clock::now() - start);
    EXPECT_TRUE(page && page->status == 200);
  }
  for (std::thread& guesser : guessers) guesser.join();
  // Every attempt must end in one of the two statuses; a lost connection or another status makes
  // the sum fall short.
  EXPECT_EQ(refused + throttled, attempts);
  // Only the first ten wrong passwords from this address were checked, and the two being hashed
  // as the tenth was counted.
  EXPECT_LE(refused, 12);
  std::cout << "figures: site sign-in (" << GetParam() << "): " << attempts
            << " wrong passwords from 8 connections, " << refused << " checked, " << throttled
            << " refused at once (429); GET /login meanwhile at most " << milliseconds(slowest)
            << " ms\n";
}

// Unlike the tests of the pages, these run on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Sqlite, SiteStress, testing::Values("sqlite"), orvane::test::backendName);

}  // namespace
