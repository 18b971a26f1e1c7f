#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace orvane::db {

// The statement texts a connection has run once, remembered by their hash up to a bound (the
// oldest forgotten first), so that only a text seen again is given a kept, prepared statement: a
// text that carries its values and never comes back then costs no prepare and evicts nothing. Two
// texts of one hash only make a one-off text kept early.
class SeenTexts {
 public:
  explicit SeenTexts(std::size_t capacity) : capacity_(capacity) {}

  // Whether the text was seen before; remembers it when not.
  bool seenBefore(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    if (hashes_.contains(hash)) return true;
    hashes_.insert(hash);
    order_.push_back(hash);
    if (order_.size() > capacity_) {
      hashes_.erase(order_.front());
      order_.pop_front();
    }
    return false;
  }

  // Whether the text is remembered, without remembering it.
  bool holds(std::string_view text) const {
    return hashes_.contains(std::hash<std::string_view>{}(text));
  }

  // Forgets every text.
  void clear() {
    hashes_.clear();
    order_.clear();
  }

 private:
  std::size_t capacity_;
  std::unordered_set<std::size_t> hashes_;
  std::deque<std::size_t> order_;  // oldest first
};

}  // namespace orvane::db
