#include "db/pool.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "db/transaction.hpp"
#include "orvane/error.hpp"
#include "settings/settings.hpp"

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
  long size = settings::getNumber("ORVANE_POOL_SIZE", 4);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

}  // namespace

PooledConnection::PooledConnection(std::string connectionString,
                                   std::unique_ptr<Connection> connection)
    : connectionString_(std::move(connectionString)),
      owned_(std::move(connection)),
      connection_(owned_.get()) {}

PooledConnection::PooledConnection(Connection& held) : connection_(&held) {}

PooledConnection::~PooledConnection() {
  if (!owned_ || discarded_) return;
  // A connection that cannot be reset, or a pool size that does not read, closes the connection:
  // the call it served has already done its work.
  try {
    if (!owned_->reset()) return;
    auto& idle = threadPool()[connectionString_];
    if (idle.size() < poolSize()) idle.push_back(std::move(owned_));
  } catch (const Error&) {
  }
}

void PooledConnection::discard() { discarded_ = true; }

PooledConnection borrow(const std::string& connectionString) {
  if (Connection* held = transactionConnection(connectionString)) return PooledConnection(*held);
  // A pool size that does not read fails here, where the caller sees it, rather than silently
  // turning pooling off when the connection comes back.
  poolSize();
  auto& pool = threadPool();
  if (auto found = pool.find(connectionString); found != pool.end()) {
    auto& idle = found->second;
    while (!idle.empty()) {
      std::unique_ptr<Connection> connection = std::move(idle.back());
      idle.pop_back();
      // One that no longer reaches its database is closed here, before a new one opens.
      if (connection->reachesItsDatabase()) {
        return PooledConnection(connectionString, std::move(connection));
      }
    }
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
