#pragma once

// How much each kind of agreement or disagreement counts towards a pair's score (0 to 100), and
// the score from which a pair is a likely duplicate. The defaults make two records likely
// duplicates when the name and one strong piece of evidence (the postcode, the date of birth or
// an e-mail address) agree; a site may tune each through the library's settings.
namespace orvane::likely {

struct MatchWeights {
  int sameSurname = 30;
  int surnameOneLetter = 25;
  int surnameSoundsAlike = 12;
  int surnameDiffers = -25;
  int namesSwapped = 45;
  int sameForenames = 20;
  int sameFirstForename = 18;
  int initialsAgree = 12;
  int forenameOneLetter = 14;
  int forenamesDiffer = -20;
  int sameDateOfBirth = 25;
  int samePostcode = 30;
  int samePostcodeDistrict = 8;
  int postcodeDiffers = -10;
  int sameAddressLine = 15;
  int sameEmail = 35;
  // The score from which a pair is reported.
  int threshold = 70;
  // The most members a blocking key may hold before the matcher splits it by the surname's
  // sound-alike key (and drops what is still larger): a postcode shared by a hall of residence
  // would otherwise pair every resident with every other.
  int largestBlock = 100;
};

// The weights as the library's settings give them: ORVANE_MATCH_THRESHOLD,
// ORVANE_MATCH_LARGEST_BLOCK and ORVANE_MATCH_<NAME> for each weight (ORVANE_MATCH_SAME_SURNAME
// ...), each defaulting to the value above. A setting that is no whole number fails with 5.
MatchWeights weightsFromSettings();

}  // namespace orvane::likely
