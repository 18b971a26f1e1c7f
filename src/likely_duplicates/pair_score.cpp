/*
 * Judges whether two profiles describe one person by adding up weights for what agrees and what
 * differs. comparePeople first looks for facts that rule the pair out, then feeds names, date of
 * birth, postcode, address and e-mail into an Evidence, which holds the sum and the optional
 * reasons. Comparisons use the folded forms in the profiles, while the reasons mostly show the
 * texts as recorded.
 */
#include "likely_duplicates/pair_score.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "likely_duplicates/folding.hpp"

namespace orvane::likely {

namespace {

// The running sum of a comparison and, when asked for, its reasons. Most candidate pairs score
// below the threshold, and their reasons are never read, so they are written only on request.
class Evidence {
 public:
  explicit Evidence(bool withReasons) : withReasons_(withReasons) {}

  bool withReasons() const { return withReasons_; }

  // Adds the weight and the reason, followed by " (first / second)" when first is given, or by
  // " (first)" when only that is.
  void add(int weight, std::string_view reason, std::string_view first = {},
           std::string_view second = {}) {
    // The weight counts before the early return, so the score is the same with or without reasons.
    score_ += weight;
    if (!withReasons_) return;
    if (!reasons_.empty()) reasons_ += "; ";
    reasons_ += reason;
    if (first.empty() && second.empty()) return;
    reasons_ += " (";
    reasons_ += first;
    if (!second.empty()) {
      reasons_ += " / ";
      reasons_ += second;
    }
    reasons_ += ")";
  }

  // The sum is limited only here, so a penalty still counts against a total above 100. With the
  // default weights, same surname, forenames, date of birth, postcode, address and e-mail add up
  // to 155 and are reported as 100.
  Verdict verdict() const { return {std::clamp(score_, 0, 100), reasons_, false}; }

