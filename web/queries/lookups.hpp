#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The coded values (lookup rows) the site's forms offer.
namespace orvane::web::queries {

// Which codes of a type a list keeps: telephone types split into fax and other numbers by their
// code ("FAX..."), as the forms offer them in separate lists.
enum class Codes { Any, Fax, NotFax };

// The references of the current lookups of a type ("ADDT"), in reference order.
std::vector<std::int32_t> lookupRefs(const std::string& connection, std::string_view typeCode,
                                     Codes codes = Codes::Any);

// The reference of a code of a type; 0 when there is none.
std::int32_t lookupByCode(const std::string& connection, std::string_view typeCode,
                          std::string_view code);

// The current e-mail types, and the current telephone types split as the forms offer them.
struct NumberTypes {
  std::vector<std::int32_t> email, telephone, fax, numbers;
};

// The lists of NumberTypes in reference order, read in one statement, since every owner's page
// offers them all.
NumberTypes numberTypes(const std::string& connection);

struct Lookup {
  std::int32_t ref = 0;
  std::string description;
};

// Every lookup of a type, ended ones too, with its description, in reference order.
std::vector<Lookup> lookupsOfType(const std::string& connection, std::string_view typeCode);

}  // namespace orvane::web::queries
