#include <string>
#include <string_view>

#include "db/gateway.hpp"
#include "orvane/address.hpp"
#include "text/letter_case.hpp"
#include "text/string_helpers.hpp"
#include "text/unicode.hpp"

namespace orvane {
namespace {

bool isInitialSeparator(char c) { return c == ' ' || c == '.' || c == '-'; }

// The site's name template of `entry`, or `fallback` when none is stored (or it is blank).
std::string nameTemplate(std::string_view entry, std::string_view fallback,
                         const std::string& connectionString) {
  general::applyConnectionString(connectionString);
  const Variant stored = general::LookupValue(
      "SELECT value FROM app_profile WHERE section = 'LabelName' AND entry = '" +
          std::string(entry) + "'",
      "");
  if (const bool* none = stored.getIf<bool>(); none != nullptr && !*none) {
    return std::string(fallback);
  }
  return stored.toString();
}

// Placeholders are replaced one after the other, so a value holding a later placeholder has it
// replaced too, as the sites' templates have always behaved.
std::string substituteNames(std::string text, const std::string& Title, const std::string& Surname,
                            const std::string& Forenames, const std::string& Honour,
                            const std::string& Initials) {
  text = text::replaceAll(std::move(text), "<Title>", Title);
  text = text::replaceAll(std::move(text), "<Surname>", Surname);
  text = text::replaceAll(std::move(text), "<Forenames>", Forenames);
  text = text::replaceAll(std::move(text), "<Honours>", Honour);
  return text::replaceAll(std::move(text), "<Initials>", Initials);
}

}  // namespace

Variant address::GetInitials(std::string& sInput) {
  if (sInput.empty()) return std::string();
  std::size_t afterFirst = 0;
  text::nextCodePoint(sInput, afterFirst);
  std::string initials = sInput.substr(0, afterFirst);
  // Separators are ASCII, so a byte walk never stops inside a multi-byte character. Each
  // separator upper-cases everything gathered so far, so one upper-casing at the end gives the
  // same text in linear time.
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

Variant address::GetSalutationName(std::string& Title, std::string& Surname, std::string& Forenames,
                                   std::string& Honour, std::string& Initials,
                                   std::string& connectionString) {
  const std::string shape = nameTemplate("Salutation", "<Title> <Surname>", connectionString);
  return text::trim(substituteNames(shape, Title, Surname, Forenames, Honour, Initials));
}

Variant address::GetKnownAsName(std::string& Title, std::string& Surname, std::string& Forenames,
                                std::string& Honour, std::string& Initials,
                                std::string& connectionString) {
  const std::string shape = nameTemplate("KnownAs", "<Forename1>", connectionString);
  std::string name = substituteNames(shape, Title, Surname, Forenames, Honour, Initials);
  // The caller's forenames come back cut to the first word, as the pages that use it expect.
  Variant firstWord(Forenames);
  Forenames = GetFirstWord(firstWord);
  name = text::replaceAll(std::move(name), "<Forename1>", Forenames);
  return text::trim(name);
}

Variant address::GetLabelName(std::string& Title, std::string& Surname, std::string& Forenames,
                              std::string& Honour, std::string& Initials,
                              std::string& connectionString) {
  const std::string shape = nameTemplate("Label", "<Title> <Surname>", connectionString);
  return text::trim(substituteNames(shape, Title, Surname, Forenames, Honour, Initials));
}

std::string address::GetFirstWord(Variant& sWord) {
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
