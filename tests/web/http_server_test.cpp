/*
 * Checks the HTTP server with requests written byte by byte, then the site that runs on it. Server
 * binds a free port and serves on its own thread, RawClient connects and sends, and the tests read
 * either an answer or the closing of the connection; handled() tells how many requests got as far
 * as the handler. The timing tests depend on the server's limits being shorter than the client's 5
 * s read timeout. The later tests cover a port in use, URL decoding, the site's own limits, a cut
 * database connection and the status given to library errors.
 */
#include "web/http_server.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "served_site.hpp"
#include "web/site.hpp"

namespace {

using namespace std::chrono_literals;
using orvane::web::HttpLimits;
using orvane::web::HttpRequest;
using orvane::web::HttpResponse;
using orvane::web::HttpServer;

// A raw TCP connection to the server on the loopback, for requests no ordinary client sends.
class RawClient {
 public:
  // A failed connect does not throw; it is kept for connected(). A successful one shows that the
  // TCP handshake is done, not that the server has accepted or will serve the client.
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Every read gives up after a while, so that a server that never answers fails the test.
    timeval wait{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // True only if the system took the whole text. MSG_NOSIGNAL makes writing to a connection the
  // server has closed an ordinary error; otherwise SIGPIPE could end the test program.
  bool send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // What arrives until the server closes the connection or has sent one whole answer; "timeout"
  // when nothing comes for 5 s.
  std::string receive() {
    std::string received;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n == 0) return received;
      // A timeout and a reset both land here. What had arrived before is still returned, so the
      // word "timeout" stands for no bytes at all, and statusOf() turns it into 0.
      if (n < 0) return received.empty() ? "timeout" : received;
      received.append(buffer, static_cast<std::size_t>(n));
      // One read may bring part of an answer, so the whole text is searched again after each.
      const std::size_t head = received.find("\r\n\r\n");
      const std::size_t length = received.find("Content-Length: ");
      // With the length line ahead of the blank line, its digits have arrived in full. An answer
      // without that line is read until the connection closes or a read gives up.
      if (head != std::string::npos && length != std::string::npos && length < head) {
        // 16 is the length of "Content-Length: ", and stoul stops at the line's end. With the head
        // ending at position 80 and 12 bytes declared, the answer is whole at 80 + 4 + 12 = 96
        // bytes.
        const std::size_t declared = std::stoul(received.substr(length + 16));
        if (received.size() >= head + 4 + declared) return received;
      }
    }
  }
  // Whether the server has closed the connection (a read gives its end rather than waiting).
  bool closedByServer() {
    // This takes a byte if one is waiting and then says false, so an expected answer must be read
    // first. Running into the 5 s timeout gives EAGAIN or EWOULDBLOCK, meaning still open; other
    // errors, such as a reset, count as closed.
    char byte;
    const ssize_t n = ::recv(fd_, &byte, 1, 0);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  int fd_;
  bool connected_ = false;
};

// "HTTP/1.1 " is 9 characters, followed by three digits. Other text, an empty answer included,
// gives 0, which no test expects.
int statusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// A server whose one handler echoes the request's body length, with limits small enough to reach.
class Server {
 public:
  explicit Server(HttpLimits limits, std::size_t threads = 1)
      : server_(limits, threads, [this](const HttpRequest& request) {
          // Counted on entry, so requests the server refuses by itself leave the number alone.
          ++handled_;
          // A page that takes longer to prepare than a client may stay silent.
          if (request.path == "/slow") std::this_thread::sleep_for(1500ms);
          return HttpResponse{
              200,
              {{"Content-Type", "text/plain"}},
              request.method + " " + request.path + " " + std::to_string(request.body.size())};
        }) {
    // Port 0 lets the system pick a free one, and bind() returns it. Binding comes before the
    // thread starts, so port() is valid once the constructor is done.
    port_ = server_.bind("127.0.0.1", 0);
    serving_ = std::thread([this] { server_.serve(); });
  }
  ~Server() {
    // The order matters: join() waits for serve() to return, which stop() brings about. Destroying
    // the thread unjoined would terminate the program.
    server_.stop();
    serving_.join();
  }
  int port() const { return port_; }
  int handled() const { return handled_; }

