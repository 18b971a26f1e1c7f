#include "init_db_command.hpp"

#include <iostream>
#include <string>
#include <string_view>

#include "orvane/error.hpp"
#include "orvane/host.hpp"

namespace orvane::tool {

int initDbCommand(std::span<char* const> arguments) {
  std::string connectionString;
  bool withSample = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--sample") {
      withSample = true;
    } else if (argument == "--db" && i + 1 < arguments.size()) {
      connectionString = arguments[++i];
    } else {
      std::cerr << "usage: orvane init-db --db CONNECTION [--sample]\n";
      return 2;
    }
  }
  if (connectionString.empty()) {
    std::cerr << "usage: orvane init-db --db CONNECTION [--sample]\n";
    return 2;
  }
  try {
    host::initDatabase(connectionString, withSample);
  } catch (const Error& failure) {
    // The connection string may hold a password, so only the driver's own message is shown.
    std::cerr << "orvane init-db: " << failure.number << ": " << failure.description << "\n";
    return 1;
  }
  std::cout << (withSample ? "schema and sample data created\n" : "schema created\n");
  return 0;
}

}  // namespace orvane::tool
