/*
 * Signs render links with HMAC-SHA256 and checks them again. Signing appends report, page, expiry
 * time and key id to the query and then a signature over all of it; checking takes these fields
 * off the end in reverse and recomputes the signature with the key the id names. Both halves read
 * the same key setting and depend on the same field order and names, so they must change together.
 * Bad settings are thrown as errors, while a bad link is reported in the returned result.
 */
#include "reports/report_link.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/report_link.hpp"
#include "settings/settings.hpp"

namespace orvane {
namespace {

constexpr std::string_view kSignatureSetting = "ORVANE_REPORT_SIGNATURE";
constexpr std::string_view kKeysSetting = "ORVANE_REPORT_HMAC_KEYS";
constexpr std::string_view kLifetimeSetting = "ORVANE_REPORT_LINK_LIFETIME";
// In seconds, so a link lasts 15 minutes unless the setting says otherwise.
constexpr long kDefaultLifetime = 900;

struct LinkKey {
  std::string id;
  std::string secret;
};

// The set leaves out ',' and ':', which divide the key setting, and '&' and '=', which divide the
// query, so an id can be written into a link without encoding.
bool isKeyIdChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// The keys in their order: the first signs, every one verifies, so that a new key can sign while
// links under the old one are still out. Messages name the setting, never a key.
std::vector<LinkKey> linkKeys() {
  const std::string text = settings::get(kKeysSetting, "");
  if (text.empty()) {
    throw err::invalidArgument("signed report links need the setting " + std::string(kKeysSetting) +
                               " (id:key,id:key), which is not set");
  }
  std::vector<LinkKey> keys;
  std::size_t start = 0;
  // Each round takes the text up to the next comma. A comma at the very end leaves one more, empty
  // entry, which is refused below.
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string entry =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t colon = entry.find(':');
    // Only the first colon divides, so "a:x:y" is id "a" with key "x:y". An entry without a colon
    // becomes an id with an empty key and is refused.
    LinkKey key{entry.substr(0, colon), colon == std::string::npos ? "" : entry.substr(colon + 1)};
    bool idValid = !key.id.empty();
    for (char c : key.id) idValid = idValid && isKeyIdChar(c);
    // An id must be unique, because a link names its key by id alone.
    bool repeated = false;
    for (const LinkKey& earlier : keys) repeated = repeated || earlier.id == key.id;
    if (!idValid || key.secret.empty() || repeated) {
      throw err::invalidArgument("the setting " + std::string(kKeysSetting) +
                                 " holds an entry that is no id:key pair of its own (an id of "
                                 "letters, digits, '.', '-' or '_', and a key that is not empty)");
    }
    keys.push_back(std::move(key));
    if (comma == std::string::npos) return keys;
    start = comma + 1;
  }
}

// Gives the 32 bytes of the digest as 64 lower-case hex digits, high half first: the byte 0xAF
// becomes "af".
std::string hmacHex(const std::string& secret, std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
           reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data(),
           &length) == nullptr) {
    throw err::invalidArgument("the report link cannot be signed (HMAC-SHA256 failed)");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

template <typename Number>
bool readNumber(std::string_view text, Number& number) {
  // std::from_chars would accept a leading minus sign for a signed type, so the first character
  // has to be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be used up and the number must fit its type: "12x" fails, and so does a
  // value too large for Number.
  return error == std::errc() && end == text.data() + text.size();
}

// Second 0 gives "1970-01-01 00:00:00 UTC"; a time that gmtime_r cannot convert gives empty text.
std::string utcText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[32] = "";
  if (gmtime_r(&time, &parts) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  }
  return text;
}

}  // namespace

bool reportLinksSigned() {
  const std::string scheme = settings::get(kSignatureSetting, "");
  if (scheme.empty() || scheme == "off") return false;
  if (scheme == "hmac-sha256") return true;
  // An unknown value is an error and does not count as "off", so a misspelt setting cannot
  // silently turn signing off.
  throw err::invalidArgument("the setting " + std::string(kSignatureSetting) +
                             " is \"hmac-sha256\" or \"off\"");
}

