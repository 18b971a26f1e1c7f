#include "text/md5.hpp"

#include <openssl/evp.h>

#include <array>

#include "orvane/error.hpp"
#include "text/unicode.hpp"

namespace orvane::text {

namespace {

// The bytes digested: the low byte of each UTF-16 code unit. ASCII text is those bytes already.
std::string lowBytes(std::string_view utf8) {
  const std::u16string units = text::toUtf16(utf8);
  std::string bytes(units.size(), '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes[i] = static_cast<char>(units[i] & 0xFF);
  }
  return bytes;
}

}  // namespace

std::string md5Hex(std::string_view utf8) {
  std::string converted;
  const std::string_view bytes =
      text::isAscii(utf8) ? utf8 : std::string_view(converted = lowBytes(utf8));
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    // Only a crypto library built without MD5 fails here; no text makes it fail.
    throw Error(err::InvalidProcedureCall, "the MD5 digest is not available", "Orvane");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(std::size_t{2} * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace orvane::text
