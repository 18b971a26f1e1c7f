#include "db/backend.hpp"

#include <string>
#include <utility>
#include <vector>

#include "db/backends/odbc/connection_string.hpp"
#include "db/backends/odbc/odbc_connection.hpp"
#include "db/backends/sqlite/sqlite_connection.hpp"
#include "db/identifier.hpp"
#include "orvane/error.hpp"

namespace orvane::db {

Variant Rows::field(std::string_view name) const {
  int index = fieldIndex(name);
  if (index < 0) throw err::standard(err::ItemNotFound);
  return field(index);
}

int Rows::fieldIndex(std::string_view name) const {
  for (int i = 0, n = fieldCount(); i < n; ++i) {
    if (sameIdentifier(fieldName(i), name)) return i;
  }
  return -1;
}

namespace {

using Backends = std::vector<std::pair<std::string, BackendFactory>>;

// Registration happens while the process sets itself up (built-ins here, tests in their fixtures),
// before threads share the registry, so it needs no lock.
Backends& backends() {
  static Backends all{{"sqlite:", sqlite::openConnection}};
  return all;
}

bool isOdbcForm(std::string_view text) {
  for (const odbc::Attribute& attribute : odbc::parseAttributes(text)) {
    const std::string& key = attribute.key;
    for (std::string_view odbcKey : {"Driver", "DSN", "FILEDSN", "Provider"}) {
      if (sameIdentifier(key, odbcKey)) return true;
    }
  }
  return false;
}

Error connectionError(std::string description) {
  return Error(err::ConnectionFailed, std::move(description), "Orvane");
}

// Lists the accepted forms without the caller's text, which may hold a password.
Error unknownForm() {
  std::string forms = "sqlite:PATH, sqlite::memory:";
  for (const auto& [scheme, factory] : backends()) {
    if (scheme != "sqlite:") forms += ", " + scheme + "...";
  }
  forms += ", Driver=...;..., DSN=...;..., FILEDSN=... or Provider=SQLOLEDB;...";
  return connectionError(
      "The connection string is of no form the library accepts. Accepted forms: " + forms + ".");
}

}  // namespace

void registerBackend(std::string scheme, BackendFactory factory) {
  auto& schemes = backends();
  for (auto& [known, existing] : schemes) {
    if (sameIdentifier(known, scheme)) {
      existing = std::move(factory);
      return;
    }
  }
  schemes.emplace_back(std::move(scheme), std::move(factory));
}

std::unique_ptr<Connection> openConnection(std::string_view connectionString) {
  if (connectionString.empty()) {
    throw connectionError(
        "No connection string was given: pass one to the call or set it with Connection.");
  }
  for (const auto& [scheme, factory] : backends()) {
    if (startsWithIdentifier(connectionString, scheme)) return factory(connectionString);
  }
  if (isOdbcForm(connectionString)) return odbc::openConnection(connectionString);
  throw unknownForm();
}

std::unique_ptr<Connection> openForCreation(std::string_view connectionString) {
  if (startsWithIdentifier(connectionString, "sqlite:")) {
    return sqlite::openOrCreate(connectionString);
  }
  return openConnection(connectionString);
}

}  // namespace orvane::db
