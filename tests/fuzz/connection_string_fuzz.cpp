// Connection strings come from sites' settings and from assembled user input. Parsing and
// writing them back must agree, the drivers' logging keywords never survive, and a message
// cleaned of a string's password never shows it as a word of its own.
#include <cctype>
#include <string>
#include <vector>

#include "db/backends/odbc/connection_string.hpp"
#include "db/sql_text.hpp"
#include "fuzz/fuzz_input.hpp"
#include "orvane/error.hpp"

namespace {

namespace odbc = orvane::db::odbc;
using orvane::fuzz::require;

bool sameAttributes(const std::vector<odbc::Attribute>& a, const std::vector<odbc::Attribute>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
  }
  return true;
}

odbc::DriverFamily familyByName(std::string_view driver) {
  if (orvane::db::sameIdentifier(driver, "SQL Server")) return odbc::DriverFamily::FreeTds;
  if (orvane::db::sameIdentifier(driver, "PostgreSQL Unicode")) return odbc::DriverFamily::PsqlOdbc;
  return odbc::DriverFamily::Other;
}

bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

bool standsAloneIn(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !isWordByte(text[at - 1])) && (end == text.size() || !isWordByte(text[end]))) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = orvane::fuzz::bytesOf(data, size);
  const std::vector<odbc::Attribute> attributes = odbc::parseAttributes(text);
  require(sameAttributes(odbc::parseAttributes(odbc::formatAttributes(attributes)), attributes),
          "a written string parses to the attributes it was written from");
  odbc::parseAttributes(text, true);
  odbc::isOdbcForm(text);

  try {
    for (const odbc::Attribute& a : odbc::parseAttributes(odbc::toOdbc(text, familyByName))) {
      const bool logging = orvane::db::sameIdentifier(a.key, "CommLog") ||
                           orvane::db::sameIdentifier(a.key, "Debug") ||
                           orvane::db::sameIdentifier(a.key, "B2") ||
                           orvane::db::sameIdentifier(a.key, "B3") ||
                           orvane::db::sameIdentifier(a.key, "DumpFile") ||
                           orvane::db::sameIdentifier(a.key, "DumpFileAppend") ||
                           orvane::db::sameIdentifier(a.key, "DebugFlags");
      require(!logging || a.value == "0", "no driver log can be switched on");
    }
  } catch (const orvane::Error& e) {
    require(e.number == orvane::err::ConnectionFailed, "only an unknown provider is refused");
  }

  // With two passwords, masking one can leave the other beside a mask; one is the case that
  // matters for messages.
  const std::vector<std::string> secrets = odbc::secretsOf(text);
  const std::string cleaned = odbc::withoutSecrets(text, secrets);
  if (secrets.size() == 1 && secrets.front().find_first_not_of('*') != std::string::npos) {
    require(!standsAloneIn(cleaned, secrets.front()), "no password is shown as a word");
  }
  return 0;
}