// Report, page and parameters are filled in before the signature is compared, so a caller must
// look at failure before using them.
ReportLinkCheck checkReportLink(std::string_view query, std::int64_t now) {
  const std::vector<LinkKey> keys = linkKeys();
  ReportLinkCheck check;
  // The last match is taken because the signature is appended at the very end; whatever follows it
  // counts as part of the signature.
  const std::size_t at = query.rfind("&Signature=");
  if (at == std::string_view::npos) {
    check.failure = "the link carries no signature";
    return check;
  }
  const std::string_view signature = query.substr(at + std::string_view("&Signature=").size());
  const std::string_view signedText = query.substr(0, at);

  // The four fields before the signature, in the order they are written.
  static constexpr std::string_view kNames[] = {"ReportRef", "PageRef", "Expires", "KeyId"};
  std::array<std::string_view, 4> values;
  std::string_view rest = signedText;
  bool wellFormed = true;
  // Reads from the end, where the signed fields stand, so a report parameter of the same name
  // further left is not mistaken for one. From "A=1&ReportRef=7&PageRef=3&Expires=1900&KeyId=k" it
  // takes "k", "1900", "3" and "7" and leaves "A=1" as the parameters.
  for (std::size_t i = values.size(); i-- > 0 && wellFormed;) {
    const std::size_t amp = rest.rfind('&');
    const std::string_view item = amp == std::string_view::npos ? rest : rest.substr(amp + 1);
    wellFormed = amp != std::string_view::npos && item.starts_with(kNames[i]) &&
                 item.size() > kNames[i].size() && item[kNames[i].size()] == '=';
    if (wellFormed) values[i] = item.substr(kNames[i].size() + 1);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(0, amp);
  }
  std::int64_t expires = 0;
  wellFormed = wellFormed && readNumber(values[0], check.reportRef) &&
               readNumber(values[1], check.pageRef) && readNumber(values[2], expires);
  if (!wellFormed) {
    check.failure = "the link's signed fields (ReportRef, PageRef, Expires, KeyId) are incomplete";
    return check;
  }
  check.parameters = std::string(rest);

  const LinkKey* key = nullptr;
  for (const LinkKey& candidate : keys) {
    if (candidate.id == values[3]) key = &candidate;
  }
  if (key == nullptr) {
    check.failure = "the link is signed with a key this site does not hold";
    return check;
  }
  // Covers the text exactly as it arrived, still encoded, just as signedFields hashed it.
  const std::string expected = hmacHex(key->secret, signedText);
  // The sizes are compared first because CRYPTO_memcmp reads the given length from both buffers.
  // Its running time does not show where they differ.
  if (signature.size() != expected.size() ||
      CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
    check.failure = "the signature does not match the link, which has been changed";
    return check;
  }
  // Tested after the signature, so the time reported is one that was really signed. A link still
  // passes in the very second it expires.
  if (now > expires) {
    check.failure = "the link expired at " + utcText(expires);
    return check;
  }
  return check;
}

namespace reports {

std::string signedFields(const std::string& query, std::int32_t reportRef, std::int32_t pageRef,
                         std::int64_t now) {
  // Returns before the key and lifetime settings are read, so they may be missing while signing is
  // off.
  if (!reportLinksSigned()) return {};
  const std::vector<LinkKey> keys = linkKeys();
  const long lifetime = settings::getNumber(kLifetimeSetting, kDefaultLifetime);
  if (lifetime <= 0) {
    throw err::invalidArgument("the setting " + std::string(kLifetimeSetting) +
                               " is a number of seconds above 0");
  }
  // With a time of 1000 and a lifetime of 900, Expires is 1900. The first key signs, and its id
  // tells the check which key to use.
  std::string fields = "&ReportRef=" + std::to_string(reportRef) +
                       "&PageRef=" + std::to_string(pageRef) +
                       "&Expires=" + std::to_string(now + lifetime) + "&KeyId=" + keys.front().id;
  return fields + "&Signature=" + hmacHex(keys.front().secret, query + fields);
}

std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace reports
}  // namespace orvane
