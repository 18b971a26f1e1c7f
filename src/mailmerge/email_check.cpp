#include "mailmerge/email_check.hpp"

#include "text/unicode.hpp"

namespace orvane::general {

bool IsValidEmail(std::string_view address) {
  if (address.empty()) return false;
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  if (address.find('.', at) == std::string_view::npos) return false;
  // Characters count as the sites' scripts count them, in UTF-16 code units.
  const std::size_t after = text::length16(address.substr(address.rfind('.') + 1));
  return after == 2 || after == 3;
}

}  // namespace orvane::general
