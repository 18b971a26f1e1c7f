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
// "sound-district:W314|LS6", "sound-year:W314|1958", "birth-initial:21292|w" (the date of birth
// with the initial of the surname, and again with that of the first forename, so that records
// with the names swapped meet). A surname alone is never a key.
std::vector<std::string> blockingKeys(const Profile& person);

// Two positions into the list of people, first < second.
struct CandidatePair {
  std::uint32_t first;
  std::uint32_t second;
  auto operator<=>(const CandidatePair&) const = default;
};

// Every pair of people that share a key, each pair once, in order. A key held by more than
// largestBlock people is split by the surname's sound-alike key and the parts still larger are
// left out: their people meet through their other keys. skippedBlocks, when given, counts those
// parts.
std::vector<CandidatePair> candidatePairs(const std::vector<Profile>& people,
                                          std::size_t largestBlock,
                                          std::size_t* skippedBlocks = nullptr);

}  // namespace orvane::likely
