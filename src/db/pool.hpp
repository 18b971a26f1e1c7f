#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"

namespace orvane::db {

// The idle connections a thread keeps for one connection string.
using IdleConnections = std::vector<std::unique_ptr<Connection>>;

// A connection lent by the calling thread's pool for the span of one call. On destruction the
// connection is reset and kept for reuse (up to ORVANE_POOL_SIZE idle per connection string), or
// closed when it is dead or the pool is full. Every gateway call therefore behaves as if it opened
// and closed its own connection.
class PooledConnection {
 public:
  // A loan that returns `connection` to `home` (the idle list of its thread and string); without
  // a home the connection closes when the loan ends.
  PooledConnection(IdleConnections* home, std::unique_ptr<Connection> connection);
  // A further loan of a connection that another loan holds (that of an open transaction): its
  // end neither resets nor pools the connection.
  explicit PooledConnection(Connection& held);
  PooledConnection(PooledConnection&&) noexcept = default;
  PooledConnection& operator=(PooledConnection&&) noexcept = default;
  ~PooledConnection();

  Connection* operator->() const { return connection_; }
  Connection& operator*() const { return *connection_; }
  // Marks the connection as broken, so that it is closed rather than pooled.
  void discard();

 private:
  IdleConnections* home_ = nullptr;
  std::unique_ptr<Connection> owned_;
  Connection* connection_ = nullptr;
  bool discarded_ = false;
};

// Lends a connection for `connectionString`: the connection of this thread's open transaction for
// that string (db/transaction.hpp) while there is one, else one from this thread's pool, opening
// one when none is idle that still reaches its database. With a pool size of 0 every loan opens a
// connection of its own and closes it at its end. A pool size that does not read as a whole
// number fails with 5 naming ORVANE_POOL_SIZE.
PooledConnection borrow(const std::string& connectionString);

// How the reads of a CallConnection's span run: in one read transaction, so that a form reads one
// state of the data, or each statement on its own, as without the span.
enum class CallReads { OneTransaction, EachAlone };

// While one lives on the calling thread, the loans for one connection string (that of the first
// loan made in its span) share one connection, lent at that first loan and given back to the pool
// when the outermost one ends: the many look-ups of one call (a form asks dozens) then cost one
// loan, one reset and one check that the connection still reaches its database. A builder holds
// one for the span of its call; the call still behaves as if it had a connection of its own. The
// outermost one's `reads` holds for the whole span.
class CallConnection {
 public:
  explicit CallConnection(CallReads reads = CallReads::OneTransaction);
  ~CallConnection();
  CallConnection(const CallConnection&) = delete;
  CallConnection& operator=(const CallConnection&) = delete;

 private:
  bool outermost_;
};

// Closes every idle connection of this thread (tests use it to drop a deleted database).
void clearThreadPool();

// How many idle connections this thread holds for the string (for tests of the pool).
std::size_t idleConnections(const std::string& connectionString);

// ORVANE_POOL_SIZE is read once per process, at the first loan; this makes the next loan read it
// again, for tests that change the setting while the process runs.
void rereadPoolSize();

}  // namespace orvane::db
