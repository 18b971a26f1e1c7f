#pragma once

#include <cstddef>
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
// Entry gives its key through `text()`, which must not change while the entry is cached.
template <class Entry>
class TextKeyedCache {
 public:
  explicit TextKeyedCache(std::size_t capacity) : capacity_(capacity) {}

  // The idle entry of that text, taken out of the cache; nullptr when there is none.
  std::unique_ptr<Entry> take(std::string_view text) {
    auto found = byText_.find(text);
    if (found == byText_.end()) return nullptr;
    std::unique_ptr<Entry> entry = std::move(*found->second);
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
    // The key views the entry's own text, which stays in place while the entry is cached.
    typename ByText::iterator slot;
    if (spareKey_.empty()) {
      bool fresh = false;
      std::tie(slot, fresh) = byText_.try_emplace(entry->text(), entries_.end());
      if (!fresh) return;
    } else {
      spareKey_.key() = entry->text();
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
      byText_.erase(entries_.back()->text());
      entries_.pop_back();
    }
  }

  // Whether an entry of that text is idle in the cache.
  bool contains(std::string_view text) const { return byText_.contains(text); }

  // How many entries are idle in the cache.
  std::size_t size() const { return byText_.size(); }

  // Drops every idle entry.
  void clear() {
    byText_.clear();
    entries_.clear();
  }

 private:
  using Entries = std::list<std::unique_ptr<Entry>>;
  using ByText = std::unordered_map<std::string_view, typename Entries::iterator>;
  // Entries lent out at once are few: a statement run while the rows of another are read.
  static constexpr std::size_t kSpareNodes = 4;
  std::size_t capacity_;
  Entries entries_;  // most recently used first
  ByText byText_;
  Entries spareEntries_;  // empty nodes of entries lent out
  typename ByText::node_type spareKey_;
};

}  // namespace orvane::db