 private:
  bool withReasons_;
  int score_ = 0;
  std::string reasons_;
};

// Falls back to the recorded initials when there are no forenames, and to the surname alone when
// both are missing, which avoids a leading space.
std::string fullName(const PersonRecord& person) {
  const std::string& forenames = person.forenames.empty() ? person.initials : person.forenames;
  return forenames.empty() ? person.surname : forenames + " " + person.surname;
}

const std::string& shownForenames(const PersonRecord& person) {
  return person.forenames.empty() ? person.initials : person.forenames;
}

// One-letter typos count only in names long enough that one letter is not most of the name.
bool typo(std::string_view a, std::string_view b) {
  return std::max(a.size(), b.size()) >= 4 && oneEditApart(a, b);
}

// Holds when each surname equals the other's first forename. Equal surnames are excluded, so
// "James James" against itself is an ordinary match and not a swap.
bool swapped(const Profile& a, const Profile& b) {
  return !a.surname.empty() && !b.surname.empty() && a.surname != b.surname &&
         !a.forenames.empty() && !b.forenames.empty() && a.surname == b.forenames.front() &&
         b.surname == a.forenames.front();
}

// Unknown means there is nothing to weigh, which is different from Differ, which costs points.
enum class Forenames { Unknown, Same, SameFirst, Initials, OneLetter, Differ };

// Tests run from the strongest agreement to the weakest, and the first that fits decides. Initials
// come before them because full names cannot be compared with single letters.
Forenames compareForenames(const Profile& a, const Profile& b) {
  if (a.forenames.empty() || b.forenames.empty()) return Forenames::Unknown;
  if (a.initialsOnly || b.initialsOnly) {
    const std::string& shorter = a.initials.size() <= b.initials.size() ? a.initials : b.initials;
    const std::string& longer = a.initials.size() <= b.initials.size() ? b.initials : a.initials;
    // The shorter run of initials must begin the longer one: "j" agrees with "jp", but "jm" does
    // not.
    return longer.compare(0, shorter.size(), shorter) == 0 ? Forenames::Initials
                                                           : Forenames::Differ;
  }
  if (a.forenames == b.forenames) return Forenames::Same;
  if (a.forenames.front() == b.forenames.front()) return Forenames::SameFirst;
  if (typo(a.forenames.front(), b.forenames.front())) return Forenames::OneLetter;
  return Forenames::Differ;
}

// One common address is enough, and further ones add nothing to the score.
bool shareEmail(const Profile& a, const Profile& b) {
  return std::any_of(a.emails.begin(), a.emails.end(), [&](const std::string& email) {
    return std::find(b.emails.begin(), b.emails.end(), email) != b.emails.end();
  });
}

// A missing surname is no evidence either way. Otherwise exactly one weight is added, from the
// closest agreement down to the penalty for different names.
void weighSurnames(const Profile& a, const Profile& b, const MatchWeights& w, Evidence& e) {
  const PersonRecord& ra = a.record;
  const PersonRecord& rb = b.record;
  if (a.surname.empty() || b.surname.empty()) return;
  if (a.surname == b.surname) {
    e.add(w.sameSurname, "same surname");
  } else if (typo(a.surname, b.surname)) {
    e.add(w.surnameOneLetter, "surname differs by one letter", ra.surname, rb.surname);
  } else if (soundKey(a.surname) == soundKey(b.surname)) {
    e.add(w.surnameSoundsAlike, "surnames sound alike", ra.surname, rb.surname);
  } else {
    e.add(w.surnameDiffers, "different surnames", ra.surname, rb.surname);
  }
}

// Turns the finding of compareForenames into its weight. The finding is passed in because
// comparePeople also needs it for the household rule.
void weighForenames(Forenames found, const Profile& a, const Profile& b, const MatchWeights& w,
                    Evidence& e) {
  const std::string& first = shownForenames(a.record);
  const std::string& second = shownForenames(b.record);
  switch (found) {
    case Forenames::Unknown:
      break;
    case Forenames::Same:
      e.add(w.sameForenames, "same forenames");
      break;
    case Forenames::SameFirst:
      e.add(w.sameFirstForename, "same first forename", first, second);
      break;
    case Forenames::Initials:
      e.add(w.initialsAgree, "forenames agree with initials", first, second);
      break;
    case Forenames::OneLetter:
      e.add(w.forenameOneLetter, "forename differs by one letter", first, second);
      break;
    case Forenames::Differ:
      e.add(w.forenamesDiffer, "different forenames", first, second);
      break;
  }
}

}  // namespace

// With the default weights, same surname (30), same forenames (20) and same date of birth (25)
// make 75 and reach the threshold of 70. Different postcodes take off 10, and the 65 left does
// not.
Verdict comparePeople(const Profile& a, const Profile& b, const MatchWeights& w, bool withReasons) {
  const PersonRecord& ra = a.record;
  const PersonRecord& rb = b.record;
  // Both dates must be known to rule a pair out; a date missing on one side leaves the question
  // open.
  if (ra.dateOfBirth && rb.dateOfBirth && *ra.dateOfBirth != *rb.dateOfBirth) {
    return {0, "different dates of birth", true};
  }
  const bool namesSwapped = swapped(a, b);
  // Swapped names would look like different forenames, so they are not compared and the swap
  // weight stands for both names.
  const Forenames forenames = namesSwapped ? Forenames::Unknown : compareForenames(a, b);
  // Two missing postcodes are equal as texts but prove nothing, hence the test for an empty one.
  const bool samePostcode = !a.postcode.empty() && a.postcode == b.postcode;
  const bool sameLine = !a.address1.empty() && a.address1 == b.address1;
  // Two people of one household share a surname and an address but not their forenames.
  if (!namesSwapped && forenames == Forenames::Differ && !a.surname.empty() &&
      a.surname == b.surname && samePostcode && sameLine) {
    // This comes before any weighing, so not even a shared e-mail address or date of birth brings
    // such a pair back.
    return {0, "one household", true};
  }

  Evidence e(withReasons);
  if (ra.dateOfBirth && rb.dateOfBirth) {
    e.add(w.sameDateOfBirth, "same date of birth");
  } else if (ra.dateOfBirth || rb.dateOfBirth) {
    // A weight of 0 leaves the score alone and just notes the gap among the reasons.
    e.add(0, "date of birth on one record only");
  }
  if (namesSwapped) {
    // The full names are put together only when the reasons will be kept.
    if (e.withReasons()) {
      e.add(w.namesSwapped, "forename and surname swapped", fullName(ra), fullName(rb));
    } else {
      e.add(w.namesSwapped, {});
    }
  } else {
    weighSurnames(a, b, w, e);
    weighForenames(forenames, a, b, w, e);
  }
  // The postcode adds at most one of three weights, and none when either side lacks it.
  const bool postcodesKnown = !a.postcode.empty() && !b.postcode.empty();
  if (samePostcode) {
    e.add(w.samePostcode, "same postcode");
  } else if (postcodesKnown && a.district == b.district) {
    e.add(w.samePostcodeDistrict, "same postcode district", a.district);
  } else if (postcodesKnown) {
    e.add(w.postcodeDiffers, "different postcodes", ra.postcode, rb.postcode);
  }
  // A first line such as "1 High Street" is common to many towns; it counts only where the
  // postcodes do not tell the addresses apart.
  if (sameLine && (samePostcode || !postcodesKnown)) e.add(w.sameAddressLine, "same address");
  if (shareEmail(a, b)) e.add(w.sameEmail, "same e-mail address");
  return e.verdict();
}

}  // namespace orvane::likely
