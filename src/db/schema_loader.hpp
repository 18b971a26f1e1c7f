#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"

namespace orvane::schema {

// The schema and sample files compiled into the library, keyed by their path under schema/
// ("sqlite/10_tables.sql", "sample/10_lookups.sql" ...).
const std::map<std::string, std::string>& files();

}  // namespace orvane::schema

namespace orvane::db {

// Applies the numbered files of the connection's dialect folder ("sqlite/10_tables.sql" ...) in
// name order, then every step of the folder's "upgrade.sql" (recorded as applied), then, with
// `withSample`, every "sample/" file and the folder's "sample_after.sql". One statement (on SQL
// Server one batch) at a time inside one transaction, so a failed load leaves nothing; a failure
// names the file.
void applySchema(Connection& connection, const std::map<std::string, std::string>& files,
                 bool withSample);

// Whether the connection's database already holds the library's schema (its report table).
bool holdsSchema(Connection& connection);

// Applies the steps of the dialect folder's "upgrade.sql" that the database has not recorded yet,
// in their order and in one transaction, and records them; stored rows stay as they are. Gives
// the names of the steps applied. A database made before steps were recorded gets every step.
std::vector<std::string> upgradeSchema(Connection& connection,
                                       const std::map<std::string, std::string>& files);

// Adds the sample data (and the dialect's "sample_after.sql") to a database that has the schema,
// in one transaction.
void applySample(Connection& connection, const std::map<std::string, std::string>& files);

// Creates the library's schema (and, with `withSample`, the sample data) on the database of the
// connection string, from the embedded files; a sqlite: database file is created when missing.
void initDatabase(const std::string& connectionString, bool withSample);

// One step of a dialect's "upgrade.sql": the text after a line "-- step NAME" up to the next such
// line.
struct UpgradeStep {
  std::string name;
  std::string script;
};

// The steps of an upgrade file in their order; text before the first step line is commentary.
// Two steps of one name fail with 5.
std::vector<UpgradeStep> upgradeSteps(std::string_view upgradeFile);

}  // namespace orvane::db
