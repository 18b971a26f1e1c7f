#include "likely_duplicates/blocking.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "likely_duplicates/folding.hpp"

namespace orvane::likely {

namespace {

// The first character (UTF-8 sequence) of a folded name.
std::string initialOf(std::string_view folded) {
  if (folded.empty()) return {};
  std::size_t length = 1;
  while (length < folded.size() && (static_cast<unsigned char>(folded[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return std::string(folded.substr(0, length));
}

void pairsWithin(const std::vector<std::uint32_t>& members, std::vector<CandidatePair>& pairs) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      const std::uint32_t a = members[i];
      const std::uint32_t b = members[j];
      if (a != b) pairs.push_back({std::min(a, b), std::max(a, b)});
    }
  }
}

}  // namespace

std::vector<std::string> blockingKeys(const Profile& person) {
  std::vector<std::string> keys;
  if (!person.postcode.empty()) keys.push_back("postcode:" + person.postcode);
  for (const std::string& email : person.emails) keys.push_back("email:" + email);
  const std::string sound = soundKey(person.surname);
  if (!sound.empty() && !person.district.empty()) {
    keys.push_back("sound-district:" + sound + "|" + person.district);
  }
  if (!sound.empty() && person.birthYear != 0) {
    keys.push_back("sound-year:" + sound + "|" + std::to_string(person.birthYear));
  }
  if (person.record.dateOfBirth) {
    const std::string day = "birth-initial:" + std::to_string(*person.record.dateOfBirth) + "|";
    const std::string surnameInitial = initialOf(person.surname);
    const std::string forenameInitial =
        person.forenames.empty() ? std::string() : initialOf(person.forenames.front());
    if (!surnameInitial.empty()) keys.push_back(day + surnameInitial);
    if (!forenameInitial.empty() && forenameInitial != surnameInitial) {
      keys.push_back(day + forenameInitial);
    }
  }
  return keys;
}

std::vector<CandidatePair> candidatePairs(const std::vector<Profile>& people,
                                          std::size_t largestBlock, std::size_t* skippedBlocks) {
  std::unordered_map<std::string, std::vector<std::uint32_t>> blocks;
  blocks.reserve(people.size() * 4);
  for (std::uint32_t i = 0; i < people.size(); ++i) {
    for (std::string& key : blockingKeys(people[i])) blocks[std::move(key)].push_back(i);
  }
  std::size_t skipped = 0;
  std::vector<CandidatePair> pairs;
  for (const auto& [key, members] : blocks) {
    if (members.size() < 2) continue;
    if (members.size() <= largestBlock) {
      pairsWithin(members, pairs);
      continue;
    }
    std::unordered_map<std::string, std::vector<std::uint32_t>> parts;
    for (const std::uint32_t member : members) {
      parts[soundKey(people[member].surname)].push_back(member);
    }
    for (const auto& [sound, part] : parts) {
      if (part.size() <= largestBlock) {
        pairsWithin(part, pairs);
      } else {
        ++skipped;
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  if (skippedBlocks != nullptr) *skippedBlocks = skipped;
  return pairs;
}

}  // namespace orvane::likely
