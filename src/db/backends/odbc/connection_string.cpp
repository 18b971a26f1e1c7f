#include "db/backends/odbc/connection_string.hpp"

#include <cctype>
#include <utility>

#include "core/string_helpers.hpp"
#include "db/sql_text.hpp"
#include "orvane/error.hpp"

namespace orvane::db::odbc {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) { return text::trimAny(text, " \t"); }

// Reads a value that opens at pos with `open` and closes with `close`, where a doubled closing
// character stands for itself; pos ends past the closing character.
std::string enclosed(std::string_view text, std::size_t& pos, char close) {
  std::string value;
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] != close) {
      value += text[pos];
    } else if (pos + 1 < text.size() && text[pos + 1] == close) {
      value += close;
      ++pos;
    } else {
      ++pos;
      break;
    }
  }
  return value;
}

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (sameIdentifier(key, name)) return true;
  }
  return false;
}

// OLE DB property names of the SQL Server providers and the driver keywords they stand for;
// properties with no driver keyword (Persist Security Info, Packet Size ...) are dropped.
std::vector<Attribute> sqlServerFromOleDb(const std::vector<Attribute>& oleDb) {
  std::vector<Attribute> odbc{{"Driver", "SQL Server"}};
  for (const Attribute& a : oleDb) {
    if (isOneOf(a.key, {"Data Source", "Server", "Address", "Addr", "Network Address"})) {
      odbc.push_back({"Server", a.value});
    } else if (isOneOf(a.key, {"Initial Catalog", "Database"})) {
      odbc.push_back({"Database", a.value});
    } else if (isOneOf(a.key, {"User ID", "UID", "User"})) {
      odbc.push_back({"UID", a.value});
    } else if (isOneOf(a.key, {"Password", "PWD"})) {
      odbc.push_back({"PWD", a.value});
    } else if (isOneOf(a.key, {"Integrated Security", "Trusted_Connection"})) {
      if (isOneOf(a.value, {"SSPI", "true", "yes"})) odbc.push_back({"Trusted_Connection", "Yes"});
    } else if (isOneOf(a.key, {"Application Name"})) {
      odbc.push_back({"APP", a.value});
    } else if (isOneOf(a.key, {"Workstation ID"})) {
      odbc.push_back({"WSID", a.value});
    }
  }
  return odbc;
}

std::vector<Attribute> fromOleDb(std::string_view text, const std::string& provider) {
  std::vector<Attribute> oleDb = parseAttributes(text, true);
  // The provider name may carry a version ("SQLOLEDB.1").
  std::string_view name = std::string_view(provider).substr(0, provider.find('.'));
  if (isOneOf(name,
              {"SQLOLEDB", "SQLNCLI", "SQLNCLI10", "SQLNCLI11", "MSOLEDBSQL", "MSOLEDBSQL19"})) {
    return sqlServerFromOleDb(oleDb);
  }
  if (isOneOf(name, {"MSDASQL"})) {
    if (const std::string* extended = findAttribute(oleDb, "Extended Properties")) {
      return parseAttributes(*extended);
    }
    std::vector<Attribute> odbc;
    for (Attribute& a : oleDb) {
      if (!sameIdentifier(a.key, "Provider")) odbc.push_back(std::move(a));
    }
    return odbc;
  }
  throw err::connectionFailed(
      "The OLE DB provider \"" + std::string(name) +
      "\" is not supported: use SQLOLEDB, SQLNCLI, MSOLEDBSQL or MSDASQL, or an "
      "ODBC connection string.");
}

// FreeTDS refuses a string that names its server more than one way and speaks an old protocol
// version unless told otherwise.
void fitForFreeTds(std::vector<Attribute>& attributes) {
  bool serverSeen = false;
  std::vector<Attribute> kept;
  for (Attribute& a : attributes) {
    if (isOneOf(a.key, {"Server", "Servername", "DSN"})) {
      if (serverSeen) continue;
      serverSeen = true;
    }
    kept.push_back(std::move(a));
  }
  if (!findAttribute(kept, "TDS_Version")) kept.push_back({"TDS_Version", "7.4"});
  attributes = std::move(kept);
}