 private:
  // Declared before server_, so it outlives the server whose handler adds to it. It is atomic
  // because the handler runs on the server's side while the test reads it.
  std::atomic<int> handled_{0};
  HttpServer server_;
  int port_;
  std::thread serving_;
};

// The tests use the order of these times: the request deadline of 400 ms is shorter than the idle
// timeout of 1 s, which is shorter than the 1.5 s that /slow takes.
HttpLimits smallLimits() {
  HttpLimits limits;
  limits.headerCount = 20;
  limits.headerBytes = 4096;
  limits.bodyBytes = 1000;
  limits.requestDeadline = 400ms;
  limits.idleTimeout = 1s;
  // Leaves room for the 12 slow and 12 idle clients of one test plus the one that must be served,
  // 25 at a time.
  limits.connectionsPerAddress = 30;
  return limits;
}

TEST(HttpServer, RefusesOversizedAndMalformedRequestsBeforeTheirBody) {
  Server server(smallLimits());
  std::string manyHeaders = "GET / HTTP/1.1\r\nHost: x\r\n";
  // With Host this makes 26 lines against a limit of 20, yet only a few hundred bytes, so the
  // count is refused and not the size.
  for (int i = 0; i < 25; ++i) manyHeaders += "X-Line-" + std::to_string(i) + ": y\r\n";
  // A length that is a number but too large gives 413, even when it overflows; one that is not a
  // plain number gives 400. The chunked body declares no total: 3e8 is 1000 in hexadecimal,
  // exactly the limit, and the next chunk of 2 bytes goes over it.
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"a small form", "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\na=b", 200},
      {"a body at the limit",
       "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'a'), 200},
      {"too many header lines", manyHeaders + "\r\n", 431},
      {"one header too long",
       "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(6000, 'y') + "\r\n\r\n", 431},
      // Nothing of these bodies is sent: the answer must come from the declared length alone.
      {"a declared length beyond the limit",
       "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: 1001\r\n\r\n", 413},
      {"a length beyond any number",
       "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
      {"a negative length", "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", 400},
      {"a length in exponent form", "POST /f HTTP/1.1\r\nHost: x\r\nContent-Length: 1e18\r\n\r\n",
       400},
      {"a chunked body growing beyond the limit",
       "POST /f HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" +
           std::string(1000, 'a') + "\r\n2\r\nbb\r\n0\r\n\r\n",
       413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new connection per case, as the server may close one after refusing its request.
    RawClient client(server.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(c.request));
    EXPECT_EQ(statusOf(client.receive()), c.status);
  }
  // The two accepted forms; the refusals must not have reached the handler.
  EXPECT_EQ(server.handled(), 2);
}

TEST(HttpServer, SlowAndIdleClientsLeaveTheWorkersToOthers) {
  // One worker, a dozen clients from this address sending a header byte now and then and as many
  // that connect and say nothing: none of them holds the worker, and each is cut off in time.
  Server server(smallLimits(), 1);
  // Held by pointer because a RawClient can be neither copied nor moved.
  std::vector<std::unique_ptr<RawClient>> slow;
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 12; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.port()));
    idle.push_back(std::make_unique<RawClient>(server.port()));
    // The blank line that ends a header is left out, so these requests never become complete.
    ASSERT_TRUE(slow.back()->send("GET /slow HTTP/1.1\r\n"));
  }
  std::atomic<bool> dribbling{true};
  // A byte every 50 ms keeps the connections from falling silent, so it must be the 400 ms
  // deadline that ends them and not the idle timeout. The result of send() is ignored, since it
  // fails once the server has cut the client off.
  std::thread dribbler([&] {
    while (dribbling) {
      for (auto& client : slow) client->send("X");
      std::this_thread::sleep_for(50ms);
    }
  });
  // The single worker must answer these while the 24 other clients are connected.
  for (int i = 0; i < 3; ++i) {
    RawClient other(server.port());
    ASSERT_TRUE(other.send("GET /other HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(other.receive().find("GET /other 0"), std::string::npos);
  }
  // A slow header takes longer than the deadline: the server ends those connections.
  for (auto& client : slow) EXPECT_TRUE(client->closedByServer());
  // The thread uses the clients and the flag by reference, so it is joined before they go out of
  // scope.
  dribbling = false;
  dribbler.join();
  for (auto& client : idle) EXPECT_TRUE(client->closedByServer());
  // The three requests for /other; no unfinished /slow reached the handler.
  EXPECT_EQ(server.handled(), 3);
}

TEST(HttpServer, KeepsAConnectionAliveBetweenRequestsUntilItIdlesTooLong) {
  Server server(smallLimits());
  RawClient client(server.port());
  // Each answer is read to its declared length before the next request goes out on the same
  // connection.
  for (const char* path : {"/one", "/two", "/three"}) {
    ASSERT_TRUE(client.send(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(client.receive().find(std::string("GET ") + path + " 0"), std::string::npos);
  }
  // Nothing more is sent, so the close must come from the idle timeout, well within the client's 5
  // s.
  EXPECT_TRUE(client.closedByServer());
}

TEST(HttpServer, APageSlowerThanTheIdleTimeOutIsStillAnswered) {
  Server server(smallLimits());
  RawClient client(server.port());
  // The handler's 1.5 s outlasts both the deadline and the idle timeout, so neither may count the
  // time spent preparing a page.
  ASSERT_TRUE(client.send("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_NE(client.receive().find("GET /slow 0"), std::string::npos);
}

TEST(HttpServer, BoundsTheConnectionsOfOneAddress) {
  HttpLimits limits = smallLimits();
  limits.connectionsPerAddress = 4;
  // Longer times keep the four held connections from being ended during the test, which would free
  // their slots too early.
  limits.requestDeadline = 5s;
  limits.idleTimeout = 5s;
  Server server(limits);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(held.back()->send("GET /held HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Reading the answer makes sure the server has taken this connection into its count before the
    // next one is tried.
    EXPECT_EQ(statusOf(held.back()->receive()), 200);
  }
  RawClient beyond(server.port());
  beyond.send("GET /beyond HTTP/1.1\r\nHost: x\r\n\r\n");
  // This is true only if no byte of an answer came first: the fifth connection is closed without a
  // response.
  EXPECT_TRUE(beyond.closedByServer());
  // Destroying the client closes its socket; the server needs a moment to notice, hence the pause.
  held.pop_back();
  // The slot is free again once one of the four has gone.
  std::this_thread::sleep_for(100ms);
  RawClient next(server.port());
  ASSERT_TRUE(next.send("GET /next HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(statusOf(next.receive()), 200);
}

TEST(HttpServer, ASecondServerCannotBindAPortInUse) {
  Server first(smallLimits());
  HttpServer second(smallLimits(), 1, [](const HttpRequest&) { return HttpResponse{}; });
  EXPECT_THROW(second.bind("127.0.0.1", first.port()), std::runtime_error);

  orvane::web::SiteOptions options;
  options.connectionString = "sqlite::memory:";
  options.port = first.port();
  orvane::web::Site site(options);
  // Caught by hand because the message is compared as well as the type. If bind() returns, the
  // line after it records the failure.
  try {
    site.bind();
    ADD_FAILURE() << "the site bound a port in use";
  } catch (const orvane::web::SiteOptionError& failure) {
    EXPECT_EQ(std::string(failure.what()), "cannot listen on 127.0.0.1 port " +
                                               std::to_string(first.port()) +
                                               " (is another program using it?)");
  }
}

TEST(HttpServer, DecodesPathsQueriesAndForms) {
  // In turn: + and %20 both become spaces, the empty piece between && is dropped, a name without =
  // gets an empty value, and the incomplete %4 and the invalid %zz stay as typed while %41 becomes
  // A.
  const auto pairs = orvane::web::parseQueryText("a=1&b=x+y%20z&&c&d=%41%4&e=%zz");
  const std::vector<std::pair<std::string, std::string>> expected{
      {"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", "A%4"}, {"e", "%zz"}};
  EXPECT_EQ(pairs, expected);
  // With false the plus sign is kept, as a path needs; %2F is still decoded.
  EXPECT_EQ(orvane::web::decodeUrl("/a+b%2Fc", false), "/a+b/c");
}

// A fixture of its own so that these tests can run on SQLite alone.
class SiteLimits : public orvane::test::SiteTest {};

TEST_P(SiteLimits, AFormBeyondTwoMegabytesIsRefusedForItsSizeBeforeItIsSent) {
  orvane::test::Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/settings"));
  RawClient client(port());
  // The cookie and token come from a real visit, which leaves the size as the ground for refusal.
  // The declared 3145728 bytes are 3 x 1024 x 1024, and just the token is sent, so the server must
  // answer without waiting for the rest.
  ASSERT_TRUE(client.send(
      "POST /settings HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: orvane_session=" + visitor.cookie() +
      "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 3145728\r\n\r\n_token=" +
      visitor.token()));
  EXPECT_EQ(statusOf(client.receive()), 413);
}

TEST_P(SiteLimits, AHeadRequestGetsTheHeadOfThePage) {
  RawClient client(port());
  // A HEAD answer may declare a length without sending a body, and receive() would then wait for
  // bytes that do not come. Connection: close gives it an end to stop at.
  ASSERT_TRUE(client.send("HEAD /people HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  const std::string answer = client.receive();
  EXPECT_EQ(statusOf(answer), 200) << answer;
  EXPECT_EQ(answer.find("<nav>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SiteLimits, testing::Values("sqlite"), orvane::test::backendName);

// Separate because the test calls PostgreSQL functions that SQLite does not have.
class CutConnection : public orvane::test::SiteTest {};

TEST_P(CutConnection, ARequestOnAConnectionTheServerEndedGetsTheUnavailablePage) {
  orvane::test::Visitor visitor(port());
  // This visit gives the site a working database connection to lose.
  ASSERT_EQ(visitor.get("/people/1")->status, 200);
  // The server ends every connection of the site's workers, as when it stops or restarts.
  exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
      "current_database() AND pid <> pg_backend_pid()");
  const httplib::Result cut = visitor.get("/people/1");
  ASSERT_TRUE(cut);
  // The library may open a new connection at once; when it reports the cut, the page says the
  // database is not available.
  if (cut->status != 200) {
    EXPECT_EQ(cut->status, 503) << cut->body;
    EXPECT_NE(cut->body.find("The database is not available"), std::string::npos) << cut->body;
  }
  // Whatever the cut request got, the next one must succeed, so the site has to replace a lost
  // connection without a restart.
  const httplib::Result back = visitor.get("/people/1");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Postgresql, CutConnection, testing::Values("postgresql"),
                         orvane::test::backendName);

TEST(LibraryErrors, ConnectionFailuresAreTheDatabasesTroubleForNow) {
  // The same error number gives different statuses depending on the SQLSTATE. Class 08 is a
  // connection failure, 57P01 and 57P03 are a server shutting down or not yet ready. 57014, a
  // cancelled query, shows that class 57 as a whole must not become 503, and 23505, a unique
  // violation, stays an ordinary 500.
  const struct {
    long number;
    const char* sqlState;
    int status;
  } cases[] = {
      {orvane::err::ConnectionFailed, "", 503},
      {orvane::err::StatementRejected, "08006", 503},
      {orvane::err::StatementRejected, "08S01", 503},
      {orvane::err::StatementRejected, "57P01", 503},
      {orvane::err::StatementRejected, "57P03", 503},
      {orvane::err::StatementRejected, "57014", 500},
      {orvane::err::StatementRejected, "23505", 500},
      {orvane::err::NoCurrentRecord, "", 404},
      {orvane::err::TypeMismatch, "", 400},
  };
  for (const auto& c : cases) {
    orvane::Error failure(c.number, "failed");
    failure.sqlState = c.sqlState;
    EXPECT_EQ(orvane::web::statusOfLibraryError(failure), c.status)
        << c.number << " " << c.sqlState;
  }
}

}  // namespace
