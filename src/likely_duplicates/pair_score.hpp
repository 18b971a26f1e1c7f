#pragma once

#include <string>

#include "likely_duplicates/match_weights.hpp"
#include "likely_duplicates/person_profile.hpp"

namespace orvane::likely {

// What the comparison of two people found.
struct Verdict {
  // The sum of the evidence, held to 0..100; 0 when the pair is ruled out.
  int score = 0;
  // The evidence in words, "; " between items, in the order date of birth, names, postcode,
  // address, e-mail: "same date of birth; surname differs by one letter (Ashworth / Ashworht)".
  std::string reasons;
  // A known, different date of birth, or one household (same surname and address, other
  // forenames): never a duplicate, whatever else agrees.
  bool ruledOut = false;
};

// The evidence that a and b are one person. Texts in the reasons are a's first, then b's; without
// withReasons the verdict has the score alone (and a ruled-out pair its one reason).
Verdict comparePeople(const Profile& a, const Profile& b, const MatchWeights& weights,
                      bool withReasons = true);

}  // namespace orvane::likely
