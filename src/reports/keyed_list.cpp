/*
 * Finds entries of a keyed list by case-folded text key or by 1-based position, and gives back a
 * 0-based offset or throws SubscriptOutOfRange.
 */
#include "orvane/keyed_list.hpp"

#include <cstdint>

#include "orvane/error.hpp"
#include "text/letter_case.hpp"

namespace orvane::keyed {

std::string fold(std::string_view key) { return text::foldCase(key); }

// The keys in folded must already have gone through fold, since just the wanted key is folded
// here. Text is matched as a key even when it is digits: "3" is sought among the keys, while the
// number 3 means the third entry.
std::size_t place(const std::vector<std::string>& folded, const Variant& index) {
  if (const auto* key = index.getIf<std::string>()) {
    const std::string wanted = fold(*key);
    for (std::size_t i = 0; i < folded.size(); ++i) {
      if (folded[i] == wanted) return i;
    }
    throw err::standard(err::SubscriptOutOfRange);
  }
  return position(folded.size(), index);
}

std::size_t position(std::size_t count, const Variant& index) {
  const std::int32_t position = index.toLong();
  // With three entries, 1 gives offset 0 and 3 gives 2, while 0 and 4 throw. Zero has to be
  // stopped here, because 0 - 1 would wrap to a huge offset.
  if (position < 1 || static_cast<std::size_t>(position) > count) {
    throw err::standard(err::SubscriptOutOfRange);
  }
  return static_cast<std::size_t>(position) - 1;
}

}  // namespace orvane::keyed
