#pragma once

#include <string>
#include <string_view>
#include <vector>

// The comparable forms of names and postcodes: people enter the same name in different letter
// case, with or without accents, hyphens, apostrophes and spaces, and postcodes with or without
// their space, so the matcher compares these forms and never the stored texts.
namespace orvane::likely {

// utf8 case-folded, accents removed and every character that is no letter or digit dropped:
// "Schäfer" and "SCHAFER" fold alike, "O'Neil" to "oneil", "Hartley-Brown" to "hartleybrown".
std::string foldName(std::string_view utf8);

// The folded words of a forenames text, split at spaces and punctuation: "J.P." gives "j", "p".
std::vector<std::string> nameWords(std::string_view utf8);

// A sound-alike key of a folded name: its first letter and up to three digits for the consonant
// groups after it, so that "smith" and "smyth", "thompson" and "thomson" share a key. Empty for a
// name without a letter a-z.
std::string soundKey(std::string_view folded);

// Whether folded texts a and b (UTF-8) differ by exactly one inserted, removed or replaced
// character, or by two neighbouring characters swapped ("ashworth" / "ashworht").
bool oneEditApart(std::string_view a, std::string_view b);

// The postcode in upper case with everything but letters and digits dropped: "ls63qt" and
// "LS6 3QT" both give "LS63QT".
std::string normalPostcode(std::string_view utf8);

// The district (outward code) of a normal postcode of the British form, which ends in a digit and
// two letters ("LS63QT" gives "LS6"); any other postcode is its own district.
std::string postcodeDistrict(std::string_view normal);

}  // namespace orvane::likely
