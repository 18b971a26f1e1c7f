#include "db/backend.hpp"

#include <string>
#include <utility>
#include <vector>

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

struct Backends {
  std::vector<std::pair<std::string, BackendFactory>> schemes;
  BackendFactory odbc;
};

// Registration happens while the process sets itself up (built-ins here, tests in their fixtures),
// before threads share the registry, so it needs no lock.
Backends& backends() {
  static Backends all{{{"sqlite:", sqlite::openConnection}}, {}};
  return all;
}

// The keys of an ODBC or OLE DB connection string, "key=value;..." with values possibly in braces
// (where "}}" stands for "}" and ";" is part of the value).
std::vector<std::string_view> attributeKeys(std::string_view text) {
  std::vector<std::string_view> keys;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eq = text.find_first_of("=;", pos);
    if (eq == std::string_view::npos) break;
    if (text[eq] == ';') {
      pos = eq + 1;
      continue;
    }
    std::string_view key = text.substr(pos, eq - pos);
    while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    keys.push_back(key);
    pos = eq + 1;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && text[pos] == '{') {
      for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != '}') continue;
        if (pos + 1 < text.size() && text[pos + 1] == '}') {
          ++pos;
        } else {
          break;
        }
      }
    }
    std::size_t semi = text.find(';', pos);
    pos = semi == std::string_view::npos ? text.size() : semi + 1;
  }
  return keys;
}

bool isOdbcForm(std::string_view text) {
  for (std::string_view key : attributeKeys(text)) {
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
  for (const auto& [scheme, factory] : backends().schemes) {
    if (scheme != "sqlite:") forms += ", " + scheme + "...";
  }
  forms += ", Driver=...;..., DSN=...;..., FILEDSN=... or Provider=SQLOLEDB;...";
  return connectionError(
      "The connection string is of no form the library accepts. Accepted forms: " + forms + ".");
}

}  // namespace

void registerBackend(std::string scheme, BackendFactory factory) {
  auto& schemes = backends().schemes;
  for (auto& [known, existing] : schemes) {
    if (sameIdentifier(known, scheme)) {
      existing = std::move(factory);
      return;
    }
  }
  schemes.emplace_back(std::move(scheme), std::move(factory));
}

void registerOdbcBackend(BackendFactory factory) { backends().odbc = std::move(factory); }

std::unique_ptr<Connection> openConnection(std::string_view connectionString) {
  if (connectionString.empty()) {
    throw connectionError(
        "No connection string was given: pass one to the call or set it with Connection.");
  }
  for (const auto& [scheme, factory] : backends().schemes) {
    if (startsWithIdentifier(connectionString, scheme)) return factory(connectionString);
  }
  if (isOdbcForm(connectionString)) {
    if (!backends().odbc) {
      throw connectionError(
          "ODBC connections (Driver=, DSN=, FILEDSN=, Provider=) are not available: this build of "
          "the library has no ODBC backend.");
    }
    return backends().odbc(connectionString);
  }
  throw unknownForm();
}

}  // namespace orvane::db
