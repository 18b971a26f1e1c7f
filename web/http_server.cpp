/*
 * Runs an HTTP server on libmicrohttpd, with one event-loop thread for the sockets and a pool of
 * workers for the handler. Each request lives in an Exchange: `started` creates it, `access`
 * checks and fills it over several calls, `hand` suspends the connection and queues it, `work`
 * runs the handler and resumes the connection, `access` then sends the answer and `completed`
 * deletes it. Beside this, `sweep` cuts clients that send too slowly. bind() must come before
 * serve(), which blocks until stop(). `connectionsMutex` may be taken while `queueMutex` is held,
 * never the other way round.
 */
#include "web/http_server.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace orvane::web {

namespace {

using Clock = std::chrono::steady_clock;

// Folds ASCII letters only, independent of the locale, so "content-length" matches
// "Content-Length".
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Gives -1 for a character that is no hex digit, which decodeUrl takes as a sign to leave the text
// alone.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a refusal before the handler says; a short text of its own, so that a refusal costs the
// server nothing.
constexpr std::string_view kHeadersTooLarge = "The request's headers are too large.\n";
constexpr std::string_view kBodyTooLarge = "The request's body is too large.\n";
constexpr std::string_view kBadLength = "The request's Content-Length is not a length.\n";
constexpr std::string_view kClosing = "The site is stopping.\n";

// One request from its first line to its answer.
struct Exchange {
  HttpRequest request;
  HttpResponse response;
  // Set by the first `access` call of a request, the one that collects and checks the headers.
  bool started = false;
  // Set when the request is refused before its body is read; the refusal is answered at once.
  int refusal = 0;
  // Only a view, so it must point at text that outlives the request, as the constants above do.
  std::string_view refusalText;
  // Keeps a repeated `access` call from queueing the same request twice.
  bool handed = false;
  // Set by the worker after `response` is complete and read by the event loop, so whoever sees
  // true may read the response.
  std::atomic<bool> answered{false};
};

// One TCP connection, for the deadline of the request it is reading.
struct ConnectionState {
  MHD_socket fd = MHD_INVALID_SOCKET;
  // Waiting on a worker or sending an answer: the client's deadline does not run.
  bool busy = false;
  // Keeps later sweeps from shutting the same socket down again.
  bool cut = false;
  // Starts when the connection is recorded; setBusy restarts it, so each request on a kept-alive
  // connection gets a full deadline.
  Clock::time_point readingSince = Clock::now();
};

}  // namespace

struct HttpServer::Impl {
  HttpLimits limits;
  std::size_t threads;
  // Several workers call it at the same time, so whatever it shares between calls needs its own
  // locking.
  Handler handler;
  // Owned here from bind() until the daemon takes it over; -1 means there is nothing to close.
  int listenFd = -1;
  MHD_Daemon* daemon = nullptr;

  std::mutex stopMutex;
  std::condition_variable stopChanged;
  // Nothing sets it back, so once stopped, a server returns from every later serve() at once.
  bool stopRequested = false;

  // The requests read whole and waiting for a worker.
  std::mutex queueMutex;
  std::condition_variable queueChanged;
  // The pointers are not owned. They stay valid because the connection is suspended until a worker
  // resumes it.
  std::deque<std::pair<MHD_Connection*, Exchange*>> queue;
  // Guarded by `queueMutex`, like the queue, so that no request can slip in after the last worker
  // has found the queue empty.
  bool closing = false;
  std::vector<std::thread> workers;

  std::mutex connectionsMutex;
  std::unordered_map<MHD_Connection*, ConnectionState> connections;
  std::thread sweeper;
  // Guarded by `connectionsMutex`, which the sweeper holds except while it waits.
  bool sweeping = false;
  std::condition_variable sweepChanged;

  bool hand(MHD_Connection* connection, Exchange* exchange);
  void work();
  void sweep();
  void setBusy(MHD_Connection* connection, bool busy);
  MHD_Result answer(MHD_Connection* connection, Exchange& exchange);
  MHD_Result access(MHD_Connection* connection, const char* method, const char* upload,
                    std::size_t* uploadSize, void** context);

