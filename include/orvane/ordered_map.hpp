#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/variant.hpp"

namespace orvane {

// An insertion-ordered map with unique keys that compare exactly (`==`: for texts case-sensitive,
// byte by byte). Pages rely on both properties: merge fields come back in the order they were
// added, and "[Name]" and "[NAME]" are two fields. The lists it serves hold tens of entries, so a
// key is found by a walk rather than through an index.
template <class Key = Variant, class Value = Variant>
class OrderedMap {
 public:
  struct Entry {
    Key key;
    Value value;
  };
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Adds the entry at the end. A key already present fails with 457 and replaces nothing.
  void add(Key key, Value value) {
    if (contains(key)) throw err::standard(err::DuplicateKey);
    entries_.push_back(Entry{std::move(key), std::move(value)});
  }

  // Whether an entry is held under the key.
  bool contains(const Key& key) const { return find(key) != nullptr; }

  // The value stored under the key, or nullptr when the key is not present.
  const Value* find(const Key& key) const {
    auto found = position(key);
    return found == entries_.end() ? nullptr : &found->value;
  }

  // Removes the key's entry, keeping the order of the others; false when the key is not present.
  bool remove(const Key& key) {
    auto found = position(key);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
  }

  // Removes every entry; the same keys may be added again afterwards.
  void clear() { entries_.clear(); }

  // The number of entries.
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entries in the order they were added.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  const_iterator position(const Key& key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& entry) { return entry.key == key; });
  }

  std::vector<Entry> entries_;
};

}  // namespace orvane
