/*
 * Checks a map that iterates in the order its entries were added and finds them by exact key. The
 * tests fill it through add, then compare iteration order, lookups and size after duplicates,
 * removals and clearing. They run it both with its default Variant types and with plain strings.
 */
#include "orvane/ordered_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/variant_print.hpp"

namespace {

using orvane::OrderedMap;
using orvane::Variant;
using orvane::test::failureOf;

// Copies the keys in iteration order, so one vector comparison checks both the content and the
// order.
std::vector<Variant> keysOf(const OrderedMap<>& map) {
  std::vector<Variant> keys;
  for (const auto& entry : map) keys.push_back(entry.key);
  return keys;
}

TEST(OrderedMap, KeepsInsertionOrderAndTellsKeysApartExactly) {
  OrderedMap<> map;
  // Texts differing in letter case only, and a number beside the text of the same digits, are
  // keys of their own.
  const std::vector<Variant> keys = {Variant("[Zed]"), Variant("[zed]"), Variant("[Abe]"),
                                     Variant(std::int32_t{1}), Variant("1")};
  for (const Variant& key : keys) map.add(key, Variant("of " + key.toString()));
  EXPECT_EQ(keysOf(map), keys);
  // find gives a null pointer for an absent key, so this assertion stops the test before the next
  // line dereferences it.
  ASSERT_NE(map.find(Variant("[zed]")), nullptr);
  EXPECT_EQ(*map.find(Variant("[zed]")), Variant("of [zed]"));
  EXPECT_EQ(map.find(Variant("[ZED]")), nullptr);
}

TEST(OrderedMap, ADuplicateKeyFailsWith457AndReplacesNothing) {
  OrderedMap<> map;
  map.add(Variant("[Title]"), Variant("first"));
  const orvane::Error failure = failureOf([&] { map.add(Variant("[Title]"), Variant("second")); });
  EXPECT_EQ(failure.number, 457);
  EXPECT_EQ(failure.description,
            "This key is already associated with an element of this collection");
  // The refused add must leave no trace: there is still one entry, and it holds the first value.
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(*map.find(Variant("[Title]")), Variant("first"));
}

TEST(OrderedMap, ClearingAndRemovingFreeKeysForAddingAgain) {
  OrderedMap<std::string, std::string> map;
  map.add("individual", "a0");
  map.add("location", "a1");
  map.add("member", "a2");
  EXPECT_TRUE(map.remove("location"));
  // Removing an absent key answers false instead of failing, unlike adding a present one.
  EXPECT_FALSE(map.remove("location"));
  // A key added again goes to the end, not back to its old place: location was second and now
  // follows member.
  map.add("location", "a5");
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& [key, value] : map) order.emplace_back(key, value);
  EXPECT_EQ(order, (std::vector<std::pair<std::string, std::string>>{
                       {"individual", "a0"}, {"member", "a2"}, {"location", "a5"}}));

  map.clear();
  EXPECT_TRUE(map.empty());
  map.add("member", "a0");
  EXPECT_EQ(map.size(), 1u);
}

}  // namespace
