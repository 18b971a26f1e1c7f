#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/backends/odbc/connection_string.hpp"
#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "db/sql_text.hpp"

// The databases a benchmark program makes for its run, each removed when the program ends.
namespace orvane::bench {

// What the program removes at its end, in the order made.
inline std::vector<std::function<void()>>& removals() {
  static auto* all = new std::vector<std::function<void()>>;
  return *all;
}

// Removes every database the program made; benchmark programs call it at the end of main.
inline void removeDatabases() {
  db::clearThreadPool();
  for (const auto& remove : removals()) remove();
  removals().clear();
}

// The connection string of a new SQLite file for this run (not created yet).
inline std::string newSqliteDatabase(const std::string& name) {
  const std::string path = "/tmp/orvane-bench-" + std::to_string(::getpid()) + "-" + name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  removals().push_back([path] {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  });
  return "sqlite:" + path;
}

// The path of the sample database of this run, made at first use.
inline const std::string& samplePath() {
  static const std::string* path = [] {
    const std::string connectionString = newSqliteDatabase("sample.db");
    db::initDatabase(connectionString, true);
    return new std::string(connectionString.substr(7));
  }();
  return *path;
}

// The ODBC connection string of the PostgreSQL server to measure: ORVANE_BENCH_PG_CONN, else
// ORVANE_TEST_PG_CONN (scripts/bench starts a throw-away cluster and sets it); empty for none.
inline std::string postgresqlServer() {
  for (const char* name : {"ORVANE_BENCH_PG_CONN", "ORVANE_TEST_PG_CONN"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// The connection string of a new, empty database on the server, dropped at the program's end.
inline std::string newPostgresqlDatabase(const std::string& name) {
  static const std::unique_ptr<db::Connection> admin = db::openConnection(postgresqlServer());
  const std::string database = "orvane_bench_" + name + "_" + std::to_string(::getpid());
  admin->execute("DROP DATABASE IF EXISTS " + database);
  admin->execute("CREATE DATABASE " + database);
  removals().push_back([database] { admin->execute("DROP DATABASE IF EXISTS " + database); });
  auto attributes = db::odbc::parseAttributes(postgresqlServer());
  std::erase_if(attributes, [](const auto& a) { return db::sameIdentifier(a.key, "Database"); });
  attributes.push_back({"Database", database});
  return db::odbc::formatAttributes(attributes);
}

}  // namespace orvane::bench
