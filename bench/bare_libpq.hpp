#pragma once

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <map>
#include <string>
#include <vector>

#include "db/backends/odbc/connection_string.hpp"
#include "db/sql_text.hpp"

// Statements run bare through libpq on the server of an ODBC connection string: the floor of
// what a call through the library costs on PostgreSQL.
namespace orvane::bench {

// The libpq connection parameters of a psqlODBC connection string.
inline std::string libpqConnInfo(const std::string& odbc) {
  std::string info;
  const auto add = [&](const char* key, const std::string* value) {
    if (value == nullptr) return;
    info += std::string(key) + "='" + *value + "' ";
  };
  const auto attributes = db::odbc::parseAttributes(odbc);
  for (const char* host : {"Servername", "Server"}) {
    if (const std::string* value = db::odbc::findAttribute(attributes, host)) {
      add("host", value);
      break;
    }
  }
  add("port", db::odbc::findAttribute(attributes, "Port"));
  add("dbname", db::odbc::findAttribute(attributes, "Database"));
  add("user", db::odbc::findAttribute(attributes, "Uid"));
  return info;
}

// The statements, each distinct text prepared once on the server, run in autocommit one after
// another as the library runs a form's look-ups there, every row fetched and every value copied.
class BareLibpqStatements {
 public:
  BareLibpqStatements(const std::string& odbc, const std::vector<std::string>& texts)
      : connection_(PQconnectdb(libpqConnInfo(odbc).c_str())) {
    ok_ = PQstatus(connection_) == CONNECTION_OK;
    for (const std::string& text : texts) {
      auto [entry, fresh] = names_.try_emplace(text, "s" + std::to_string(names_.size()));
      if (fresh && ok_) {
        PGresult* result = PQprepare(connection_, entry->second.c_str(), text.c_str(), 0, nullptr);
        ok_ = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
      }
      order_.push_back(entry->second);
    }
  }
  ~BareLibpqStatements() { PQfinish(connection_); }
  BareLibpqStatements(const BareLibpqStatements&) = delete;
  BareLibpqStatements& operator=(const BareLibpqStatements&) = delete;

  bool ok() const { return ok_; }
  std::size_t size() const { return order_.size(); }

  void run() {
    for (const std::string& name : order_) {
      PGresult* result = PQexecPrepared(connection_, name.c_str(), 0, nullptr, nullptr, nullptr, 0);
      for (int row = 0, rows = PQntuples(result); row < rows; ++row) {
        for (int column = 0, columns = PQnfields(result); column < columns; ++column) {
          benchmark::DoNotOptimize(
              std::string(PQgetvalue(result, row, column), PQgetlength(result, row, column)));
        }
      }
      PQclear(result);
    }
  }

 private:
  PGconn* connection_;
  bool ok_ = false;
  std::map<std::string, std::string> names_;
  std::vector<std::string> order_;
};

}  // namespace orvane::bench
