/*
 * Offers the schema, settings, secret-masking and text functions of the inner modules under one
 * namespace. The schema functions each open a connection of their own from the given string,
 * outside the thread's pool; the others forward straight to one inner function.
 */
#include "orvane/host.hpp"

#include <memory>

#include "db/backends/odbc/connection_string.hpp"
#include "db/schema_loader.hpp"
#include "settings/settings.hpp"
#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::host {

// The connection is a temporary, so it lives just until the check has returned.
bool holdsSchema(const std::string& connectionString) {
  return db::holdsSchema(*db::openConnection(connectionString));
}

// A database that already holds the schema is left as it is and gives false; true means the schema
// files were applied, with withSample passed on.
bool createSchema(const std::string& connectionString, bool withSample) {
  const std::unique_ptr<db::Connection> connection = db::openForCreation(connectionString);
  if (db::holdsSchema(*connection)) return false;
  db::applySchema(*connection, schema::files(), withSample);
  return true;
}

std::vector<std::string> upgradeSchema(const std::string& connectionString) {
  return db::upgradeSchema(*db::openConnection(connectionString), schema::files());
}

std::string setting(std::string_view name, std::string_view fallback) {
  return settings::get(name, fallback);
}

std::vector<std::string> secretsOf(std::string_view text) { return db::odbc::secretsOf(text); }

std::string maskPasswordValues(std::string_view text) { return db::odbc::maskPasswordValues(text); }

std::string withoutSecrets(std::string_view text, const std::vector<std::string>& secrets) {
  return db::odbc::withoutSecrets(text, secrets);
}

std::u16string serverCodePageCharacter(unsigned char byte) { return text::charOf(byte); }

std::string utf8FromUtf16(std::u16string_view units) { return text::toUtf8(units); }

}  // namespace orvane::host
