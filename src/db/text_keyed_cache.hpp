#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace orvane::db {

// The idle entries of one connection keyed by their statement text, the least recently used
// dropped beyond a capacity: the prepared statements of a backend. An entry lent out is not in the
// cache, so a text run again while its rows are still being read gets an entry of its own. An
// Entry gives its key through `text()`, which must not change for as long as the entry lives, and
// has a member `std::size_t textHash` (0 when unknown) in which the cache keeps the text's hash,
// so that an entry lent out and given back is not hashed again. The hash travels with the entry
// rather than staying behind in the cache, since an entry lent out may be freed instead of given
// back and another made in its place.
template <class Entry>
class TextKeyedCache {
 public:
  explicit TextKeyedCache(std::size_t capacity) : capacity_(capacity) {}

  // The idle entry of that text, taken out of the cache; nullptr when there is none.
  std::unique_ptr<Entry> take(std::string_view text) {
    const Key key{text, hashOf(text)};
    auto found = byText_.find(key);
    if (found == byText_.end()) return nullptr;
    std::unique_ptr<Entry> entry = std::move(*found->second);
    entry->textHash = key.hash;
    // The entry's two nodes are kept for when it comes back, so that the lending and giving back
    // that every statement does allocate nothing.
    if (spareEntries_.size() < kSpareNodes) {
      spareEntries_.splice(spareEntries_.begin(), entries_, found->second);
    } else {
      entries_.erase(found->second);
    }
    spareKey_ = byText_.extract(found);
    return entry;
  }

  // Keeps an entry, ready for the next use of its text, as the most recently used; dropped when
  // an entry of the same text is idle already.
  void give(std::unique_ptr<Entry> entry) {
    const std::string_view text = entry->text();
    // The key views the entry's own text, which stays in place while the entry is cached.
    if (entry->textHash == 0) entry->textHash = hashOf(text);
    const std::size_t hash = entry->textHash;
    typename ByText::iterator slot;
    if (spareKey_.empty()) {
      bool fresh = false;
      std::tie(slot, fresh) = byText_.try_emplace(Key{text, hash}, entries_.end());
      if (!fresh) return;
    } else {
      spareKey_.key() = Key{text, hash};
      auto inserted = byText_.insert(std::move(spareKey_));
      if (!inserted.inserted) {
        spareKey_ = std::move(inserted.node);
        return;
      }
      slot = inserted.position;
    }
    if (spareEntries_.empty()) {
      entries_.push_front(std::move(entry));
    } else {
      spareEntries_.front() = std::move(entry);
      entries_.splice(entries_.begin(), spareEntries_, spareEntries_.begin());
    }
    slot->second = entries_.begin();
    if (entries_.size() > capacity_) {
      byText_.erase(Key{entries_.back()->text(), entries_.back()->textHash});
      entries_.pop_back();
    }
  }

  // Whether an entry of that text is idle in the cache.
  bool contains(std::string_view text) const { return byText_.contains(Key{text, hashOf(text)}); }

  // How many entries are idle in the cache.
  std::size_t size() const { return byText_.size(); }

  // Drops every idle entry.
  void clear() {
    byText_.clear();
    entries_.clear();
  }

 private:
  using Entries = std::list<std::unique_ptr<Entry>>;
  // A text with its hash, worked out once per look-up: statement texts run to hundreds of bytes.
  struct Key {
    std::string_view text;
    std::size_t hash;
    bool operator==(const Key& other) const { return text == other.text; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash; }
  };
  using ByText = std::unordered_map<Key, typename Entries::iterator, KeyHash>;
  static std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
  // Entries lent out at once are few: a statement run while the rows of another are read.
  static constexpr std::size_t kSpareNodes = 4;
  std::size_t capacity_;
  Entries entries_;  // most recently used first
  ByText byText_;
  Entries spareEntries_;  // empty nodes of entries lent out
  typename ByText::node_type spareKey_;
};

}  // namespace orvane::db
