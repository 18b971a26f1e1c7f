#pragma once

#include <map>
#include <string>

#include "db/backend.hpp"

namespace orvane::schema {

// The schema and sample files compiled into the library, keyed by their path under schema/
// ("sqlite/10_tables.sql", "sample/10_lookups.sql" ...).
const std::map<std::string, std::string>& files();

}  // namespace orvane::schema

namespace orvane::db {

// Applies the numbered files of the connection's dialect folder ("sqlite/10_tables.sql" ...) in
// name order, then, with `withSample`, every "sample/" file and the folder's "sample_after.sql".
// One statement (on SQL Server one batch) at a time inside one transaction, so a failed load
// leaves nothing; a failure names the file.
void applySchema(Connection& connection, const std::map<std::string, std::string>& files,
                 bool withSample);

// Adds the sample data (and the dialect's "sample_after.sql") to a database that has the schema,
// in one transaction.
void applySample(Connection& connection, const std::map<std::string, std::string>& files);

// Creates the library's schema (and, with `withSample`, the sample data) on the database of the
// connection string, from the embedded files; a sqlite: database file is created when missing.
void initDatabase(const std::string& connectionString, bool withSample);

}  // namespace orvane::db