  static void* started(void* self, const char* uri, MHD_Connection* connection);
  static MHD_Result accessed(void* self, MHD_Connection* connection, const char* url,
                             const char* method, const char* version, const char* upload,
                             std::size_t* uploadSize, void** context);
  static void completed(void* self, MHD_Connection* connection, void** context,
                        MHD_RequestTerminationCode why);
  static void notified(void* self, MHD_Connection* connection, void** socketContext,
                       MHD_ConnectionNotificationCode what);
};

std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (sameName(key, name)) return value;
  }
  return {};
}

std::string decodeUrl(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must be present, otherwise the '%' stays as it is. "%41" becomes 4 * 16 + 1 =
    // 65, 'A', while "%4" and "%zz" pass through unchanged. Decoded text is not decoded again:
    // "%2541" gives "%41".
    if (c == '%' && i + 2 < text.size()) {
      const int high = hexDigit(text[i + 1]);
      const int low = hexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += plusIsSpace && c == '+' ? ' ' : c;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQueryText(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  // Splits before decoding, so an encoded "%26" or "%3D" stays inside its key or value. "a=1&&b"
  // gives (a, 1) and (b, empty); "a=1=2" gives (a, 1=2), as only the first '=' separates. The last
  // step puts `at` one past the size, which ends the loop.
  while (at <= text.size()) {
    std::size_t end = text.find('&', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(at, end - at);
    if (!item.empty()) {
      const std::size_t equals = item.find('=');
      const std::string_view key = item.substr(0, equals);
      const std::string_view value =
          equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
      pairs.emplace_back(decodeUrl(key, true), decodeUrl(value, true));
    }
    at = end + 1;
  }
  return pairs;
}

HttpServer::HttpServer(HttpLimits limits, std::size_t threads, Handler handler)
    : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  impl_->threads = threads;
  impl_->handler = std::move(handler);
}

HttpServer::~HttpServer() {
  // Closes the socket only if the daemon has not taken it over; serve() sets it to -1 when it
  // does.
  if (impl_->listenFd >= 0) ::close(impl_->listenFd);
}

int HttpServer::bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int failed = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failed != 0) {
    throw std::runtime_error(gai_strerror(failed));
  }
  std::string reason = "no address";
  // A host name may give several addresses, IPv4 and IPv6. The first one that binds and listens is
  // used; if none does, the reason of the last failure is thrown.
  for (addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
    const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC,
                            candidate->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    // Address reuse lets a restarted site bind while old connections linger; port sharing
    // (SO_REUSEPORT) is never set, so a second server on a port in use fails to bind instead of
    // taking half its connections.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, 128) == 0) {
      sockaddr_storage bound{};
      socklen_t length = sizeof bound;
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
      freeaddrinfo(found);
      impl_->listenFd = fd;
      // Asks the bound socket for its port, since with port 0 the system has chosen one the caller
      // does not know yet.
      return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    }
    // Read before the close below, which may overwrite errno.
    reason = std::strerror(errno);
    ::close(fd);
  }
  freeaddrinfo(found);
  throw std::runtime_error(reason);
}

