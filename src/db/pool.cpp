#include "db/pool.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvane/error.hpp"

namespace orvane::db {

namespace {

// Each thread keeps its own idle connections, so lending and returning take no lock.
using Idle = std::unordered_map<std::string, std::vector<std::unique_ptr<Connection>>>;

Idle& threadPool() {
  thread_local Idle idle;
  return idle;
}

// Read at every return so that a change of the setting takes effect at once.
std::size_t poolSize() {
  constexpr std::size_t fallback = 4;
  const char* text = std::getenv("ORVANE_POOL_SIZE");
  if (text == nullptr) return fallback;
  std::size_t size = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, size);
  return ec == std::errc() && ptr == end ? size : fallback;
}

}  // namespace

PooledConnection::PooledConnection(std::string connectionString,
                                   std::unique_ptr<Connection> connection)
    : connectionString_(std::move(connectionString)), connection_(std::move(connection)) {}

PooledConnection::~PooledConnection() {
  if (!connection_ || discarded_) return;
  bool alive = false;
  try {
    alive = connection_->reset();
  } catch (const Error&) {
    alive = false;
  }
  if (!alive) return;
  auto& idle = threadPool()[connectionString_];
  if (idle.size() < poolSize()) idle.push_back(std::move(connection_));
}

void PooledConnection::discard() { discarded_ = true; }

PooledConnection borrow(const std::string& connectionString) {
  auto& pool = threadPool();
  if (auto found = pool.find(connectionString); found != pool.end() && !found->second.empty()) {
    std::unique_ptr<Connection> connection = std::move(found->second.back());
    found->second.pop_back();
    return PooledConnection(connectionString, std::move(connection));
  }
  return PooledConnection(connectionString, openConnection(connectionString));
}

void clearThreadPool() { threadPool().clear(); }

std::size_t idleConnections(const std::string& connectionString) {
  const auto& pool = threadPool();
  auto found = pool.find(connectionString);
  return found == pool.end() ? 0 : found->second.size();
}

}  // namespace orvane::db
