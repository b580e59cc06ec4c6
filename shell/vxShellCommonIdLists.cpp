/*
 * Walks, measures, compares and copies item identifier lists by stepping from each item's count
 * field to the next item. Every new list comes from FillList, which copies whole items and then
 * appends TerminatorSlack zero bytes as the terminator. Lists returned as plain pointers use
 * vxPidlAllocate, while vxPidlConcatHeap fills a nothrow C++ array that TvxHeapPidlDelete frees
 * with delete[]. vxPidlCheckedSize bounds-checks each step over bytes from outside before
 * vxPidlFromBytes copies them.
 */
#include "shell/vxShellCommonIdLists.h"

#include <cstring>
#include <new>

namespace {

// A new list ends with a zero count and one more zero byte: a reader that
// takes the terminator for a one-byte-longer field still reads zeros.
constexpr size_t TerminatorSlack = 4;

const uint8_t* Bytes(PCItemIDList list) { return reinterpret_cast<const uint8_t*>(list); }

// Read as little-endian, so the bytes 0x0A 0x01 give 10 + 256 = 266.
uint16_t ItemCountField(const uint8_t* item) { return uint16_t(item[0] | item[1] << 8); }

// This is the item bytes of both parts plus four zero bytes, so two empty parts still get a 4-byte
// block that holds only the terminator.
size_t NewListSize(size_t sizeA, size_t sizeB) { return sizeA + sizeB + TerminatorSlack; }

// Fills memory of NewListSize with the item bytes of the given parts and
// the terminator; nullptr for no memory.
PItemIDList FillList(void* memory, const uint8_t* a, size_t sizeA, const uint8_t* b, size_t sizeB) {
  auto* list = static_cast<uint8_t*>(memory);
  if (!list) return nullptr;
  if (sizeA) std::memcpy(list, a, sizeA);
  if (sizeB) std::memcpy(list + sizeA, b, sizeB);
  // A fresh terminator is written after the copied items, so trailing bytes of the source list are
  // never carried into the copy.
  std::memset(list + sizeA + sizeB, 0, TerminatorSlack);
  return reinterpret_cast<PItemIDList>(list);
}

// A list whose item bytes are copied from the given parts.
PItemIDList NewList(const uint8_t* a, size_t sizeA, const uint8_t* b = nullptr, size_t sizeB = 0) {
  return FillList(vxPidlAllocate(NewListSize(sizeA, sizeB)), a, sizeA, b, sizeB);
}

}  // namespace

PCItemIDList vxPidlNext(PCItemIDList list) {
  if (!list) return nullptr;
  const uint16_t count = ItemCountField(Bytes(list));
  // A count of 1 cannot hold its own field: the walk stops as at the end.
  if (count < 2) return nullptr;
  return reinterpret_cast<PCItemIDList>(Bytes(list) + count);
}

size_t vxPidlSize(PCItemIDList list) {
  size_t size = 0;
  // Stops at the terminator or at a count of 1, so only whole items are summed: items of 10 and 6
  // bytes give 16.
  for (PCItemIDList item = list; item && ItemCountField(Bytes(item)) >= 2; item = vxPidlNext(item))
    size += ItemCountField(Bytes(item));
  return size;
}

int vxPidlItemCount(PCItemIDList list) {
  if (!list) return 0;
  int count = 0;
  // Unlike vxPidlSize, a count of 1 here does not end the walk quietly: it makes the whole list
  // report -1.
  for (const uint8_t* item = Bytes(list);; item += ItemCountField(item)) {
    const uint16_t field = ItemCountField(item);
    if (field == 0) return count;
    if (field == 1 || ++count > vxPidlMaxItems) return -1;
  }
}

PCItemIDList vxPidlLastItem(PCItemIDList list) {
  PCItemIDList last = list;
  // last trails item by one step and so ends on the start of the final item; for an empty list the
  // loop never runs and list itself is returned.
  for (PCItemIDList item = list; item && ItemCountField(Bytes(item)) >= 2; item = vxPidlNext(item)) last = item;
  return last;
}

