#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvane/export.hpp"

// What a program that hosts the library (the command-line program, a web site) needs of it
// besides its classes: creating a database, reading the library's settings, keeping passwords
// out of what it prints, and the server's single-byte code page that encoded links use.
namespace orvane::host {

// Creates the library's schema (with `withSample`, the sample data too) on the database of the
// connection string; a sqlite: database file is created when missing. Failures are
// orvane::Error, whose text never holds the connection string's password.
ORVANE_EXPORT void initDatabase(const std::string& connectionString, bool withSample);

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
