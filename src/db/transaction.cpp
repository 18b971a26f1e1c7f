#include "db/transaction.hpp"

#include <unordered_map>

#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace orvane::db {

namespace {

// The open transactions of this thread by connection string; per thread, so it takes no lock.
std::unordered_map<std::string, Connection*>& openTransactions() {
  thread_local std::unordered_map<std::string, Connection*> open;
  return open;
}

}  // namespace

Connection* transactionConnection(const std::string& connectionString) {
  const auto& open = openTransactions();
  // Every loan asks, and there is seldom a transaction open.
  if (open.empty()) return nullptr;
  auto found = open.find(connectionString);
  return found == open.end() ? nullptr : found->second;
}

Transaction::Transaction() : connectionString_(frame::state().CurrentConnectionString) {
  connection_ = transactionConnection(connectionString_);
  if (connection_ != nullptr) return;
  owned_.emplace(borrow(connectionString_));
  connection_ = &**owned_;
  connection_->execute(connection_->dialect().beginTransaction());
  openTransactions()[connectionString_] = connection_;
}

Transaction::~Transaction() {
  if (!owned_) return;
  openTransactions().erase(connectionString_);
  if (ended_) return;
  // The failure that ended the work early is the one callers need; a rollback that fails as well
  // leaves a connection that the pool's reset rolls back or closes.
  try {
    connection_->execute("ROLLBACK");
  } catch (const Error&) {
  }
}

void Transaction::lockRow(std::string_view table, std::string_view keyColumn, long long key) {
  const std::string lock = connection_->dialect().lockRow(table, keyColumn, key);
  if (!lock.empty()) connection_->execute(lock);
}

void Transaction::commit() {
  if (!owned_) return;
  connection_->execute("COMMIT");
  ended_ = true;
}

}  // namespace orvane::db
