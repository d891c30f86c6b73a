// The insertion-ordered map built in bulk (as a table's rows are) and grown
// one entry at a time: every key found, no absent key found, file order kept,
// whether the keys came in rising order (searched where they stand) or not
// (hashed), and after the map changes from one way to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/OrderedMap.h"

namespace {

using Map = OrderedMap<std::uint64_t, int>;

Map Bulk(const std::vector<std::uint64_t>& keys, std::size_t* repeat = nullptr, std::uint64_t* repeated = nullptr) {
  Map map;
  map.ReserveEntries(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) map.Append(keys[i], static_cast<int>(i));
  const std::size_t at = map.BuildIndex(repeated);
  if (repeat) *repeat = at;
  return map;
}

std::vector<std::uint64_t> KeysOf(const Map& map) {
  std::vector<std::uint64_t> out;
  for (const auto& [k, v] : map) out.push_back(k);
  return out;
}

// Every key of `keys` maps to its position; every key in `absent` is missing.
void ExpectFinds(const Map& map, const std::vector<std::uint64_t>& keys, const std::vector<std::uint64_t>& absent) {
  ASSERT_EQ(map.size(), keys.size());
  EXPECT_EQ(KeysOf(map), keys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int* v = map.find(keys[i]);
    ASSERT_NE(v, nullptr) << "key " << keys[i];
    EXPECT_EQ(*v, static_cast<int>(i)) << "key " << keys[i];
  }
  for (std::uint64_t k : absent) EXPECT_EQ(map.find(k), nullptr) << "key " << k;
}

std::vector<std::uint64_t> Range(std::uint64_t from, std::size_t n, std::uint64_t step) {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(from + i * step);
  return out;
}

struct KeySet {
  const char* name;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> absent;
};

std::vector<KeySet> KeySets() {
  // Two-key tables pack the second key into the high half: clustered keys.
  std::vector<std::uint64_t> packed;
  for (std::uint64_t hi : {1u, 2u, 7u, 300u})
    for (std::uint64_t lo : {1u, 2u, 3u, 50u, 51u, 4000u}) packed.push_back(lo | (hi << 32));
  // Dense ids with a few far outliers (a test row, a negative id read as unsigned).
  std::vector<std::uint64_t> outliers = Range(100000, 500, 1);
  outliers.insert(outliers.begin(), 3);
  outliers.push_back(1ull << 40);
  outliers.push_back(~0ull - 1);
  // Ids with some missing: at most 63 keys missing are searched, more hashed.
  auto withHoles = [](std::size_t holes) {
    std::vector<std::uint64_t> out;
    std::vector<std::uint64_t> absent;
    for (std::uint64_t k = 1000; out.size() < 300; ++k) {
      const std::uint64_t at = k - 1000;
      if (at % 5 == 1 && absent.size() < holes) {
        absent.push_back(k);
        continue;
      }
      out.push_back(k);
    }
    return std::pair(out, absent);
  };
  auto [holes30, missing30] = withHoles(30);
  auto [holes63, missing63] = withHoles(63);
  auto [holes64, missing64] = withHoles(64);
  for (auto* missing : {&missing30, &missing63, &missing64}) {
    missing->push_back(999);
    missing->push_back(0);
  }
  missing63.push_back(holes63.back() + 1);
  std::vector<std::uint64_t> falling = Range(10, 40, 3);
  std::reverse(falling.begin(), falling.end());
  return {
      {"one", {42}, {0, 41, 43, ~0ull}},
      {"dense", Range(100000, 1000, 1), {0, 99999, 101000, 1ull << 33}},
      {"gaps", Range(10, 200, 7), {0, 11, 16, 1402, 10 + 7 * 200}},
      {"30 holes", holes30, missing30},
      {"63 holes", holes63, missing63},
      {"64 holes", holes64, missing64},
      {"from zero", Range(0, 64, 1), {64, 65, ~0ull}},
      {"packed", packed, {0, 4 | (1ull << 32), 1 | (3ull << 32), 1, 4001 | (300ull << 32)}},
      {"outliers", outliers, {0, 4, 99999, 100500, (1ull << 40) + 1, ~0ull}},
      {"falling", falling, {0, 11, 200}},
      {"shuffled", {9, 3, 27, 1, 81, 5, 2}, {0, 4, 28}},
  };
}

}  // namespace