bool HttpServer::serve() {
  Impl& server = *impl_;
  {
    std::lock_guard lock(server.stopMutex);
    // A stop() that came before serve() counts as a normal end, so nothing is started.
    if (server.stopRequested) return true;
  }
  if (server.listenFd < 0) return false;
  // libmicrohttpd reads its options as variadic arguments, so each must have exactly the type the
  // library expects, here unsigned int.
  const auto idle = static_cast<unsigned>(server.limits.idleTimeout.count());
  // The connection's memory holds its request line and headers plus its read and write buffers.
  const std::size_t memory = server.limits.headerBytes + std::size_t{16} * 1024;
  // With the default limits the memory is 32 KiB + 16 KiB = 49152 bytes per connection. Suspending
  // must be allowed at start, because `hand` parks connections while workers run. `started` has to
  // be registered too, since `access` drops a request that has no Exchange.
  server.daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
      nullptr, &Impl::accessed, &server, MHD_OPTION_LISTEN_SOCKET, server.listenFd,
      MHD_OPTION_CONNECTION_TIMEOUT, idle, MHD_OPTION_CONNECTION_LIMIT, server.limits.connections,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, server.limits.connectionsPerAddress,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_URI_LOG_CALLBACK, &Impl::started,
      &server, MHD_OPTION_NOTIFY_COMPLETED, &Impl::completed, &server, MHD_OPTION_NOTIFY_CONNECTION,
      &Impl::notified, &server, MHD_OPTION_END);
  if (server.daemon == nullptr) return false;
  // The daemon owns the socket from now on and closes it when stopped.
  server.listenFd = -1;

  server.closing = false;
  for (std::size_t i = 0; i < server.threads; ++i)
    server.workers.emplace_back([&server] { server.work(); });
  server.sweeping = true;
  server.sweeper = std::thread([&server] { server.sweep(); });

  {
    std::unique_lock lock(server.stopMutex);
    // The condition is checked before waiting, so a stop() made while the threads were starting is
    // not missed.
    server.stopChanged.wait(lock, [&server] { return server.stopRequested; });
  }
  // No new connections; the requests in hand are answered before the workers end.
  const MHD_socket listening = MHD_quiesce_daemon(server.daemon);
  if (listening != MHD_INVALID_SOCKET) ::close(listening);
  {
    std::lock_guard lock(server.queueMutex);
    // Set under the lock, so a worker cannot check the flag, miss the notification and then sleep
    // for good. From here `hand` refuses new requests, which get 503.
    server.closing = true;
  }
  server.queueChanged.notify_all();
  // Workers leave only when the queue is empty, so each request already queued still gets its
  // response and its connection is resumed.
  for (std::thread& worker : server.workers) worker.join();
  server.workers.clear();
  {
    std::lock_guard lock(server.connectionsMutex);
    server.sweeping = false;
  }
  server.sweepChanged.notify_all();
  server.sweeper.join();
  // Comes after the workers are joined, because libmicrohttpd requires suspended connections to be
  // resumed before the daemon stops, and because workers still use its connections.
  MHD_stop_daemon(server.daemon);
  server.daemon = nullptr;
  return true;
}

void HttpServer::stop() {
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopRequested = true;
  }
  impl_->stopChanged.notify_all();
}

// Gives a complete request to the workers, or returns false when the server is closing. Suspending
// happens under `queueMutex` and before the request is queued; otherwise a worker could finish and
// resume the connection before it was suspended.
bool HttpServer::Impl::hand(MHD_Connection* connection, Exchange* exchange) {
  {
    std::lock_guard lock(queueMutex);
    if (closing) return false;
    exchange->handed = true;
    setBusy(connection, true);
    MHD_suspend_connection(connection);
    queue.emplace_back(connection, exchange);
  }
  queueChanged.notify_one();
  return true;
}

void HttpServer::Impl::work() {
  for (;;) {
    std::pair<MHD_Connection*, Exchange*> job;
    {
      std::unique_lock lock(queueMutex);
      // Wakes for work or for closing. The queue is tested next, not `closing`, so waiting
      // requests are finished first.
      queueChanged.wait(lock, [this] { return closing || !queue.empty(); });
      if (queue.empty()) return;
      job = queue.front();
      queue.pop_front();
    }
    auto& [connection, exchange] = job;
    try {
      exchange->response = handler(exchange->request);
    } catch (const std::exception&) {
      exchange->response = HttpResponse{500, {}, "The site could not answer this request.\n"};
    }
    // The response must be complete before this is set. After the resume below the event loop may
    // send the answer and delete the exchange, so the worker must not touch it again.
    exchange->answered = true;
    MHD_resume_connection(connection);
  }
}

