/*
 * Pins down a map that iterates in order of first insertion, not in key order. Set overwrites a
 * value without moving its key, while Add refuses a key that is present. Lookups compare keys
 * exactly and give null for a missing one, and Clear leaves the map ready for use again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"

namespace {

TEST(OrderedMap, KeysKeepOrderOfFirstAppearanceAndSetReplacesInPlace) {
  engine::OrderedMap<int, std::string> map;
  map.Set(30, "a");
  map.Set(10, "b");
  map.Set(20, "c");
  map.Set(10, "B");  // replaced, keeps second place
  EXPECT_EQ(map.Keys(), (std::vector<int>{30, 10, 20}));
  std::vector<std::string> values;
  for (const auto& [k, v] : map) values.push_back(v);
  EXPECT_EQ(values, (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(map.Size(), 3u);
  EXPECT_EQ(map.EntryAt(1).second, "B");
}

TEST(OrderedMap, AddRefusesAPresentKeyAndLeavesItsValue) {
  engine::OrderedMap<std::string, int> map;
  EXPECT_TRUE(map.Add("x", 1));
  EXPECT_FALSE(map.Add("x", 2));
  ASSERT_NE(map.Find("x"), nullptr);
  EXPECT_EQ(*map.Find("x"), 1);
  EXPECT_EQ(map.Size(), 1u);
}

TEST(OrderedMap, LookupOfMissingKeyAndExactTextKeys) {
  engine::OrderedMap<std::string, std::shared_ptr<int>> map;
  map.Set("Id", std::make_shared<int>(5));
  EXPECT_EQ(map.Find("id"), nullptr);  // exact bytes
  EXPECT_EQ(map.Get("Id "), nullptr);
  EXPECT_FALSE(map.Contains("ID"));
  ASSERT_NE(map.Get("Id"), nullptr);
  EXPECT_EQ(*map.Get("Id"), 5);
}

TEST(OrderedMap, ClearEmptiesForReuse) {
  engine::OrderedMap<int, int> map;
  // Each of the 100 keys is written ten times. Key 5 gets 5, 105 and so on up to 905, so the last
  // write wins and the size stays 100.
  for (int i = 0; i < 1000; ++i) map.Set(i % 100, i);
  EXPECT_EQ(map.Size(), 100u);
  EXPECT_EQ(*map.Find(5), 905);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_TRUE(map.Add(5, 1));
  EXPECT_EQ(map.Keys(), std::vector<int>{5});
}

}  // namespace
