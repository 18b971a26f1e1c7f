#include "orvane/host.hpp"

#include "db/backends/odbc/connection_string.hpp"
#include "db/schema_loader.hpp"
#include "settings/settings.hpp"
#include "text/code_page.hpp"
#include "text/unicode.hpp"

namespace orvane::host {

void initDatabase(const std::string& connectionString, bool withSample) {
  db::initDatabase(connectionString, withSample);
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
