#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "frame/thread_state.hpp"

// The statements one call sends to the database, recorded on a SQLite database so that a floor
// can run the very same statements without the library.
namespace orvane::bench {

// A SQLite connection that appends the text of every statement sent through it to `sink`.
class RecordingConnection final : public db::Connection {
 public:
  RecordingConnection(std::unique_ptr<db::Connection> inner, std::vector<std::string>& sink)
      : inner_(std::move(inner)), sink_(sink) {}
  const db::Dialect& dialect() const override { return inner_->dialect(); }
  std::unique_ptr<db::Rows> query(std::string_view sql) override {
    sink_.emplace_back(sql);
    return inner_->query(sql);
  }
  void execute(std::string_view sql) override {
    sink_.emplace_back(sql);
    inner_->execute(sql);
  }
  std::unique_ptr<db::Rows> callRows(const db::ProcedureCall& call) override {
    return inner_->callRows(call);
  }
  Variant callExecute(const db::ProcedureCall& call) override { return inner_->callExecute(call); }
  bool reset() override { return inner_->reset(); }

 private:
  std::unique_ptr<db::Connection> inner_;
  std::vector<std::string>& sink_;
};

// Where the recording backend ("recorded:" and the connection string of the database behind it)
// writes the statement texts; registered once per program.
inline std::vector<std::string>& recordedStatements() {
  static std::vector<std::string> sink;
  static const bool registered = [] {
    db::registerBackend("recorded:", [](std::string_view text) {
      return std::unique_ptr<db::Connection>(std::make_unique<RecordingConnection>(
          db::openConnection(text.substr(std::string_view("recorded:").size())), sink));
    });
    return true;
  }();
  (void)registered;
  return sink;
}

// The statements that `call` sends when it runs once on the database of `connectionString`, in
// order.
template <class Call>
std::vector<std::string> statementsOnConnection(const std::string& connectionString, Call&& call) {
  std::vector<std::string>& sink = recordedStatements();
  std::string& current = frame::state().CurrentConnectionString;
  const std::string previous = current;
  current = "recorded:" + connectionString;
  sink.clear();
  call();
  db::clearThreadPool();
  current = previous;
  return sink;
}

// The statements that `call` sends when it runs once on the SQLite database at `path`, in order.
template <class Call>
std::vector<std::string> statementsOf(const std::string& path, Call&& call) {
  return statementsOnConnection("sqlite:" + path, std::forward<Call>(call));
}

// How a floor groups its statements, as the library's call grouped them: a form builder's
// look-ups share one read transaction, other calls' look-ups run each on its own.
enum class Batching { EachAlone, OneReadTransaction };

// The statements run with SQLite alone: each distinct text prepared once, then every run steps
// each statement through all its rows and reads every column as text, grouped as `batching` says.
class BareStatements {
 public:
  BareStatements(const std::string& path, std::vector<std::string> texts, Batching batching)
      : texts_(std::move(texts)), batching_(batching) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    for (const std::string& text : texts_) {
      auto [entry, fresh] = prepared_.try_emplace(text, nullptr);
      if (fresh) sqlite3_prepare_v2(db_, text.c_str(), -1, &entry->second, nullptr);
      order_.push_back(entry->second);
    }
    sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
  }
  ~BareStatements() {
    for (auto& [text, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_close(db_);
  }
  BareStatements(const BareStatements&) = delete;
  BareStatements& operator=(const BareStatements&) = delete;

  std::size_t size() const { return order_.size(); }

  void run() {
    const bool inOne = batching_ == Batching::OneReadTransaction;
    if (inOne) step(begin_);
    for (sqlite3_stmt* statement : order_) {
      sqlite3_reset(statement);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
          const unsigned char* text = sqlite3_column_text(statement, i);
          if (text != nullptr) {
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(text)));
          }
        }
      }
    }
    if (inOne) step(commit_);
  }

 private:
  static void step(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_step(statement);
  }

  sqlite3* db_ = nullptr;
  std::vector<std::string> texts_;
  std::map<std::string, sqlite3_stmt*> prepared_;
  std::vector<sqlite3_stmt*> order_;
  Batching batching_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

}  // namespace orvane::bench
