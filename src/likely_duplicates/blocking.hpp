#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "likely_duplicates/person_profile.hpp"

// Candidate pairs without comparing every person with every other: two people are compared only
// when they share a blocking key, and every key is narrow enough to hold few people, so the work
// grows with the number of people rather than its square.
namespace orvane::likely {

// The blocking keys of a person, each tagged by its kind: "postcode:LS63QT", "email:a@b.com",
// "sound-district:W314|LS6", and "birth-initials:21292|m.w" (the date of birth with the initials
// of the first forename and the surname, and again with the two the other way round, so that
// records with the names swapped meet). A surname alone is never a key.
//
// Two records that both have a date of birth are one person only when the dates are equal, so
// the date with both initials finds them; a key of the sound-alike surname with the birth year
// would add only pairs that are ruled out. Records of which one lacks the date of birth or the
// forenames reach the threshold only with a shared postcode or e-mail address, which are keys.
std::vector<std::string> blockingKeys(const Profile& person);

// Two positions into the list of people, first < second.
struct CandidatePair {
  std::uint32_t first;
  std::uint32_t second;
  bool operator==(const CandidatePair&) const = default;
  bool operator<(const CandidatePair& other) const {
    return first != other.first ? first < other.first : second < other.second;
  }
};

// Every pair of people that share a key, each pair once, in order. A key held by more than
// largestBlock people is split by the surname's sound-alike key and the parts still larger are
// left out: their people meet through their other keys. skippedBlocks, when given, counts those
// parts.
std::vector<CandidatePair> candidatePairs(const std::vector<Profile>& people,
                                          std::size_t largestBlock,
                                          std::size_t* skippedBlocks = nullptr);

}  // namespace orvane::likely
