#include "init_db_command.hpp"

#include <iostream>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "orvane/error.hpp"
#include "orvane/host.hpp"

namespace orvane::tool {

namespace {

// The upgrade adds what is missing and reports it; a database without the schema is left alone,
// since creating it is the plain command's work.
int upgrade(const std::string& connectionString) {
  if (!host::holdsSchema(connectionString)) {
    std::cerr << "orvane init-db: the database holds no Orvane schema to upgrade; nothing was "
                 "changed (init-db without --upgrade creates it)\n";
    return 1;
  }
  const std::vector<std::string> steps = host::upgradeSchema(connectionString);
  if (steps.empty()) {
    std::cout << "the schema is up to date\n";
  } else {
    for (const std::string& step : steps) std::cout << "applied upgrade step " << step << "\n";
  }
  return 0;
}

}  // namespace

int initDbCommand(std::span<char* const> arguments) {
  std::string connectionString;
  bool withSample = false;
  bool upgrading = false;
  for (ArgumentReader reader(arguments); !reader.done();) {
    const std::string_view argument = reader.take();
    if (argument == "--sample") {
      withSample = true;
    } else if (argument == "--upgrade") {
      upgrading = true;
    } else if (argument == "--db") {
      connectionString = reader.value(argument);
    } else {
      throw unknownArgument(argument);
    }
  }
  if (connectionString.empty()) throw UsageError("--db CONNECTION is required");
  if (withSample && upgrading) throw UsageError("--sample and --upgrade do not go together");
  try {
    if (upgrading) return upgrade(connectionString);
    // Loading the schema again would fail half-way on the first table and could add sample rows
    // to a database in use; the stored rows are left untouched instead.
    if (!host::createSchema(connectionString, withSample)) {
      std::cerr << "orvane init-db: the database already holds the Orvane schema; nothing was "
                   "changed (init-db --upgrade adds what a newer version needs)\n";
      return 1;
    }
  } catch (const Error& failure) {
    // The connection string may hold a password, so only the driver's own message is shown.
    std::cerr << "orvane init-db: " << failure.number << ": " << failure.description << "\n";
    return 1;
  }
  std::cout << (withSample ? "schema and sample data created\n" : "schema created\n");
  return 0;
}

}  // namespace orvane::tool
