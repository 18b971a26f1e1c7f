#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/export.hpp"
#include "orvane/variant.hpp"

namespace orvane {

namespace keyed {
// The form under which a key is compared: two keys that differ only in letter case are one key.
ORVANE_EXPORT std::string fold(std::string_view key);
// The 0-based place of the entry an index names among `folded` keys: a text index is a key, any
// other value a 1-based position. 9 when no entry answers; a Null index fails with 94.
ORVANE_EXPORT std::size_t place(const std::vector<std::string>& folded, const Variant& index);
// The 0-based place of the 1-based position `index` among `count` entries; 9 outside them, 94 for
// a Null.
ORVANE_EXPORT std::size_t position(std::size_t count, const Variant& index);
}  // namespace keyed

// An ordered list of objects reached by 1-based position or by a text key that compares without
// regard to letter case; keys are unique. Page scripts index the report lists both ways
// (`item(3)` is the third entry, `item("3")` the entry under key "3").
template <class T>
class KeyedList {
 public:
  using Item = std::shared_ptr<T>;

  // The number of entries.
  std::size_t size() const { return items_.size(); }
  // The entries in list order.
  std::span<const Item> items() const { return items_; }

  // Whether an entry is held under the key.
  bool contains(std::string_view key) const {
    const std::string folded = keyed::fold(key);
    for (const std::string& held : keys_) {
      if (held == folded) return true;
    }
    return false;
  }

  // Appends the item under the key; 457 when the key is taken.
  void add(std::string_view key, Item item) {
    if (contains(key)) throw err::standard(err::DuplicateKey);
    keys_.push_back(keyed::fold(key));
    items_.push_back(std::move(item));
  }

  // The entry at the position or under the key that `index` gives; 9 when there is none.
  const Item& item(const Variant& index) const { return items_[keyed::place(keys_, index)]; }

  // Removes the entry at the position or under the key that `index` gives; 9 when there is none.
  void remove(const Variant& index) {
    const std::size_t at = keyed::place(keys_, index);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  }

 private:
  std::vector<std::string> keys_;
  std::vector<Item> items_;
};

}  // namespace orvane
