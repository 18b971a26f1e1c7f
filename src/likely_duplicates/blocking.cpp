/*
 * Turns people into text keys and pairs those who meet under one key. candidatePairs asks
 * blockingKeys for each person's keys, hashes them into one flat list and sorts it, so that a run
 * of equal hashes is a block of people. A block within the limit is paired directly, and a larger
 * one is first regrouped by the sound of the surname. The pairs are positions in the caller's
 * list, so they hold only while that list keeps its order.
 */
#include "likely_duplicates/blocking.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include "likely_duplicates/folding.hpp"

namespace orvane::likely {

namespace {

// The first character (UTF-8 sequence) of a folded name.
std::string initialOf(std::string_view folded) {
  if (folded.empty()) return {};
  std::size_t length = 1;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter stays whole
  // instead of being cut in half.
  while (length < folded.size() && (static_cast<unsigned char>(folded[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return std::string(folded.substr(0, length));
}

// A block of n different people gives n(n-1)/2 pairs, 4950 for 100 people, which is why callers
// check the size first.
void pairsWithin(const std::vector<std::uint32_t>& members, std::vector<CandidatePair>& pairs) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      const std::uint32_t a = members[i];
      const std::uint32_t b = members[j];
      // A person can stand in a block twice, as when two of their keys are equal, and must not be
      // paired with themselves. Putting the smaller position first gives a pair one form whichever
      // block it comes from.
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
  if (person.record.dateOfBirth) {
    const std::string day = "birth-initials:" + std::to_string(*person.record.dateOfBirth) + "|";
    const std::string surname = initialOf(person.surname);
    const std::string forename =
        person.forenames.empty() ? std::string() : initialOf(person.forenames.front());
    keys.push_back(day + forename + "." + surname);
    // With equal initials the swapped key would be the same text and enter the person twice in one
    // block.
    if (forename != surname) keys.push_back(day + surname + "." + forename);
  }
  return keys;
}

std::vector<CandidatePair> candidatePairs(const std::vector<Profile>& people,
                                          std::size_t largestBlock, std::size_t* skippedBlocks) {
  // Each key stands as its hash beside the person's position; sorted, the people of one key lie
  // side by side. A flat list sorts in a few passes over memory, where a map of texts would
  // allocate a node and a list for every key of every person.
  struct Member {
    std::size_t key;
    std::uint32_t person;
    bool operator<(const Member& other) const {
      return key != other.key ? key < other.key : person < other.person;
    }
  };
  std::vector<Member> members;
  members.reserve(people.size() * 4);
  const std::hash<std::string> hash;
  for (std::uint32_t i = 0; i < people.size(); ++i) {
    for (const std::string& key : blockingKeys(people[i])) members.push_back({hash(key), i});
  }
  std::sort(members.begin(), members.end());

  std::size_t skipped = 0;
  std::vector<CandidatePair> pairs;
  std::vector<std::uint32_t> block;
  std::vector<Member> parts;
  for (std::size_t from = 0; from < members.size();) {
    std::size_t to = from + 1;
    while (to < members.size() && members[to].key == members[from].key) ++to;
    block.clear();
    for (std::size_t i = from; i < to; ++i) block.push_back(members[i].person);
    from = to;
    if (block.size() < 2) continue;
    if (block.size() <= largestBlock) {
      pairsWithin(block, pairs);
      continue;
    }
    // The block is regrouped by surname sound, with the limit applied again to each part. With a
    // limit of 100, a postcode of 150 people may split into parts of 90 and 60, and both are
    // paired.
    parts.clear();
    for (const std::uint32_t person : block) {
      parts.push_back({hash(soundKey(people[person].surname)), person});
    }
    std::sort(parts.begin(), parts.end());
    for (std::size_t start = 0; start < parts.size();) {
      std::size_t end = start + 1;
      while (end < parts.size() && parts[end].key == parts[start].key) ++end;
      if (end - start > largestBlock) {
        ++skipped;
      } else {
        std::vector<std::uint32_t> part;
        for (std::size_t i = start; i < end; ++i) part.push_back(parts[i].person);
        pairsWithin(part, pairs);
      }
      start = end;
    }
  }
  // Two people who share both a postcode and an e-mail address arrive once from each block. unique
  // drops only neighbouring equals, so the sort must come first.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  if (skippedBlocks != nullptr) *skippedBlocks = skipped;
  return pairs;
}

}  // namespace orvane::likely
