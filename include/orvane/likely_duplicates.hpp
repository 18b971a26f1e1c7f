#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"
#include "orvane/variant.hpp"

namespace orvane {

// Two people who are likely one, with the evidence in words.
struct LikelyPair {
  std::int32_t individualRefA = 0;  // the lower key
  std::int32_t individualRefB = 0;
  int score = 0;  // 0..100
  // "same date of birth; surname differs by one letter (Ashworth / Ashworht); same postcode"
  std::string reasons;
};

// Told now and then how far a search over the whole database has come: `done` of `total`
// candidate pairs compared.
using LikelyProgress = std::function<void(std::size_t done, std::size_t total)>;

// Every likely pair of people of the database, highest score first (then by the keys), scoring
// at least threshold (the ORVANE_MATCH_THRESHOLD setting, 70, when none is given). One pass over
// the people, their current addresses and their e-mail addresses as the rows stand; only people
// who share a narrow blocking key are compared. Database failures keep their numbers; a matcher
// setting that is no whole number fails with 5.
ORVANE_EXPORT std::vector<LikelyPair> findLikelyPairs(const std::string& connectionString,
                                                      std::optional<int> threshold = std::nullopt,
                                                      const LikelyProgress& progress = {});

// One likely match of a prospective person, as `LikelyDuplicates.Item` gives it.
class ORVANE_EXPORT LikelyDuplicate : public Object {
 public:
  static constexpr std::string_view className = "LikelyDuplicate";
  LikelyDuplicate() = default;
  LikelyDuplicate(std::int32_t individualRef, std::int32_t otherIndividualRef, std::int32_t score,
                  std::string reasons)
      : individualRef_(individualRef),
        otherIndividualRef_(otherIndividualRef),
        score_(score),
        reasons_(std::move(reasons)) {}
  const ClassInfo& classInfo() const override;

  // The matching person's key; of a pair of the whole database, the lower key.
  std::int32_t IndividualRef() const { return individualRef_; }
  // Of a pair of the whole database, the other person's key; 0 for a match of Find.
  std::int32_t OtherIndividualRef() const { return otherIndividualRef_; }
  // 0..100.
  std::int32_t Score() const { return score_; }
  // The evidence in words, the prospective person's texts first in each pair of texts.
  std::string Reasons() const { return reasons_; }

 private:
  std::int32_t individualRef_ = 0;
  std::int32_t otherIndividualRef_ = 0;
  std::int32_t score_ = 0;
  std::string reasons_;
};

// The people of the database who are likely the same as one prospective person, for a page's
// check before it creates one. Created by "Orvane.LikelyDuplicates".
class ORVANE_EXPORT LikelyDuplicates : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::int32_t findWork(std::string& Surname, std::string& Forenames, std::string& Postcode,
                        std::string& Email, Variant& DateOfBirth, std::int32_t& Limit,
                        std::string& connectionString);
  std::int32_t findPairsWork(std::int32_t& Threshold, std::string& connectionString);
  ObjectRef itemWork(std::int32_t& i);

 public:
  static constexpr std::string_view className = "LikelyDuplicates";
  const ClassInfo& classInfo() const override;

  // Finds the likely matches of the person described (any value may be empty; DateOfBirth is a
  // date, "yyyy-mm-dd" text or a regional date text, 13 for other text), keeps the first Limit of
  // them (all when Limit is 0 or less) and gives their number. A non-empty connectionString
  // replaces the thread's current one, which is used otherwise.
  Checked<&LikelyDuplicates::findWork> Find{this};
  // Finds every likely pair of people of the database (findLikelyPairs), for a page that lists
  // them, scoring at least Threshold (the ORVANE_MATCH_THRESHOLD setting when 0), and gives their
  // number. connectionString as for Find.
  Checked<&LikelyDuplicates::findPairsWork> FindPairs{this};
  // The number of matches of the last Find or FindPairs (0 before any).
  std::int32_t Count();
  // The match (or pair) at 1-based position i, highest score first; 9 when there is none.
  Checked<&LikelyDuplicates::itemWork> Item{this};

 private:
  std::vector<LikelyPair> matches_;
};

}  // namespace orvane