// Pauses or restarts the client's deadline: `hand` passes true when the request is complete,
// `completed` passes false when it is over. A connection no longer in the map is ignored.
void HttpServer::Impl::setBusy(MHD_Connection* connection, bool busy) {
  std::lock_guard lock(connectionsMutex);
  const auto found = connections.find(connection);
  if (found == connections.end()) return;
  found->second.busy = busy;
  found->second.readingSince = Clock::now();
}

// Cuts the connections whose client has not sent its whole request in time: shutting the socket
// down makes the event loop see its end and close it, so a client that sends a byte now and then
// cannot keep a connection for longer than the deadline.
void HttpServer::Impl::sweep() {
  // Checks ten times per deadline, but at most every 10 ms. With the default 10 s it looks each
  // second, so a slow client is cut after roughly 10 to 11 s.
  const auto period = std::max(limits.requestDeadline / 10, std::chrono::milliseconds(10));
  std::unique_lock lock(connectionsMutex);
  while (sweeping) {
    sweepChanged.wait_for(lock, period);
    const Clock::time_point now = Clock::now();
    for (auto& [connection, state] : connections) {
      // Runs with the lock held, so `notified` cannot erase an entry while its socket is being
      // shut down.
      if (!state.busy && !state.cut && now - state.readingSince > limits.requestDeadline) {
        ::shutdown(state.fd, SHUT_RDWR);
        state.cut = true;
      }
    }
  }
}

MHD_Result HttpServer::Impl::answer(MHD_Connection* connection, Exchange& exchange) {
  const HttpResponse& response = exchange.response;
  // The library copies the body, so the reply does not depend on the exchange, which `completed`
  // deletes.
  MHD_Response* reply = MHD_create_response_from_buffer(
      response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
  if (reply == nullptr) return MHD_NO;
  for (const auto& [name, value] : response.headers) {
    MHD_add_response_header(reply, name.c_str(), value.c_str());
  }
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
  // Gives up only this function's reference; a queued reply is kept by the connection until it is
  // sent.
  MHD_destroy_response(reply);
  return queued;
}

// Called repeatedly for one request: first with the headers complete, then for each piece of the
// body, then with no data left, and once more after a worker resumes the connection. The flags in
// the exchange tell these calls apart. Returning MHD_YES without queueing a reply means carry on;
// MHD_NO closes the connection.
MHD_Result HttpServer::Impl::access(MHD_Connection* connection, const char* method,
                                    const char* upload, std::size_t* uploadSize, void** context) {
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) return MHD_NO;
  if (!exchange->started) {
    // The headers are complete: refuse what the limits exclude before reading any body.
    exchange->started = true;
    HttpRequest& request = exchange->request;
    request.method = method;
    // Cuts off the query before decoding, so an encoded "%3F" stays part of the path: "/a%20b?x=1"
    // gives "/a b". A '+' in the path remains a plus.
    request.path = decodeUrl(request.target.substr(0, request.target.find('?')), false);
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* into, MHD_ValueKind, const char* key, const char* value) {
          static_cast<HttpRequest*>(into)->headers.emplace_back(key, value ? value : "");
          return MHD_YES;
        },
        &request);
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)) {
      char text[INET6_ADDRSTRLEN] = {};
      const sockaddr* address = info->client_addr;
      if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
      } else {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
      }
      request.remoteAddress = text;
    }
    const std::string length = request.header("Content-Length");
    std::size_t declared = 0;
    if (!length.empty()) {
      const auto [end, error] =
          std::from_chars(length.data(), length.data() + length.size(), declared);
      // A length too large for the type is still a valid number, so it is set just above the limit
      // and ends in 413. Text such as "12x" or "-1" is refused with 400. Without the header,
      // `declared` stays 0 and the body is measured as it arrives.
      if (error == std::errc::result_out_of_range) {
        declared = limits.bodyBytes + 1;
      } else if (error != std::errc() || end != length.data() + length.size()) {
        exchange->refusal = 400;
        exchange->refusalText = kBadLength;
      }
    }
    std::size_t headerBytes = request.target.size();
    // Each header counts its name, its value and 4 more bytes: a 4-letter name with a 3-letter
    // value adds 11.
    for (const auto& [name, value] : request.headers) headerBytes += name.size() + value.size() + 4;
    // Too large headers win over a bad length, so such a request gets 431 even if 400 was set
    // above.
    if (request.headers.size() > limits.headerCount || headerBytes > limits.headerBytes) {
      exchange->refusal = 431;
      exchange->refusalText = kHeadersTooLarge;
    } else if (exchange->refusal == 0 && declared > limits.bodyBytes) {
      exchange->refusal = 413;
      exchange->refusalText = kBodyTooLarge;
    }
    // Accepted so far: the library goes on to read the body and calls again. A refused request
    // falls through and is answered now.
    if (exchange->refusal == 0) return MHD_YES;
  }
  if (exchange->refusal != 0) {
    *uploadSize = 0;
    exchange->response =
        HttpResponse{exchange->refusal,
                     {{"Content-Type", "text/plain; charset=utf-8"}, {"Connection", "close"}},
                     std::string(exchange->refusalText)};
    return answer(connection, *exchange);
  }
  if (*uploadSize != 0) {
    // A body without a declared length (chunked) meets the same bound as it arrives.
    if (exchange->request.body.size() + *uploadSize > limits.bodyBytes) {
      // The refusal makes the next call take the branch above, so the handler never sees a body
      // that was cut short.
      exchange->refusal = 413;
      exchange->refusalText = kBodyTooLarge;
      exchange->request.body.clear();
    } else {
      exchange->request.body.append(upload, *uploadSize);
    }
    *uploadSize = 0;
    return MHD_YES;
  }
  // The call after the worker's resume ends here. Testing `answered` before `handed` matters, as
  // both are set by then.
  if (exchange->answered) return answer(connection, *exchange);
  if (exchange->handed) return MHD_YES;
  // Reached once the body is complete. When the server is closing, no worker may be left to take
  // the request, so the event loop answers it itself.
  if (!hand(connection, exchange)) {
    exchange->response =
        HttpResponse{503, {{"Content-Type", "text/plain; charset=utf-8"}}, std::string(kClosing)};
    return answer(connection, *exchange);
  }
  return MHD_YES;
}

