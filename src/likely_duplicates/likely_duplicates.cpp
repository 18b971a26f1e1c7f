/*
 * Finds records that probably describe the same person, either across the whole database or for
 * one person about to be entered. Both searches turn records into profiles, narrow them by
 * blocking keys, score what is left with comparePeople and sort by score. LikelyDuplicates keeps
 * the result of its last completed search in matches_, which Count and Item then read, so a search
 * has to come before them.
 */
#include "orvane/likely_duplicates.hpp"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include "frame/thread_state.hpp"
#include "likely_duplicates/blocking.hpp"
#include "likely_duplicates/candidate_reader.hpp"
#include "likely_duplicates/match_weights.hpp"
#include "likely_duplicates/pair_score.hpp"
#include "likely_duplicates/people_reader.hpp"
#include "orvane/checked.hpp"
#include "orvane/error.hpp"

namespace orvane {

namespace {

// Ties are settled by the two references, so equal scores come out in the same order on each run.
void highestFirst(std::vector<LikelyPair>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const LikelyPair& a, const LikelyPair& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.individualRefA != b.individualRefA) return a.individualRefA < b.individualRefA;
    return a.individualRefB < b.individualRefB;
  });
}

// Progress is told about this often, in compared pairs.
constexpr std::size_t kProgressStep = 50000;

}  // namespace

// Reads and profiles the people once, then scores the candidate pairs by position in that list. A
// given threshold takes the place of the one in the settings.
std::vector<LikelyPair> findLikelyPairs(const std::string& connectionString,
                                        std::optional<int> threshold,
                                        const LikelyProgress& progress) {
  return boundary::checkedCall(std::string::npos, [&] {
    const likely::MatchWeights weights = likely::weightsFromSettings();
    const int least = threshold.value_or(weights.threshold);
    std::vector<likely::PersonRecord> records = likely::readPeople(connectionString);
    std::vector<likely::Profile> people;
    people.reserve(records.size());
    for (likely::PersonRecord& record : records) {
      people.push_back(likely::profileOf(std::move(record)));
    }
    // A limit below 2 would leave no block able to form a pair, and a negative one would turn into
    // a huge unsigned number, so 2 is the floor.
    const std::vector<likely::CandidatePair> candidates =
        likely::candidatePairs(people, static_cast<std::size_t>(std::max(weights.largestBlock, 2)));
    std::vector<LikelyPair> found;
    for (std::size_t n = 0; n < candidates.size(); ++n) {
      // For 120000 candidates the callback hears 0, 50000 and 100000 here, and 120000 after the
      // loop.
      if (progress && n % kProgressStep == 0) progress(n, candidates.size());
      const likely::Profile& a = people[candidates[n].first];
      const likely::Profile& b = people[candidates[n].second];
      // The first scoring builds no reason texts; a pair that reaches the threshold is scored
      // again to obtain them.
      const likely::Verdict score = likely::comparePeople(a, b, weights, false);
      if (score.ruledOut || score.score < least) continue;
      likely::Verdict verdict = likely::comparePeople(a, b, weights);
      found.push_back({a.record.individualRef, b.record.individualRef, verdict.score,
                       std::move(verdict.reasons)});
    }
    if (progress) progress(candidates.size(), candidates.size());
    highestFirst(found);
    return found;
  });
}

// Scores one prospective person against the stored ones. The connection is taken from the thread's
// state, not from the argument, and matches_ is replaced only at the end, so a failure on the way
// leaves the earlier matches in place.
std::int32_t LikelyDuplicates::findWork(std::string& Surname, std::string& Forenames,
                                        std::string& Postcode, std::string& Email,
                                        Variant& DateOfBirth, std::int32_t& Limit,
                                        std::string& /*connectionString*/) {
  likely::PersonRecord wanted;
  wanted.surname = Surname;
  wanted.forenames = Forenames;
  wanted.postcode = Postcode;
  // An empty address is left out rather than listed as an address of the person.
  if (!Email.empty()) wanted.emails.push_back(Email);
  wanted.dateOfBirth = likely::dayOf(DateOfBirth);
  const likely::Profile prospect = likely::profileOf(std::move(wanted));
  const std::vector<std::string> keys = likely::blockingKeys(prospect);
  const std::unordered_set<std::string> wantedKeys(keys.begin(), keys.end());
  const likely::MatchWeights weights = likely::weightsFromSettings();

  std::vector<LikelyPair> found;
  for (likely::PersonRecord& record :
       likely::readCandidates(frame::state().CurrentConnectionString, prospect)) {
    const likely::Profile person = likely::profileOf(std::move(record));
    const std::vector<std::string> theirs = likely::blockingKeys(person);
    // The database selects more broadly than the keys do: someone in the same district whose
    // surname sounds different is read, but is dropped here unless another key is shared.
    if (std::none_of(theirs.begin(), theirs.end(),
                     [&](const std::string& key) { return wantedKeys.contains(key); })) {
      continue;
    }
    likely::Verdict verdict = likely::comparePeople(prospect, person, weights);
    if (verdict.ruledOut || verdict.score < weights.threshold) continue;
    // The prospect has no record yet, so 0 stands as the second reference.
    found.push_back({person.record.individualRef, 0, verdict.score, std::move(verdict.reasons)});
  }
  highestFirst(found);
  // Cutting after the sort keeps the best matches. A limit of 0 or less keeps them all.
  if (Limit > 0 && found.size() > static_cast<std::size_t>(Limit)) found.resize(Limit);
  matches_ = std::move(found);
  return static_cast<std::int32_t>(matches_.size());
}

// A threshold of 0 means the one from the settings, so a caller cannot ask for a threshold of zero
// here. Values outside 0 to 100 fail before the search starts, leaving matches_ as it was.
std::int32_t LikelyDuplicates::findPairsWork(std::int32_t& Threshold,
                                             std::string& /*connectionString*/) {
  if (Threshold < 0 || Threshold > 100) {
    throw Error(err::InvalidProcedureCall, "the threshold runs from 0 to 100");
  }
  matches_ = findLikelyPairs(frame::state().CurrentConnectionString,
                             Threshold == 0 ? std::nullopt : std::optional<int>(Threshold));
  return static_cast<std::int32_t>(matches_.size());
}

std::int32_t LikelyDuplicates::Count() { return static_cast<std::int32_t>(matches_.size()); }

// Positions count from 1, as the bounds test and the subtraction below show, so Count() is the
// last valid one. Each call makes a new object for the match.
ObjectRef LikelyDuplicates::itemWork(std::int32_t& i) {
  if (i < 1 || static_cast<std::size_t>(i) > matches_.size()) {
    throw Error(err::SubscriptOutOfRange, "Subscript out of range");
  }
  const LikelyPair& match = matches_[static_cast<std::size_t>(i) - 1];
  return std::make_shared<LikelyDuplicate>(match.individualRefA, match.individualRefB, match.score,
                                           match.reasons);
}

}  // namespace orvane