PItemIDList vxPidlCopy(PCItemIDList list) { return list ? NewList(Bytes(list), vxPidlSize(list)) : nullptr; }

PItemIDList vxPidlParent(PCItemIDList list) {
  if (!list) return nullptr;
  const size_t size = vxPidlSize(list);
  if (size == 0) return NewList(nullptr, 0);
  // Copies the bytes that come before the last item: for items of 10 and 6 bytes, the first 10 are
  // copied and then a new terminator is added.
  return NewList(Bytes(list), size_t(Bytes(vxPidlLastItem(list)) - Bytes(list)));
}

PItemIDList vxPidlCreateEmpty() { return NewList(nullptr, 0); }

PItemIDList vxPidlFirstItem(PCItemIDList list) {
  if (!list || vxPidlSize(list) == 0) return nullptr;
  // The first item's count field is its own length, so exactly one item is copied.
  return NewList(Bytes(list), ItemCountField(Bytes(list)));
}

bool vxPidlsEqual(PCItemIDList a, PCItemIDList b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const size_t size = vxPidlSize(a);
  // The compared bytes include every count field, so lists that match also have the same item
  // boundaries.
  return size == vxPidlSize(b) && std::memcmp(a, b, size) == 0;
}

bool vxPidlIsPrefixOf(PCItemIDList a, PCItemIDList b) {
  const size_t sizeA = vxPidlSize(a);
  if (sizeA == 0) return true;
  // The count fields are compared too, so equal bytes end at an item
  // boundary of B.
  return b && vxPidlSize(b) >= sizeA && std::memcmp(a, b, sizeA) == 0;
}

PItemIDList vxPidlConcat(PCItemIDList a, PCItemIDList b) {
  if (!a && !b) return nullptr;
  // A nullptr side measures 0 and is never copied from, so the result is a copy of the other list.
  return NewList(Bytes(a), vxPidlSize(a), Bytes(b), vxPidlSize(b));
}

void TvxHeapPidlDelete::operator()(const _ITEMIDLIST* list) const { delete[] reinterpret_cast<const uint8_t*>(list); }

TvxHeapPidl vxPidlConcatHeap(PCItemIDList a, PCItemIDList b) {
  if (!a && !b) return nullptr;
  const size_t sizeA = vxPidlSize(a), sizeB = vxPidlSize(b);
  // FillList passes on a failed nothrow allocation as nullptr, which gives an empty TvxHeapPidl.
  return TvxHeapPidl(
      FillList(new (std::nothrow) uint8_t[NewListSize(sizeA, sizeB)], Bytes(a), sizeA, Bytes(b), sizeB));
}

PCItemIDList* vxPidlArrayFromList(const std::vector<PCItemIDList>& lists) {
  if (lists.empty()) return nullptr;
  auto* array = static_cast<PCItemIDList*>(vxPidlAllocate(lists.size() * sizeof(PCItemIDList)));
  // Only the pointer values are copied; the lists they point to stay with their holders.
  if (array) std::memcpy(array, lists.data(), lists.size() * sizeof(PCItemIDList));
  return array;
}

void vxPidlFree(const void* list) {
  if (list) vxPidlRelease(const_cast<void*>(list));
}

int64_t vxPidlCheckedSize(const void* data, size_t available) {
  if (!data) return -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t offset = 0;
  for (int items = 0;; ++items) {
    // Checked before each count field is read, so a field is never read from fewer than two
    // remaining bytes.
    if (available - offset < 2) return -1;
    const uint16_t count = ItemCountField(bytes + offset);
    if (count == 0) return int64_t(offset);
    // items equals vxPidlMaxItems only after that many items have been accepted, so one item past
    // the limit fails; count > available - offset rejects an item that runs past the data.
    if (count < 2 || items == vxPidlMaxItems || count > available - offset) return -1;
    offset += count;
  }
}

PItemIDList vxPidlFromBytes(const void* data, size_t available) {
  const int64_t size = vxPidlCheckedSize(data, available);
  // The copy ends with a new terminator rather than the one in data.
  return size < 0 ? nullptr : NewList(static_cast<const uint8_t*>(data), size_t(size));
}