// Runs when the request line is read, before the headers are parsed, and is given the target still
// undecoded. The returned pointer becomes the `context` that `access` and `completed` receive.
void* HttpServer::Impl::started(void*, const char* uri, MHD_Connection*) {
  auto* exchange = new Exchange;
  exchange->request.target = uri;
  return exchange;
}

MHD_Result HttpServer::Impl::accessed(void* self, MHD_Connection* connection, const char*,
                                      const char* method, const char*, const char* upload,
                                      std::size_t* uploadSize, void** context) {
  return static_cast<Impl*>(self)->access(connection, method, upload, uploadSize, context);
}

void HttpServer::Impl::completed(void* self, MHD_Connection* connection, void** context,
                                 MHD_RequestTerminationCode) {
  // The one place an exchange is freed, whether the request was answered or broken off.
  delete static_cast<Exchange*>(*context);
  *context = nullptr;
  // Starts the deadline for the next request on a kept-alive connection.
  static_cast<Impl*>(self)->setBusy(connection, false);
}

void HttpServer::Impl::notified(void* self, MHD_Connection* connection, void**,
                                MHD_ConnectionNotificationCode what) {
  Impl& server = *static_cast<Impl*>(self);
  std::lock_guard lock(server.connectionsMutex);
  // Follows the TCP connection, not the request, so one entry serves all requests sent over it.
  // The entry must go when the connection closes, or `sweep` could shut down a descriptor the
  // system has since given to another socket.
  if (what == MHD_CONNECTION_NOTIFY_STARTED) {
    ConnectionState state;
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
      state.fd = info->connect_fd;
    }
    server.connections[connection] = state;
  } else {
    server.connections.erase(connection);
  }
}

}  // namespace orvane::web
