// The item identifier list arithmetic and the checks of lists that come
// from outside, on lists made byte by byte.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/IdListBytes.h"

namespace {

// Each item is 4 bytes, a count of 4, a zero, the index and 'x'; ListOfItems(2) is
// 4,0,0,x,4,0,1,x,0,0, and the index byte wraps past 255.
std::vector<uint8_t> ListOfItems(int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {4, 0, uint8_t(i), 'x'});
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

std::vector<uint8_t> BytesOf(PCItemIDList list) {
  const auto* p = reinterpret_cast<const uint8_t*>(list);
  // The size leaves out the two-byte terminator, so it is added back.
  return std::vector<uint8_t>(p, p + vxPidlSize(list) + 2);
}

TEST(IdLists, CountsItemsUpToTheLimit) {
  EXPECT_EQ(vxPidlItemCount(nullptr), 0);
  EXPECT_EQ(vxPidlItemCount(AsList(ListOfItems(0))), 0);
  EXPECT_EQ(vxPidlItemCount(AsList(ListOfItems(3))), 3);
  EXPECT_EQ(vxPidlItemCount(AsList(ListOfItems(260))), 260);
  // 260 items is the most that count; one more gives -1.
  EXPECT_EQ(vxPidlItemCount(AsList(ListOfItems(261))), -1);
  // An item whose count cannot hold its own count field.
  const std::vector<uint8_t> broken = {4, 0, 1, 2, 1, 0, 0, 0};
  // The second item's count of 1 is smaller than its own two-byte field, so counting fails while
  // the size covers the first item alone.
  EXPECT_EQ(vxPidlItemCount(AsList(broken)), -1);
  EXPECT_EQ(vxPidlSize(AsList(broken)), 4u);
}

TEST(IdLists, WalksSizesAndLastItems) {
  const auto list = IdListBytes({5, 3, 7});
  EXPECT_EQ(vxPidlSize(nullptr), 0u);
  // 5 + 3 + 7, the terminator not counted.
  EXPECT_EQ(vxPidlSize(AsList(list)), 15u);
  const auto* base = reinterpret_cast<const uint8_t*>(list.data());
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(vxPidlNext(AsList(list))), base + 5);
  // The last item starts after the first two, at 5 + 3 = 8.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(vxPidlLastItem(AsList(list))), base + 8);
  const auto empty = IdListBytes({});
  EXPECT_EQ(vxPidlNext(AsList(empty)), nullptr);
  EXPECT_EQ(vxPidlLastItem(AsList(empty)), AsList(empty));
  EXPECT_EQ(vxPidlLastItem(nullptr), nullptr);
  EXPECT_EQ(vxPidlNext(nullptr), nullptr);
}

TEST(IdLists, NewListsCarryTheirItemsAndATerminator) {
  const auto list = IdListBytes({5, 3, 7});
  TOwnedPidl copy(vxPidlCopy(AsList(list)));
  EXPECT_EQ(BytesOf(copy.get()), list);
  // A copy is new memory with the same bytes.
  EXPECT_NE(static_cast<const void*>(copy.get()), list.data());

  TOwnedPidl parent(vxPidlParent(AsList(list)));
  EXPECT_EQ(BytesOf(parent.get()), std::vector<uint8_t>(IdListBytes({5, 3})));
  TOwnedPidl first(vxPidlFirstItem(AsList(list)));
  EXPECT_EQ(BytesOf(first.get()), IdListBytes({5}));

  // The parent of the desktop and of a top-level item is the desktop.
  for (const auto& top : {IdListBytes({}), IdListBytes({6})}) {
    TOwnedPidl p(vxPidlParent(AsList(top)));
    ASSERT_NE(p, nullptr);
    // The parent is an empty list, not null.
    EXPECT_EQ(vxPidlSize(p.get()), 0u);
  }
  TOwnedPidl empty(vxPidlCreateEmpty());
  EXPECT_EQ(BytesOf(empty.get()), IdListBytes({}));
  // The desktop has no first item to copy.
  EXPECT_EQ(vxPidlFirstItem(AsList(IdListBytes({}))), nullptr);
  EXPECT_EQ(vxPidlCopy(nullptr), nullptr);
  EXPECT_EQ(vxPidlParent(nullptr), nullptr);
}

TEST(IdLists, ConcatenatesAndCopiesWhenOneSideIsMissing) {
  const auto a = IdListBytes({4}, 'a');
  const auto b = IdListBytes({3, 5}, 'x');
  TOwnedPidl both(vxPidlConcat(AsList(a), AsList(b)));
  // The concatenation is a without its terminator followed by all of b.
  std::vector<uint8_t> expected(a.begin(), a.end() - 2);
  expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(BytesOf(both.get()), expected);

  TOwnedPidl onlyB(vxPidlConcat(nullptr, AsList(b)));
  ASSERT_NE(onlyB, nullptr);
  EXPECT_NE(static_cast<const void*>(onlyB.get()), b.data());
  EXPECT_EQ(BytesOf(onlyB.get()), b);
  TOwnedPidl onlyA(vxPidlConcat(AsList(a), nullptr));
  EXPECT_EQ(BytesOf(onlyA.get()), a);
  EXPECT_EQ(vxPidlConcat(nullptr, nullptr), nullptr);

  // The lists the program keeps in its own heap have the same bytes, the
  // slack after the terminator included.
  using Pair = std::pair<PCItemIDList, PCItemIDList>;
  for (const auto& [x, y] : {Pair{AsList(a), AsList(b)}, Pair{AsList(a), nullptr}, Pair{nullptr, AsList(b)}}) {
    TOwnedPidl shell(vxPidlConcat(x, y));
    TvxHeapPidl heap = vxPidlConcatHeap(x, y);
    ASSERT_NE(heap, nullptr);
    // Four bytes past the size: the terminator and two more of slack after it.
    EXPECT_EQ(std::memcmp(heap.get(), shell.get(), vxPidlSize(shell.get()) + 4), 0);
  }
  EXPECT_EQ(vxPidlConcatHeap(nullptr, nullptr), nullptr);
}

