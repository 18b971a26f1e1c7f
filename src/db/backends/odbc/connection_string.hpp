#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text forms of ODBC and OLE DB connection strings: "key=value;key=value", where a value may
// be written in braces ("{a;b}", with "}}" standing for "}") and, in the OLE DB form, in single
// or double quotes (a doubled quote standing for itself).
namespace orvane::db::odbc {

struct Attribute {
  std::string key;
  std::string value;
};

// The attributes in the order written; keys are trimmed, values are unquoted. Text without "="
// between two ";" is passed over.
std::vector<Attribute> parseAttributes(std::string_view text, bool oleDbQuotes = false);

// Which values formatAttributes writes in braces besides those holding ";" or starting with "{"
// (or with spaces at either end, which drivers would otherwise drop): connection strings the
// library translates keep a "}" inside a value as it stands, while strings assembled from a
// user's values brace any value holding a brace, so that no value can be read as more than one.
enum class Bracing { Needed, AnyBrace };

// "key=value;" for each attribute, a value in braces (with "}" doubled) as bracing says.
std::string formatAttributes(const std::vector<Attribute>& attributes,
                             Bracing bracing = Bracing::Needed);

// The first value of the key (compared without regard to letter case), or nullptr.
const std::string* findAttribute(const std::vector<Attribute>& attributes, std::string_view key);
// The answer points into `attributes`, so a temporary list would leave it dangling.
const std::string* findAttribute(std::vector<Attribute>&& attributes,
                                 std::string_view key) = delete;

// Whether text is of the ODBC or OLE DB form: it names a Driver, DSN, FILEDSN or Provider.
bool isOdbcForm(std::string_view text);

// The drivers whose connection strings the library fits to them.
enum class DriverFamily { Other, FreeTds, PsqlOdbc };

// The family of the driver named by a Driver= value, judged by the library that unixODBC has
// registered for it.
using DriverProbe = DriverFamily (*)(std::string_view driverName);

// The ODBC form of an ODBC or OLE DB connection string. OLE DB strings for the SQL Server
// providers become "Driver=SQL Server;Server=...;Database=...;UID=...;PWD=...", and those of the
// ODBC provider their ODBC part. Strings for a FreeTDS driver get TDS_Version=7.4 when they name
// none, and keep only the first of Server, Servername and DSN. Other OLE DB providers fail with
// -2147467259 naming the provider. The drivers' logging keywords (CommLog, Debug, DumpFile ...)
// are dropped, and a psqlODBC string ends with CommLog=0;Debug=0 over the driver's registered
// defaults: the drivers' logs hold the connection string, password included, in files anyone
// may read. A psqlODBC string without ConnSettings of its own gets ones that name the UTF8
// client encoding, which keeps the driver's connect off the process locale. The library's own
// keyword TransactionPooler=1 (for PgBouncer in transaction mode) is taken out and makes a
// psqlODBC string end with UseServerSidePrepare=0, so that no named statement outlives a
// transaction.
std::string toOdbc(std::string_view text, DriverProbe familyOf);

// The password values (PWD, Password) of a connection string, so that messages can be cleaned of
// them.
std::vector<std::string> secretsOf(std::string_view text);

// text with the value of every PWD= and Password= it holds (braced, quoted or up to the next ";")
// replaced by "****", wherever such a key stands as a word of its own.
std::string maskPasswordValues(std::string_view text);

// text with its password values masked, and every other occurrence of each non-empty secret that
// stands as a whole word (no letter, digit or "_" on either side) replaced by "****". A short
// password masked inside longer words would spell itself out ("does not e****ist").
std::string withoutSecrets(std::string_view text, const std::vector<std::string>& secrets);

}  // namespace orvane::db::odbc
