#include <cstdint>
#include <string>
#include <string_view>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"
#include "text/letter_case.hpp"
#include "text/unicode.hpp"

namespace orvane {
namespace {

bool isInitialSeparator(char c) { return c == ' ' || c == '.' || c == '-'; }

// The site's name template of `entry`, or `fallback` when none is stored (or it is blank).
std::string nameTemplate(std::string_view entry, std::string_view fallback) {
  Variant stored = general::LookupValue(
      "SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = '" +
          std::string(entry) + "'",
      "");
  if (const bool* none = stored.getIf<bool>(); none != nullptr && !*none) {
    return std::string(fallback);
  }
  return std::move(stored).toString();
}

// The longest name a template may give, in characters as the sites count them (UTF-16 units).
constexpr std::uint64_t kMaxNameLength = 65535;

// text with every placeholder replaced by value. The length of the result is worked out first, and
// one past kMaxNameLength fails with 6 "Overflow" before anything is built: since placeholders
// are replaced in turn, a value holding the next placeholder multiplies the text, and a small
// request could otherwise ask for gigabytes. So the cap holds for the name as it stands after
// each placeholder's turn, not only for the finished name.
std::string substitute(std::string text, std::string_view placeholder, std::string_view value) {
  const std::uint64_t count = text::occurrences(text, placeholder);
  // Placeholders are ASCII, one unit per byte.
  const std::uint64_t length =
      text::length16(text) - count * placeholder.size() + count * text::length16(value);
  if (length > kMaxNameLength) throw err::standard(err::Overflow);
  return text::replaceAll(std::move(text), placeholder, value);
}

// Placeholders are replaced one after the other, so a value holding a later placeholder has it
// replaced too, as the sites' templates have always behaved.
std::string substituteNames(std::string text, const std::string& Title, const std::string& Surname,
                            const std::string& Forenames, const std::string& Honour,
                            const std::string& Initials) {
  text = substitute(std::move(text), "<Title>", Title);
  text = substitute(std::move(text), "<Surname>", Surname);
  text = substitute(std::move(text), "<Forenames>", Forenames);
  text = substitute(std::move(text), "<Honours>", Honour);
  return substitute(std::move(text), "<Initials>", Initials);
}

// The name the site's `entry` template gives, trimmed of the spaces an empty part leaves.
std::string templatedName(std::string_view entry, const std::string& Title,
                          const std::string& Surname, const std::string& Forenames,
                          const std::string& Honour, const std::string& Initials) {
  const std::string shape = nameTemplate(entry, "<Title> <Surname>");
  return text::trim(substituteNames(shape, Title, Surname, Forenames, Honour, Initials));
}

}  // namespace

Variant address::getInitialsWork(std::string& sInput) {
  if (sInput.empty()) return std::string();
  std::size_t afterFirst = 0;
  text::nextCodePoint(sInput, afterFirst);
  std::string initials = sInput.substr(0, afterFirst);
  // Separators are ASCII, so a byte walk never stops inside a multi-byte character. Each
  // separator upper-cases everything gathered so far, so one upper-casing at the end gives
  // the same text in linear time.
  bool separated = false;
  for (std::size_t pos = 0; pos < sInput.size(); ++pos) {
    if (!isInitialSeparator(sInput[pos])) continue;
    std::size_t next = pos + 1;
    if (next < sInput.size()) text::nextCodePoint(sInput, next);
    initials.append(sInput, pos, next - pos);
    separated = true;
  }
  return separated ? text::upper(initials) : initials;
}

Variant address::getSalutationNameWork(std::string& Title, std::string& Surname,
                                       std::string& Forenames, std::string& Honour,
                                       std::string& Initials, std::string& /*connectionString*/) {
  return templatedName("Salutation", Title, Surname, Forenames, Honour, Initials);
}

Variant address::getKnownAsNameWork(std::string& Title, std::string& Surname,
                                    std::string& Forenames, std::string& Honour,
                                    std::string& Initials, std::string& /*connectionString*/) {
  const std::string shape = nameTemplate("KnownAs", "<Forename1>");
  std::string name = substituteNames(shape, Title, Surname, Forenames, Honour, Initials);
  // The caller's forenames come back cut to the first word, as the pages that use it expect.
  Variant firstWord(Forenames);
  Forenames = GetFirstWord(firstWord);
  name = substitute(std::move(name), "<Forename1>", Forenames);
  return text::trim(name);
}

Variant address::getLabelNameWork(std::string& Title, std::string& Surname, std::string& Forenames,
                                  std::string& Honour, std::string& Initials,
                                  std::string& /*connectionString*/) {
  return templatedName("Label", Title, Surname, Forenames, Honour, Initials);
}

std::string address::getFirstWordWork(Variant& sWord) {
  if (sWord.isEmpty() || sWord.isNull() || sWord.toString().empty()) {
    sWord = std::string();
    return {};
  }
  const std::string word = sWord.toString();
  const std::size_t space = word.find(' ');
  if (space != std::string::npos) sWord = text::trim(word.substr(0, space + 1));
  return sWord.toString();
}

}  // namespace orvane
