#include "db/text_keyed_cache.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// A statement of the cache's shape: its text and the hash the cache keeps in it.
struct Entry {
  explicit Entry(std::string t) : text_(std::move(t)) {}
  const std::string& text() const { return text_; }
  std::size_t textHash = 0;

 private:
  std::string text_;
};

using Cache = orvane::db::TextKeyedCache<Entry>;

// A statement whose run failed is freed rather than given back, and the next statement is often
// made in the freed one's place: what the cache keeps of a lent entry must not outlive it.
TEST(TextKeyedCache, AnEntryFreedWhileLentLeavesNothingBehind) {
  Cache cache(2);
  cache.give(std::make_unique<Entry>("SELECT a"));
  std::unique_ptr<Entry> failed = cache.take("SELECT a");
  ASSERT_NE(failed, nullptr);
  failed.reset();
  cache.give(std::make_unique<Entry>("SELECT b"));
  cache.give(std::make_unique<Entry>("SELECT c"));
  EXPECT_EQ(cache.take("SELECT a"), nullptr);
  std::unique_ptr<Entry> b = cache.take("SELECT b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(), "SELECT b");
  cache.give(std::move(b));
  EXPECT_TRUE(cache.contains("SELECT c"));
  EXPECT_EQ(cache.size(), 2u);
}

// Entries lent and given back in turn keep their places; beyond the capacity the least recently
// used goes, and a second idle entry of one text is dropped.
TEST(TextKeyedCache, KeepsTheMostRecentlyUsedUpToItsCapacity) {
  Cache cache(2);
  for (const char* text : {"one", "two"}) cache.give(std::make_unique<Entry>(text));
  cache.give(cache.take("one"));
  cache.give(std::make_unique<Entry>("three"));
  EXPECT_FALSE(cache.contains("two"));
  EXPECT_TRUE(cache.contains("one"));
  EXPECT_TRUE(cache.contains("three"));
  cache.give(std::make_unique<Entry>("one"));
  EXPECT_EQ(cache.size(), 2u);
  std::unique_ptr<Entry> lent = cache.take("one");
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(cache.take("one"), nullptr);
}

}  // namespace
