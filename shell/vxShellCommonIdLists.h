// Item identifier lists: the shell's names of items, as bytes. A list is a
// run of items, each a little-endian 16-bit byte count (the count field
// included) and then bytes only the shell reads; an item whose count is 0
// ends the list, so the empty list (the terminator alone) names the
// desktop. An absolute list starts at the desktop; an item list is relative
// to its parent folder and normally holds one item.
//
// Every list returned here as a pointer is new memory from the shell
// allocator (the C heap on the host) that the caller owns and frees with
// vxPidlFree (the C++ heap lists below free themselves); no function takes
// over a list passed to it. Lists handed in by the shell are
// trusted to end; lists that come from outside the process (clipboard and
// drag data, streams) go through vxPidlCheckedSize or vxPidlFromBytes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The system's own type on Windows; opaque bytes elsewhere.
struct _ITEMIDLIST;
using PItemIDList = _ITEMIDLIST*;
using PCItemIDList = const _ITEMIDLIST*;

// More items than this make a list malformed (a path of the shell namespace
// is never that deep).
constexpr int vxPidlMaxItems = 260;

// The next item, or nullptr at the terminator or for nullptr.
PCItemIDList vxPidlNext(PCItemIDList list);
// Bytes of all items, the terminator excluded; 0 for nullptr.
size_t vxPidlSize(PCItemIDList list);
// Items; 0 for nullptr; -1 for more than vxPidlMaxItems items or an item
// whose count cannot hold its own count field.
int vxPidlItemCount(PCItemIDList list);
// The last item (a pointer into list); list itself when empty.
PCItemIDList vxPidlLastItem(PCItemIDList list);
PItemIDList vxPidlCopy(PCItemIDList list);
// All items but the last; the empty list for a list of one item or none.
PItemIDList vxPidlParent(PCItemIDList list);
PItemIDList vxPidlCreateEmpty();
// The first item alone; nullptr for nullptr or the empty list.
PItemIDList vxPidlFirstItem(PCItemIDList list);
// Same bytes (two names of one item with other bytes are not equal).
bool vxPidlsEqual(PCItemIDList a, PCItemIDList b);
// a is b or an ancestor of b (the desktop, or nullptr, is everyone's).
bool vxPidlIsPrefixOf(PCItemIDList a, PCItemIDList b);
// a's items, then b's; a copy of the other when one is nullptr.
PItemIDList vxPidlConcat(PCItemIDList a, PCItemIDList b);
// A list the program keeps to itself and only lends, never one a caller
// frees with vxPidlFree, lives in the C++ heap: a folder's thousands of
// items keep one each, and the shell allocator, whose heap the shell's own
// blocks share, takes many times longer for blocks of their size.
struct TvxHeapPidlDelete {
  void operator()(const _ITEMIDLIST* list) const;
};
using TvxHeapPidl = std::unique_ptr<_ITEMIDLIST, TvxHeapPidlDelete>;
// One such list with several holders (a folder's and its items').
using TvxSharedPidl = std::shared_ptr<const _ITEMIDLIST>;
// vxPidlConcat's and vxPidlCopy's lists (the same bytes and terminator)
// in the C++ heap.
TvxHeapPidl vxPidlConcatHeap(PCItemIDList a, PCItemIDList b);
inline TvxHeapPidl vxPidlCopyHeap(PCItemIDList list) { return vxPidlConcatHeap(list, nullptr); }
// A shell-allocated array of the same pointers (not copies); nullptr for
// an empty vector. Freed with vxPidlFree.
PCItemIDList* vxPidlArrayFromList(const std::vector<PCItemIDList>& lists);
void vxPidlFree(const void* list);
// Frees list and clears the pointer.
inline void vxPidlFreeAndNil(PItemIDList& list) {
  vxPidlFree(list);
  list = nullptr;
}

// Lists from outside: the size of the items of the list in data, which
// holds available bytes, or -1 when the list is malformed (an item or the
// terminator runs past the bytes, an item count below 2, more than
// vxPidlMaxItems items).
int64_t vxPidlCheckedSize(const void* data, size_t available);
// A new list from such bytes, or nullptr when they hold no sound list.
PItemIDList vxPidlFromBytes(const void* data, size_t available);

// The memory seam: the shell allocator under Windows, the C heap elsewhere.
// nullptr when no memory is left.
void* vxPidlAllocate(size_t size);
void vxPidlRelease(void* memory);
