#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvane/export.hpp"

// What a program that hosts the library (the command-line program, a web site) needs of it
// besides its classes: creating a database, reading the library's settings, keeping passwords
// out of what it prints, and the server's single-byte code page that encoded links use.
namespace orvane::host {

// Whether the database of the connection string holds the library's schema. A database that
// cannot be opened fails with orvane::Error, whose text never holds the connection string's
// password.
ORVANE_EXPORT bool holdsSchema(const std::string& connectionString);

// Creates the library's schema (with `withSample`, the sample data too) on the database of the
// connection string, a sqlite: database file being created when missing, and gives true; gives
// false and changes nothing when the database holds the schema already, since loading it again
// would fail half-way and could add sample rows to a database in use. Failures are orvane::Error.
ORVANE_EXPORT bool createSchema(const std::string& connectionString, bool withSample);

// Applies the recorded upgrade steps the database lacks, leaving stored rows as they are, and
// gives the names of the steps applied. The database must hold the schema.
ORVANE_EXPORT std::vector<std::string> upgradeSchema(const std::string& connectionString);

// The library's setting of that name (the environment, then the ORVANE_CONFIG file), or
// `fallback` when it is not set.
ORVANE_EXPORT std::string setting(std::string_view name, std::string_view fallback);

// The password values a connection string holds (PWD=, Password=), for hiding them in messages.
ORVANE_EXPORT std::vector<std::string> secretsOf(std::string_view text);

// The text with every password value of a connection string in it shown as "****".
ORVANE_EXPORT std::string maskPasswordValues(std::string_view text);

// The text with its password values masked and every whole-word occurrence of each secret shown
// as "****".
ORVANE_EXPORT std::string withoutSecrets(std::string_view text,
                                         const std::vector<std::string>& secrets);

// The UTF-16 text of the character a byte stands for in the server's single-byte code page
// (ORVANE_CODEPAGE), as the library's URL encoding writes it.
ORVANE_EXPORT std::u16string serverCodePageCharacter(unsigned char byte);

// UTF-16 text as UTF-8.
ORVANE_EXPORT std::string utf8FromUtf16(std::u16string_view units);

}  // namespace orvane::host