// psqlODBC's CommLog and Debug (and their short forms B3 and B2) and FreeTDS's DumpFile,
// DumpFileAppend and DebugFlags: each makes the driver log the connection string, password and
// all.
bool isLoggingKeyword(std::string_view key) {
  return isOneOf(key, {"CommLog", "Debug", "B2", "B3", "DumpFile", "DumpFileAppend", "DebugFlags"});
}

// psqlODBC works out a client encoding on every connect by calling setlocale(LC_CTYPE, ""),
// unless its ConnSettings name one. That call switches the whole process to the environment's
// locale, and the name it returns is freed by the next connect's call while this one still
// reads it (a use after free whenever two threads connect at once). Our connections are all
// wide-character ones, which the driver runs in UTF-8 whatever the locale, so naming UTF8 here
// changes nothing else. A string that brings ConnSettings of its own (long or short form) keeps
// them as they are.
void nameTheClientEncoding(std::vector<Attribute>& attributes) {
  if (findAttribute(attributes, "ConnSettings") || findAttribute(attributes, "A6")) return;
  attributes.push_back({"ConnSettings", "set client_encoding to 'UTF8'"});
}

// TransactionPooler=1 (or Yes, True, On) is the library's own keyword, for a transaction pooler
// (PgBouncer in transaction mode) between the library and the server: the server connection then
// passes to another client between two transactions, so a named statement prepared on it would
// be missing in the next transaction or collide with another client's. psqlODBC is told to
// prepare on the client side only; no driver sees the keyword. Whether the string held it.
bool takeTransactionPooler(std::vector<Attribute>& attributes) {
  bool pooled = false;
  std::erase_if(attributes, [&pooled](const Attribute& a) {
    if (!sameIdentifier(a.key, "TransactionPooler")) return false;
    pooled = isOneOf(a.value, {"1", "Yes", "True", "On"});
    return true;
  });
  return pooled;
}

}  // namespace

std::vector<Attribute> parseAttributes(std::string_view text, bool oleDbQuotes) {
  std::vector<Attribute> attributes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eq = text.find_first_of("=;", pos);
    if (eq == std::string_view::npos) break;
    if (text[eq] == ';') {
      pos = eq + 1;
      continue;
    }
    Attribute attribute{std::string(trimmed(text.substr(pos, eq - pos))), {}};
    pos = eq + 1;
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    bool quoted = pos < text.size() &&
                  (text[pos] == '{' || (oleDbQuotes && (text[pos] == '"' || text[pos] == '\'')));
    if (quoted) {
      attribute.value = enclosed(text, pos, text[pos] == '{' ? '}' : text[pos]);
      std::size_t semi = text.find(';', pos);
      pos = semi == std::string_view::npos ? text.size() : semi + 1;
    } else {
      std::size_t semi = text.find(';', pos);
      std::size_t end = semi == std::string_view::npos ? text.size() : semi;
      attribute.value = std::string(trimmed(text.substr(pos, end - pos)));
      pos = end + 1;
    }
    if (!attribute.key.empty()) attributes.push_back(std::move(attribute));
  }
  return attributes;
}

std::string formatAttributes(const std::vector<Attribute>& attributes, Bracing bracing) {
  std::string text;
  for (const Attribute& a : attributes) {
    text += a.key;
    text += '=';
    const std::string& v = a.value;
    bool braces = v.find(';') != std::string::npos || (!v.empty() && v.front() == '{') ||
                  (!v.empty() && (isSpace(v.front()) || isSpace(v.back()))) ||
                  (bracing == Bracing::AnyBrace && v.find_first_of("{}") != std::string::npos);
    if (braces) {
      text += '{';
      text += text::replaceAll(v, "}", "}}");
      text += '}';
    } else {
      text += v;
    }
    text += ';';
  }
  return text;
}

const std::string* findAttribute(const std::vector<Attribute>& attributes, std::string_view key) {
  for (const Attribute& a : attributes) {
    if (sameIdentifier(a.key, key)) return &a.value;
  }
  return nullptr;
}

