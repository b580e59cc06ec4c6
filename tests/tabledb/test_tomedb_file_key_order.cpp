// The key order against a plain vector of keys doing the same inserts and
// removals, for narrow and wide keys: the search finds where
// std::lower_bound puts a key, or reports a key it meets, reading the keys
// it does not keep from the vector (as the table reads them from records),
// and reads few of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "tabledb/TomeDBFileKeyOrder.h"

namespace {

std::vector<uint8_t> KeyOf(uint32_t value, size_t width) {
  std::vector<uint8_t> key(width, 0);
  // Big-endian in the last bytes: equal leading bytes, order by memcmp.
  for (size_t i = 0; i < 4 && i < width; ++i) key[width - 1 - i] = uint8_t(value >> (8 * i));
  return key;
}

// Compares key with a stored key, as a key search does.
auto Comparer(const std::vector<uint8_t>& key) {
  return [&key](const uint8_t* stored) {
    const int c = std::memcmp(key.data(), stored, key.size());
    return (c > 0) - (c < 0);
  };
}

// The keys of the list the order follows, read by position and counted.
struct TModel {
  std::vector<std::vector<uint8_t>> keys;
  int reads = 0;
  auto KeyAt() {
    return [this](size_t position) {
      EXPECT_LT(position, keys.size());
      ++reads;
      return keys.at(position).data();
    };
  }
  // Where std::lower_bound puts key, -1 when it is there.
  std::ptrdiff_t Expected(const std::vector<uint8_t>& key) const {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    return at != keys.end() && *at == key ? -1 : at - keys.begin();
  }
};

// Every gap between the model's keys, and every key in it, searched.
void ExpectSearchesAsLowerBound(TKeyOrder& order, TModel& model, size_t width) {
  ASSERT_EQ(order.size(), model.keys.size());
  for (size_t p = 0; p <= model.keys.size(); ++p) {
    const uint32_t value = p == 0 ? 0 : uint32_t(model.keys[p - 1][width - 1]) |
                                            uint32_t(model.keys[p - 1][width - 2]) << 8;
    for (const uint32_t probe : {value, value + 1}) {
      const std::vector<uint8_t> key = KeyOf(probe, width);
      ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), model.Expected(key)) << "probe " << probe;
    }
  }
}

TEST(TomeDBFileKeyOrder, FollowsAVectorAndSearchesAsLowerBound) {
  for (const size_t width : {size_t(2), size_t(4), size_t(21), size_t(130)}) {
    SCOPED_TRACE(width);
    std::mt19937 random(11);
    TKeyOrder order;
    order.Assign(0, width);
    TModel model;
    // Keys in sorted places (odd values, so that even ones fall between),
    // duplicates among them, through many run splits.
    for (int n = 0; n < 6000; ++n) {
      const std::vector<uint8_t> key = KeyOf(uint32_t(random() % 4000) * 2 + 1, width);
      const std::ptrdiff_t expected = model.Expected(key);
      ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), expected) << "key " << n;
      const auto at = std::lower_bound(model.keys.begin(), model.keys.end(), key);
      order.Insert(size_t(at - model.keys.begin()), key.data());
      model.keys.insert(at, key);
    }
    ExpectSearchesAsLowerBound(order, model, width);
    EXPECT_THROW(order.Insert(model.keys.size() + 1, model.keys[0].data()), std::out_of_range);
    EXPECT_THROW(order.Erase(model.keys.size()), std::out_of_range);
    // Removals anywhere: runs' first records and the last one among them.
    while (model.keys.size() > 50) {
      const size_t at = random() % model.keys.size();
      order.Erase(at);
      model.keys.erase(model.keys.begin() + std::ptrdiff_t(at));
    }
    ExpectSearchesAsLowerBound(order, model, width);
    while (!model.keys.empty()) {
      order.Erase(model.keys.size() - 1);
      model.keys.pop_back();
    }
    EXPECT_EQ(order.size(), 0u);
    EXPECT_EQ(order.InsertPosition([](const uint8_t*) { return 1; }, model.KeyAt()), 0);
    order.Insert(0, KeyOf(3, width).data());
    model.keys.push_back(KeyOf(3, width));
    ExpectSearchesAsLowerBound(order, model, width);
  }
}

