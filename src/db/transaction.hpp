#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/backend.hpp"
#include "db/pool.hpp"

namespace orvane::db {

// One piece of work on the thread's current connection string whose statements take effect
// together or not at all. While it is open, every call of this thread that borrows a connection
// for that string (the gateway procedures, forEachRow, currentDialect) gets the transaction's one
// connection. Ended without commit() — a failure part-way, or an early return — it rolls back, so
// nothing of the work stays written. A transaction begun while another is open for the same
// string joins it: its statements commit or roll back with the outer one.
class Transaction {
 public:
  // Begins with the dialect's begin statement; a failure to connect or to begin reaches the caller.
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Holds the row of `table` whose `keyColumn` is `key` until the work ends, so that other work
  // that locks the same row (the same owner's main flags) waits for this one to end.
  void lockRow(std::string_view table, std::string_view keyColumn, long long key);

  // Makes the work's statements permanent (for a joined transaction, leaves that to the outer
  // one). A failure reaches the caller and the work rolls back.
  void commit();

 private:
  std::string connectionString_;
  // The connection this transaction holds; none when it joined an outer one.
  std::optional<PooledConnection> owned_;
  Connection* connection_ = nullptr;
  bool ended_ = false;
};

// The connection of the transaction open on this thread for the connection string, or nullptr.
Connection* transactionConnection(const std::string& connectionString);

}  // namespace orvane::db