TEST(IdLists, EqualityAndAncestry) {
  const auto list = IdListBytes({4, 6});
  const auto same = IdListBytes({4, 6});
  const auto parent = IdListBytes({4});
  // Same sizes, other marker bytes, so the lists differ in content alone.
  const auto other = IdListBytes({4, 6}, 'q');
  const auto desktop = IdListBytes({});
  EXPECT_TRUE(vxPidlsEqual(AsList(list), AsList(same)));
  EXPECT_TRUE(vxPidlsEqual(nullptr, nullptr));
  EXPECT_FALSE(vxPidlsEqual(AsList(list), nullptr));
  EXPECT_FALSE(vxPidlsEqual(AsList(list), AsList(other)));
  EXPECT_FALSE(vxPidlsEqual(AsList(list), AsList(parent)));

  EXPECT_TRUE(vxPidlIsPrefixOf(AsList(desktop), AsList(list)));
  // Null counts as the desktop here, a prefix of every list.
  EXPECT_TRUE(vxPidlIsPrefixOf(nullptr, AsList(list)));
  EXPECT_TRUE(vxPidlIsPrefixOf(AsList(list), AsList(same)));
  EXPECT_TRUE(vxPidlIsPrefixOf(AsList(parent), AsList(list)));
  EXPECT_FALSE(vxPidlIsPrefixOf(AsList(list), AsList(parent)));
  EXPECT_FALSE(vxPidlIsPrefixOf(AsList(list), nullptr));
  // Same length as the first item but different bytes.
  EXPECT_FALSE(vxPidlIsPrefixOf(AsList(IdListBytes({4}, 'z')), AsList(list)));
}

TEST(IdLists, ArraysHoldTheSamePointers) {
  const auto a = IdListBytes({4});
  const auto b = IdListBytes({6});
  PCItemIDList* array = vxPidlArrayFromList({AsList(a), AsList(b)});
  ASSERT_NE(array, nullptr);
  // The array holds the given pointers themselves, not copies of the lists.
  EXPECT_EQ(array[0], AsList(a));
  EXPECT_EQ(array[1], AsList(b));
  vxPidlFree(array);
  EXPECT_EQ(vxPidlArrayFromList({}), nullptr);
  vxPidlFree(nullptr);
}

// Lists from outside the process: every length is checked against the
// bytes that are there.
TEST(IdLists, OutsideBytesAreCheckedBeforeUse) {
  // size is the checked size expected, or -1 when the bytes are refused.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t size;
  };
  std::vector<uint8_t> deep = ListOfItems(261);
  std::vector<uint8_t> deepest = ListOfItems(260);
  // {9,0,1,2,0,0} claims 9 bytes where 6 are present; {1,0,0,0} has a count that cannot hold its
  // field.
  const Case cases[] = {
      {"the desktop", {0, 0}, 0},
      {"two items", IdListBytes({4, 3}), 7},
      {"260 items", deepest, 260 * 4},
      {"more than 260 items", deep, -1},
      {"no terminator", {4, 0, 1, 2}, -1},
      {"half a terminator", {4, 0, 1, 2, 0}, -1},
      {"an item past the end", {9, 0, 1, 2, 0, 0}, -1},
      {"a count of one", {1, 0, 0, 0}, -1},
      {"nothing", {}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vxPidlCheckedSize(c.bytes.data(), c.bytes.size()), c.size) << c.what;
    TOwnedPidl copy(vxPidlFromBytes(c.bytes.data(), c.bytes.size()));
    // A copy exists exactly when the check accepts the bytes.
    EXPECT_EQ(copy != nullptr, c.size >= 0) << c.what;
    if (copy) {
      // The copy holds the list and its terminator, size + 2 bytes.
      EXPECT_EQ(std::memcmp(copy.get(), c.bytes.data(), size_t(c.size) + 2), 0) << c.what;
    }
  }
  EXPECT_EQ(vxPidlCheckedSize(nullptr, 10), -1);
  // A sound list followed by other bytes: only the list is taken.
  std::vector<uint8_t> trailing = IdListBytes({5});
  trailing.insert(trailing.end(), {7, 7, 7});
  // Checking stops at the terminator; the three bytes after it are not looked at.
  EXPECT_EQ(vxPidlCheckedSize(trailing.data(), trailing.size()), 5);
}

}  // namespace
