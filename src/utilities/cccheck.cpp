#include "orvane/cccheck.hpp"

#include <string_view>

#include "frame/clock.hpp"
#include "orvane/variant.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

// Lengths and prefixes are ";"-separated lists, as payment pages have always been told them.
struct CardType {
  std::string_view code;
  std::string_view lengths;
  std::string_view prefixes;
  bool anyPrefix = false;
};

constexpr CardType kCardTypes[] = {
    {"V", "13;16", "4"},           {"M", "16", "51;52;53;54;55"},
    {"A", "15", "34;37"},          {"C", "14", "300;301;302;303;304;305;36;38"},
    {"D", "16", "6011"},           {"E", "15", "2014;2149"},
    {"J", "15;16", "3;2131;1800"}, {"SW", "16;18;19", "", true},
    {"DE", "13;16", "4"},
};

// The failed tests in the order a result names them.
enum Failure : unsigned { Prefix = 1, Length = 2, CheckDigit = 4, UnknownType = 8, Expiry = 16 };

constexpr struct {
  Failure failure;
  std::string_view text;
} kFailureTexts[] = {
    {Prefix, "Wrong card type"},     {Length, "Wrong length"},
    {CheckDigit, "Wrong checksum"},  {UnknownType, "Unknown cardtype"},
    {Expiry, "Invalid expiry date"},
};

// Whether one entry of the ";"-separated list satisfies matches(entry); an empty list has none.
template <class Match>
bool anyEntry(std::string_view list, Match matches) {
  while (!list.empty()) {
    const auto end = list.find(';');
    if (matches(list.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

// The Luhn check digit test: from the right, every second digit doubled, its digits summed.
bool luhnPasses(std::string_view digits) {
  unsigned total = 0;
  bool doubled = false;
  // An index walk: clang 14 cannot compile the reverse view of libstdc++ 12, and the fuzz
  // targets are built with clang.
  for (std::size_t pos = digits.size(); pos-- > 0;) {
    unsigned digit = static_cast<unsigned>(digits[pos] - '0');
    if (doubled) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    total += digit;
    doubled = !doubled;
  }
  return total % 10 == 0;
}

// An expiry in the current month still passes; the month is read only in the current year.
bool expired(const std::string& month, const std::string& year) {
  if (month.empty() || year.empty()) return true;
  const DateParts today = splitDate(frame::localNow());
  const int expiryYear = Variant(year).toInteger();
  if (expiryYear != today.year) return expiryYear < today.year;
  return Variant(month).toInteger() < today.month;
}

}  // namespace

std::string cccheck::fCheckCCWork(const std::string& ccnumber, const std::string& cctype,
                                  std::string& Exp_Month, std::string& Exp_Year) {
  const std::string type = text::upper(cctype);
  if (type == "O") return "True";

  const CardType* card = nullptr;
  for (const CardType& candidate : kCardTypes) {
    if (candidate.code == type) card = &candidate;
  }
  std::string digits;
  for (const char c : ccnumber) {
    if (c >= '0' && c <= '9') digits += c;
  }

  unsigned failures = 0;
  const bool prefixPasses =
      card != nullptr && (card->anyPrefix || anyEntry(card->prefixes, [&](std::string_view p) {
                            return !p.empty() && std::string_view(digits).starts_with(p);
                          }));
  if (!prefixPasses) failures |= Prefix;
  const std::string length = std::to_string(digits.size());
  if (card == nullptr ||
      !anyEntry(card->lengths, [&](std::string_view l) { return l == length; })) {
    failures |= Length;
  }
  if (!luhnPasses(digits)) failures |= CheckDigit;
  if (card == nullptr) failures |= UnknownType;
  if (expired(Exp_Month, Exp_Year)) failures |= Expiry;

  if (failures == 0) return "True";
  std::string result;
  for (const auto& [failure, text] : kFailureTexts) {
    if ((failures & failure) == 0) continue;
    if (!result.empty()) result += ';';
    result += text;
  }
  return result;
}

}  // namespace orvane
