/*
 * Fills the matcher's weights from the library's settings by walking a table that ties a setting's
 * name to a member.
 */
#include "likely_duplicates/match_weights.hpp"

#include "settings/settings.hpp"

namespace orvane::likely {

namespace {

// Every setting of the matcher beside the member it fills.
struct WeightSetting {
  const char* name;
  // A pointer to member, so one loop can read and write any of the int weights.
  int MatchWeights::*member;
};

// A new weight needs a row here, since a member without one would stay at its built-in default.
// The order of the rows does not matter, as each fills a different member.
constexpr WeightSetting kSettings[] = {
    {"ORVANE_MATCH_SAME_SURNAME", &MatchWeights::sameSurname},
    {"ORVANE_MATCH_SURNAME_ONE_LETTER", &MatchWeights::surnameOneLetter},
    {"ORVANE_MATCH_SURNAME_SOUNDS_ALIKE", &MatchWeights::surnameSoundsAlike},
    {"ORVANE_MATCH_SURNAME_DIFFERS", &MatchWeights::surnameDiffers},
    {"ORVANE_MATCH_NAMES_SWAPPED", &MatchWeights::namesSwapped},
    {"ORVANE_MATCH_SAME_FORENAMES", &MatchWeights::sameForenames},
    {"ORVANE_MATCH_SAME_FIRST_FORENAME", &MatchWeights::sameFirstForename},
    {"ORVANE_MATCH_INITIALS_AGREE", &MatchWeights::initialsAgree},
    {"ORVANE_MATCH_FORENAME_ONE_LETTER", &MatchWeights::forenameOneLetter},
    {"ORVANE_MATCH_FORENAMES_DIFFER", &MatchWeights::forenamesDiffer},
    {"ORVANE_MATCH_SAME_DATE_OF_BIRTH", &MatchWeights::sameDateOfBirth},
    {"ORVANE_MATCH_SAME_POSTCODE", &MatchWeights::samePostcode},
    {"ORVANE_MATCH_SAME_POSTCODE_DISTRICT", &MatchWeights::samePostcodeDistrict},
    {"ORVANE_MATCH_POSTCODE_DIFFERS", &MatchWeights::postcodeDiffers},
    {"ORVANE_MATCH_SAME_ADDRESS_LINE", &MatchWeights::sameAddressLine},
    {"ORVANE_MATCH_SAME_EMAIL", &MatchWeights::sameEmail},
    {"ORVANE_MATCH_THRESHOLD", &MatchWeights::threshold},
    {"ORVANE_MATCH_LARGEST_BLOCK", &MatchWeights::largestBlock},
};

}  // namespace

// Starts from the defaults in MatchWeights and overwrites them one by one.
MatchWeights weightsFromSettings() {
  MatchWeights weights;
  for (const WeightSetting& setting : kSettings) {
    // The member's present value is passed as the fallback, so the defaults are written in one
    // place, the struct.
    weights.*setting.member =
        static_cast<int>(settings::getNumber(setting.name, weights.*setting.member));
  }
  return weights;
}

}  // namespace orvane::likely
