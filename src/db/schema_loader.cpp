#include "db/schema_loader.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "orvane/error.hpp"

namespace orvane::db {

namespace {

using SchemaFile = const std::pair<const std::string, std::string>*;

// The dialect's numbered schema files in name order.
std::vector<SchemaFile> schemaFiles(std::string_view dialect,
                                    const std::map<std::string, std::string>& files) {
  const std::string folder = std::string(dialect) + "/";
  std::vector<SchemaFile> order;
  for (const auto& file : files) {
    const std::string& path = file.first;
    if (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] >= '0' &&
        path[folder.size()] <= '9') {
      order.push_back(&file);
    }
  }
  if (order.empty()) {
    throw err::invalidArgument("There are no schema files for " + std::string(dialect) +
                               " databases.");
  }
  return order;
}

// The sample files in name order, then what the sample's own keys require of the dialect's
// schema (identity positions past them).
std::vector<SchemaFile> sampleFiles(std::string_view dialect,
                                    const std::map<std::string, std::string>& files) {
  std::vector<SchemaFile> order;
  for (const auto& file : files) {
    if (file.first.starts_with("sample/")) order.push_back(&file);
  }
  if (auto found = files.find(std::string(dialect) + "/sample_after.sql"); found != files.end()) {
    order.push_back(&*found);
  }
  return order;
}

void applyFiles(Connection& connection, const std::vector<SchemaFile>& order) {
  const Dialect& dialect = connection.dialect();
  // Spelt so that SQLite, PostgreSQL and SQL Server all read it.
  connection.execute("BEGIN TRANSACTION");
  try {
    for (const SchemaFile file : order) {
      for (const std::string& statement : dialect.splitScript(file->second)) {
        try {
          connection.execute(statement);
        } catch (Error& error) {
          error.description += " (in " + file->first + ")";
          throw;
        }
      }
    }
    connection.execute("COMMIT");
  } catch (const Error&) {
    // The load's own failure is the one to report; the rollback can only fail when the server
    // has already abandoned the transaction.
    try {
      connection.execute("ROLLBACK");
    } catch (const Error&) {
    }
    throw;
  }
}

}  // namespace

void applySchema(Connection& connection, const std::map<std::string, std::string>& files,
                 bool withSample) {
  const std::string_view dialect = connection.dialect().name();
  std::vector<SchemaFile> order = schemaFiles(dialect, files);
  if (withSample) {
    const std::vector<SchemaFile> sample = sampleFiles(dialect, files);
    order.insert(order.end(), sample.begin(), sample.end());
  }
  applyFiles(connection, order);
}

void applySample(Connection& connection, const std::map<std::string, std::string>& files) {
  applyFiles(connection, sampleFiles(connection.dialect().name(), files));
}

void initDatabase(const std::string& connectionString, bool withSample) {
  std::unique_ptr<Connection> connection = openForCreation(connectionString);
  applySchema(*connection, schema::files(), withSample);
}

}  // namespace orvane::db
