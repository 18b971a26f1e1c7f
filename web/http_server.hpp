#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::web {

// One request, read whole before any handler sees it.
struct HttpRequest {
  std::string method;
  // The path, percent-decoded, without the query string.
  std::string path;
  // The path and query string exactly as the client sent them.
  std::string target;
  // The client's address, as text ("127.0.0.1", "::1").
  std::string remoteAddress;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first value of a header, whatever the letter case of its name; empty text when absent.
  std::string header(std::string_view name) const;
};

// What a handler answers.
struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// What one client may take of the server.
struct HttpLimits {
  // Header lines of one request; beyond, 431.
  std::size_t headerCount = 100;
  // Bytes of one request's request line and headers together; beyond, 431.
  std::size_t headerBytes = std::size_t{32} * 1024;
  // Bytes of one request's body; a declared length beyond is refused with 413 before any of it is
  // read.
  std::size_t bodyBytes = std::size_t{2} * 1024 * 1024;
  // Time a client has to send one whole request (header and body), counted from its connection or
  // from the end of its previous answer.
  std::chrono::milliseconds requestDeadline{10000};
  // Time a connection may stay silent: between requests kept alive, or while reading an answer.
  std::chrono::seconds idleTimeout{5};
  // Open connections in total, and from one client address.
  unsigned connections = 1024;
  unsigned connectionsPerAddress = 64;
};

// An HTTP/1.1 server: one thread reads every connection in an event loop and hands each complete
// request to a fixed pool of worker threads, so that no worker ever waits on a client. One
// request is handled start to end on one worker thread.
class HttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  HttpServer(HttpLimits limits, std::size_t threads, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens (the port chosen when 0 is given); std::runtime_error naming the reason when
  // the address cannot be bound, also when another server is bound to it.
  int bind(const std::string& host, int port);
  // Serves until stop(); false when the server could not start.
  bool serve();
  // Makes serve() return once the requests in hand are answered; safe from any thread, also before
  // serve().
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The text with %XX sequences decoded, and '+' as a space when `plusIsSpace`.
std::string decodeUrl(std::string_view text, bool plusIsSpace);

// The pairs of a query string or form body ("a=1&b=2"), decoded, in order.
std::vector<std::pair<std::string, std::string>> parseQueryText(std::string_view text);

}  // namespace orvane::web