bool isOdbcForm(std::string_view text) {
  const std::vector<Attribute> attributes = parseAttributes(text);
  for (std::string_view key : {"Driver", "DSN", "FILEDSN", "Provider"}) {
    if (findAttribute(attributes, key) != nullptr) return true;
  }
  return false;
}

std::string toOdbc(std::string_view text, DriverProbe familyOf) {
  std::vector<Attribute> attributes = parseAttributes(text);
  if (const std::string* provider = findAttribute(attributes, "Provider")) {
    attributes = fromOleDb(text, *provider);
  }
  std::erase_if(attributes, [](const Attribute& a) { return isLoggingKeyword(a.key); });
  const bool pooled = takeTransactionPooler(attributes);
  const std::string* driver = findAttribute(attributes, "Driver");
  const DriverFamily family = driver == nullptr ? DriverFamily::Other : familyOf(*driver);
  if (family == DriverFamily::FreeTds) fitForFreeTds(attributes);
  if (family == DriverFamily::PsqlOdbc) {
    nameTheClientEncoding(attributes);
    attributes.push_back({"CommLog", "0"});
    attributes.push_back({"Debug", "0"});
    if (pooled) {
      std::erase_if(attributes, [](const Attribute& a) {
        return sameIdentifier(a.key, "UseServerSidePrepare");
      });
      attributes.push_back({"UseServerSidePrepare", "0"});
    }
  }
  return formatAttributes(attributes);
}

std::vector<std::string> secretsOf(std::string_view text) {
  std::vector<std::string> secrets;
  for (bool oleDb : {false, true}) {
    for (const Attribute& a : parseAttributes(text, oleDb)) {
      if (isOneOf(a.key, {"PWD", "Password"}) && !a.value.empty()) secrets.push_back(a.value);
    }
  }
  return secrets;
}

namespace {

// Letters of any script count as word characters, so that a secret is never cut out of a word.
bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

bool standsAlone(std::string_view text, std::size_t pos, std::size_t length) {
  return (pos == 0 || !isWordByte(text[pos - 1])) &&
         (pos + length == text.size() || !isWordByte(text[pos + length]));
}

// Where the value that starts at pos ends: past its closing brace or quote, else at the next ";".
std::size_t valueEnd(std::string_view text, std::size_t pos) {
  if (pos < text.size() && (text[pos] == '{' || text[pos] == '"' || text[pos] == '\'')) {
    enclosed(text, pos, text[pos] == '{' ? '}' : text[pos]);
    return pos;
  }
  const std::size_t semi = text.find(';', pos);
  return semi == std::string_view::npos ? text.size() : semi;
}

}  // namespace

std::string maskPasswordValues(std::string_view text) {
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (pos > 0 && isWordByte(text[pos - 1])) continue;
    for (std::string_view key : {"PWD", "Password"}) {
      if (!startsWithIdentifier(text.substr(pos), key)) continue;
      std::size_t at = pos + key.size();
      while (at < text.size() && isSpace(text[at])) ++at;
      if (at == text.size() || text[at] != '=') continue;
      ++at;
      while (at < text.size() && isSpace(text[at])) ++at;
      const std::size_t end = valueEnd(text, at);
      if (end == at) continue;
      masked.append(text, copied, at - copied);
      masked += "****";
      copied = end;
      pos = end - 1;
      break;
    }
  }
  masked.append(text, copied, std::string_view::npos);
  return masked;
}

std::string withoutSecrets(std::string_view text, const std::vector<std::string>& secrets) {
  const std::string masked = maskPasswordValues(text);
  // One pass over the text, the longest secret first at each place: a mask written for one
  // secret is never searched for the next, so secrets made of the mask's own characters cannot
  // multiply it.
  std::string result;
  for (std::size_t pos = 0; pos < masked.size();) {
    std::size_t longest = 0;
    for (const std::string& secret : secrets) {
      if (secret.size() > longest && masked.compare(pos, secret.size(), secret) == 0 &&
          standsAlone(masked, pos, secret.size())) {
        longest = secret.size();
      }
    }
    if (longest == 0) {
      result += masked[pos++];
    } else {
      result += "****";
      pos += longest;
    }
  }
  return result;
}

}  // namespace orvane::db::odbc