// An order made for a list it did not see built knows no key: the first
// searches read the runs' first keys, later ones only a few keys of one
// run; a search never reads more than the runs' binary search and one
// run's.
TEST(TomeDBFileKeyOrder, AssignedOrdersReadTheirKeysOnceAndFewPerSearch) {
  TModel model;
  for (uint32_t n = 0; n < 30000; ++n) model.keys.push_back(KeyOf(2 * n + 2, 8));
  TKeyOrder order;
  order.Assign(model.keys.size(), 8);
  ASSERT_EQ(order.size(), model.keys.size());
  const std::vector<uint8_t> middle = KeyOf(2 * 15000 + 1, 8);
  ASSERT_EQ(order.InsertPosition(Comparer(middle), model.KeyAt()), 15000);
  EXPECT_LT(model.reads, 30);
  std::mt19937 random(5);
  int most = 0;
  for (int k = 0; k < 2000; ++k) {
    const uint32_t value = uint32_t(random() % 60010);
    const std::vector<uint8_t> key = KeyOf(value, 8);
    model.reads = 0;
    ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), model.Expected(key)) << value;
    most = std::max(most, model.reads);
  }
  // Every run's first key is known by now: one run's search is left.
  for (int k = 0; k < 200; ++k) {
    const std::vector<uint8_t> key = KeyOf(uint32_t(random() % 60000) | 1, 8);
    model.reads = 0;
    ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), model.Expected(key));
    EXPECT_LE(model.reads, 7);
  }
  EXPECT_LT(most, 40);
  order.clear();
  EXPECT_EQ(order.size(), 0u);
  EXPECT_EQ(order.KeyWidth(), 0u);
}

// First keys learned together: each unknown run is named once with its
// first record's position, in the list's order; once they are known a
// search reads only within one run, and the count of keys read alone
// starts again.
TEST(TomeDBFileKeyOrder, FirstKeysLearnedTogetherLeaveOneRunToRead) {
  TModel model;
  for (uint32_t n = 0; n < 20000; ++n) model.keys.push_back(KeyOf(2 * n + 2, 21));
  TKeyOrder order;
  order.Assign(model.keys.size(), 21, true);
  for (uint32_t value : {7u, 20001u, 39999u}) {
    const std::vector<uint8_t> key = KeyOf(value, 21);
    ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), model.Expected(key));
  }
  const size_t readAlone = order.FirstKeysReadAlone();
  EXPECT_GT(readAlone, 0u);
  std::vector<size_t> runs, starts;
  order.EachUnknownFirst([&](size_t run, size_t start) {
    runs.push_back(run);
    starts.push_back(start);
  });
  ASSERT_FALSE(runs.empty());
  EXPECT_TRUE(std::is_sorted(runs.begin(), runs.end()));
  EXPECT_TRUE(std::adjacent_find(starts.begin(), starts.end(), std::greater_equal<>()) == starts.end());
  for (size_t k = 0; k < runs.size(); ++k) order.KnowFirst(runs[k], model.keys.at(starts[k]).data());
  EXPECT_EQ(order.FirstKeysReadAlone(), 0u);
  size_t unknown = 0;
  order.EachUnknownFirst([&](size_t, size_t) { ++unknown; });
  EXPECT_EQ(unknown, 0u);
  std::mt19937 random(11);
  for (int k = 0; k < 500; ++k) {
    const std::vector<uint8_t> key = KeyOf(uint32_t(random() % 40010), 21);
    model.reads = 0;
    ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), model.Expected(key));
    EXPECT_LE(model.reads, 3);  // short runs: a binary search within one
  }
  EXPECT_EQ(order.FirstKeysReadAlone(), 0u);
  ExpectSearchesAsLowerBound(order, model, 21);
}

// A run's first record erased: the next one's key, read when a search
// needs it, takes its place; the last record erased the same way.
TEST(TomeDBFileKeyOrder, ErasedFirstAndLastKeysAreReadAgain) {
  TModel model;
  TKeyOrder order;
  order.Assign(0, 4);
  for (uint32_t n = 0; n < 5000; ++n) {
    const std::vector<uint8_t> key = KeyOf(2 * n + 2, 4);
    ASSERT_EQ(order.InsertPosition(Comparer(key), model.KeyAt()), std::ptrdiff_t(n));
    order.Insert(n, key.data());
    model.keys.push_back(key);
  }
  // Appended in order: no key was read, and the runs are full.
  EXPECT_EQ(model.reads, 0);
  for (int round = 0; round < 3; ++round) {
    for (size_t at : {size_t(0), size_t(64), size_t(65), size_t(1000), size_t(4000)}) {
      const size_t position = std::min(at, model.keys.size() - 1);
      order.Erase(position);
      model.keys.erase(model.keys.begin() + std::ptrdiff_t(position));
    }
    order.Erase(model.keys.size() - 1);
    model.keys.pop_back();
    ExpectSearchesAsLowerBound(order, model, 4);
    for (int k = 0; k < 300; ++k) {
      const uint32_t n = uint32_t(model.keys.back()[3]) | uint32_t(model.keys.back()[2]) << 8;
      const std::vector<uint8_t> key = KeyOf(n + 2, 4);
      order.Insert(model.keys.size(), key.data());
      model.keys.push_back(key);
    }
    ExpectSearchesAsLowerBound(order, model, 4);
  }
  const std::vector<uint8_t> early = KeyOf(1001, 4);
  const std::ptrdiff_t at = model.Expected(early);
  ASSERT_GE(at, 0);
  order.Insert(size_t(at), early.data());
  model.keys.insert(model.keys.begin() + at, early);
  ExpectSearchesAsLowerBound(order, model, 4);
}

}  // namespace
