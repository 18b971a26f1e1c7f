#include "db/backend.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "db/sql_text.hpp"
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

// Registration happens while the process sets itself up (built-ins here, tests in their fixtures),
// before threads share the registry, so it needs no lock. Kinds with a scheme stand ahead of
// those told by their content, in the order tried.
std::vector<BackendKind>& backends() {
  static std::vector<BackendKind> all = builtInBackends();
  return all;
}

bool accepts(const BackendKind& kind, std::string_view connectionString) {
  return kind.scheme.empty() ? kind.accepts(connectionString)
                             : startsWithIdentifier(connectionString, kind.scheme);
}

// Lists the accepted forms without the caller's text, which may hold a password.
Error unknownForm() {
  std::string forms;
  for (const BackendKind& kind : backends()) {
    if (!forms.empty()) forms += ", ";
    forms += kind.forms;
  }
  return err::connectionFailed(
      "The connection string is of no form the library accepts. Accepted forms: " + forms + ".");
}

// The kind of a connection string; an empty string or one of no known form fails.
const BackendKind& kindOf(std::string_view connectionString) {
  if (connectionString.empty()) {
    throw err::connectionFailed(
        "No connection string was given: pass one to the call or set it with Connection.");
  }
  for (const BackendKind& kind : backends()) {
    if (accepts(kind, connectionString)) return kind;
  }
  throw unknownForm();
}

}  // namespace

void registerBackend(std::string scheme, BackendFactory factory) {
  std::vector<BackendKind>& kinds = backends();
  for (BackendKind& kind : kinds) {
    if (sameIdentifier(kind.scheme, scheme)) {
      kind.open = std::move(factory);
      kind.create = nullptr;
      return;
    }
  }
  std::string forms = scheme + "...";
  const auto firstByContent = std::find_if(
      kinds.begin(), kinds.end(), [](const BackendKind& kind) { return kind.scheme.empty(); });
  kinds.insert(firstByContent,
               {std::move(scheme), std::move(forms), nullptr, std::move(factory), nullptr});
}

std::unique_ptr<Connection> openConnection(std::string_view connectionString) {
  const BackendKind& kind = kindOf(connectionString);
  return kind.open(connectionString);
}

std::unique_ptr<Connection> openForCreation(std::string_view connectionString) {
  const BackendKind& kind = kindOf(connectionString);
  return kind.create ? kind.create(connectionString) : kind.open(connectionString);
}

}  // namespace orvane::db
