#include "db/pool.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "db/transaction.hpp"
#include "orvane/error.hpp"
#include "settings/settings.hpp"

namespace orvane::db {

namespace {

// Each thread keeps its own idle connections, so lending and returning take no lock. A string's
// list stays in the map once made (clearing only empties it), so that a loan can hold on to the
// list it returns to without copying the connection string.
using Idle = std::unordered_map<std::string, IdleConnections>;

Idle& threadPool() {
  thread_local Idle idle;
  return idle;
}

// The pool size as last read, or -1 before the first read; read from the environment once, since
// every call of the library lends a connection.
std::atomic<long> readPoolSize{-1};

std::size_t poolSize() {
  long size = readPoolSize.load(std::memory_order_relaxed);
  if (size < 0) {
    size = std::max(settings::getNumber("ORVANE_POOL_SIZE", 4), 0L);
    readPoolSize.store(size, std::memory_order_relaxed);
  }
  return static_cast<std::size_t>(size);
}

// The connection shared by the loans of the thread's CallConnection span, once the first loan in
// it has been made.
struct HeldForCall {
  bool active = false;
  CallReads reads = CallReads::OneTransaction;
  std::string connectionString;
  std::optional<PooledConnection> loan;
};

HeldForCall& heldForCall() {
  thread_local HeldForCall held;
  return held;
}

PooledConnection lend(const std::string& connectionString);

}  // namespace

CallConnection::CallConnection(CallReads reads) : outermost_(!heldForCall().active) {
  if (!outermost_) return;
  heldForCall().active = true;
  heldForCall().reads = reads;
}

CallConnection::~CallConnection() {
  if (!outermost_) return;
  HeldForCall& held = heldForCall();
  held.active = false;
  if (held.loan) (*held.loan)->endCallReads();
  held.loan.reset();
  held.connectionString.clear();
}

PooledConnection::PooledConnection(IdleConnections* home, std::unique_ptr<Connection> connection)
    : home_(home), owned_(std::move(connection)), connection_(owned_.get()) {}

PooledConnection::PooledConnection(Connection& held) : connection_(&held) {}

PooledConnection::~PooledConnection() {
  if (!owned_ || discarded_ || home_ == nullptr) return;
  // A connection that cannot be reset closes: the call it served has already done its work.
  try {
    if (owned_->reset() && home_->size() < poolSize()) home_->push_back(std::move(owned_));
  } catch (const Error&) {
  }
}

void PooledConnection::discard() { discarded_ = true; }

PooledConnection borrow(const std::string& connectionString) {
  if (Connection* held = transactionConnection(connectionString)) return PooledConnection(*held);
  HeldForCall& call = heldForCall();
  if (!call.active) return lend(connectionString);
  if (call.loan) {
    if (call.connectionString == connectionString) return PooledConnection(**call.loan);
    return lend(connectionString);
  }
  call.loan.emplace(lend(connectionString));
  call.connectionString = connectionString;
  if (call.reads == CallReads::OneTransaction) (**call.loan).beginCallReads();
  return PooledConnection(**call.loan);
}

namespace {

PooledConnection lend(const std::string& connectionString) {
  // A pool size that does not read fails here, where the caller sees it, rather than silently
  // turning pooling off when the connection comes back.
  if (poolSize() == 0) {
    // Pooling is off: connections left idle from before the setting changed are closed, not lent.
    if (auto found = threadPool().find(connectionString); found != threadPool().end()) {
      found->second.clear();
    }
    return PooledConnection(nullptr, openConnection(connectionString));
  }
  IdleConnections& idle = threadPool()[connectionString];
  while (!idle.empty()) {
    std::unique_ptr<Connection> connection = std::move(idle.back());
    idle.pop_back();
    // One that no longer reaches its database is closed here, before a new one opens.
    if (connection->reachesItsDatabase()) return PooledConnection(&idle, std::move(connection));
  }
  return PooledConnection(&idle, openConnection(connectionString));
}

}  // namespace

void clearThreadPool() {
  for (auto& [connectionString, idle] : threadPool()) idle.clear();
}

std::size_t idleConnections(const std::string& connectionString) {
  const auto& pool = threadPool();
  auto found = pool.find(connectionString);
  return found == pool.end() ? 0 : found->second.size();
}

void rereadPoolSize() { readPoolSize.store(-1, std::memory_order_relaxed); }

}  // namespace orvane::db