TEST(OrderedMap, BulkBuiltMapsFindEveryKeyAndNoOther) {
  for (const KeySet& set : KeySets()) {
    SCOPED_TRACE(set.name);
    std::size_t repeat = 0;
    const Map map = Bulk(set.keys, &repeat);
    EXPECT_EQ(repeat, Map::npos);
    ExpectFinds(map, set.keys, set.absent);
    // Copies, and maps made from it, find the same.
    ExpectFinds(Map(map), set.keys, set.absent);
    Map source = map;
    const Map made = Map::MapFrom(source, [](std::uint64_t, int& v) { return v; });
    ExpectFinds(made, set.keys, set.absent);
  }
}

TEST(OrderedMap, GrowingABulkBuiltMapKeepsEveryKey) {
  for (const KeySet& set : KeySets()) {
    SCOPED_TRACE(set.name);
    Map map = Bulk(set.keys);
    std::vector<std::uint64_t> keys = set.keys;
    std::vector<std::uint64_t> absent;
    // An existing key is refused and keeps its value; a key past the
    // greatest, then one before it, then one in between are all added.
    EXPECT_FALSE(map.insert(set.keys.front(), -1));
    std::uint64_t greatest = 0;
    for (std::uint64_t k : set.keys) greatest = std::max(greatest, k);
    if (greatest < ~0ull) {
      EXPECT_TRUE(map.insert(greatest + 1, static_cast<int>(keys.size())));
      keys.push_back(greatest + 1);
    }
    for (std::uint64_t k : set.absent) {
      if (map.find(k)) continue;
      EXPECT_TRUE(map.insert(k, static_cast<int>(keys.size())));
      keys.push_back(k);
    }
    map[12345678901ull] = static_cast<int>(keys.size());
    keys.push_back(12345678901ull);
    ExpectFinds(map, keys, {5555555555555ull});
  }
}

TEST(OrderedMap, ARepeatedKeyDropsTheEntriesFromItsRepeatOn) {
  struct Case {
    const char* name;
    std::vector<std::uint64_t> keys;
    std::size_t repeat;
    std::uint64_t repeated;
  };
  const Case cases[] = {
      {"rising, then the same again", {1, 2, 2, 3}, 2, 2},
      {"rising, then an earlier key", {1, 2, 3, 1, 4}, 3, 1},
      {"unordered", {5, 1, 9, 1, 7}, 3, 1},
      {"the first twice", {8, 8}, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t repeat = 0;
    std::uint64_t repeated = 0;
    const Map map = Bulk(c.keys, &repeat, &repeated);
    EXPECT_EQ(repeat, c.repeat);
    EXPECT_EQ(repeated, c.repeated);
    const std::vector<std::uint64_t> kept(c.keys.begin(), c.keys.begin() + static_cast<std::ptrdiff_t>(c.repeat));
    ExpectFinds(map, kept, {c.keys.back() == c.repeated ? 1000 : c.keys.back()});
  }
}

TEST(OrderedMap, SignedKeysRiseAsSignedNumbers) {
  OrderedMap<int, int> map;
  const std::vector<int> keys = {-300, -20, -1, 0, 1, 19, 4000};
  for (std::size_t i = 0; i < keys.size(); ++i) map.Append(keys[i], static_cast<int>(i));
  EXPECT_EQ(map.BuildIndex(), (OrderedMap<int, int>::npos));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_NE(map.find(keys[i]), nullptr) << keys[i];
    EXPECT_EQ(*map.find(keys[i]), static_cast<int>(i));
  }
  for (int k : {-301, -2, 2, 3999, 4001}) EXPECT_FALSE(map.contains(k)) << k;
  EXPECT_TRUE(map.insert(-5, 7));
  EXPECT_EQ(*map.find(-5), 7);
  EXPECT_EQ(*map.find(-300), 0);
}

TEST(OrderedMap, ClearedAndMovedFromMapsStartOver) {
  Map map = Bulk(Range(1, 100, 1));
  Map moved = std::move(map);
  EXPECT_EQ(moved.size(), 100u);
  map.clear();
  EXPECT_EQ(map.find(1), nullptr);
  EXPECT_TRUE(map.insert(50, 1));
  EXPECT_TRUE(map.insert(3, 2));
  EXPECT_EQ(*map.find(50), 1);
  EXPECT_EQ(*map.find(3), 2);
  moved.clear();
  for (std::uint64_t k : {9u, 4u, 6u}) moved.Append(k, static_cast<int>(k));
  EXPECT_EQ(moved.BuildIndex(), Map::npos);
  EXPECT_EQ(*moved.find(4), 4);
  EXPECT_EQ(moved.find(5), nullptr);
}
