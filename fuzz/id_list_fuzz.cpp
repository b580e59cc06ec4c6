// Item identifier lists from arbitrary bytes (as clipboard and drag data
// bring them), against the bytes read here apart from the list code: items
// of a 16-bit little-endian count (its own two bytes included) and their
// bytes, up to a zero count. A list is sound when every item and the
// terminator lie within the bytes, no count is 1 and there are at most
// vxPidlMaxItems items. A sound list is copied and then walked, cut and
// joined by the list arithmetic, whose lists must hold exactly the items
// the bytes give: the parent all but the last, the first item alone, the
// join the parent's items then the list's, each ending in a terminator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "shell/vxShellCommonIdLists.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Each item's bytes, count included; nothing for an unsound list.
std::optional<std::vector<Bytes>> Items(const uint8_t* data, size_t size) {
  std::vector<Bytes> items;
  size_t at = 0;
  for (;;) {
    if (size - at < 2) return std::nullopt;
    const size_t count = data[at] | data[at + 1] << 8;
    if (count == 0) return items;
    if (count < 2 || count > size - at || items.size() == size_t(vxPidlMaxItems)) return std::nullopt;
    items.emplace_back(data + at, data + at + count);
    at += count;
  }
}

// A list's bytes, terminator included.
Bytes Joined(const std::vector<Bytes>& items) {
  Bytes out;
  for (const Bytes& item : items) out.insert(out.end(), item.begin(), item.end());
  out.push_back(0);
  out.push_back(0);
  return out;
}

void Expect(PCItemIDList list, const std::vector<Bytes>& items, const char* what) {
  const Bytes expected = Joined(items);
  // More items than a list may hold count as -1.
  const int count = items.size() > size_t(vxPidlMaxItems) ? -1 : int(items.size());
  if (!list || vxPidlSize(list) + 2 != expected.size() || vxPidlItemCount(list) != count ||
      std::memcmp(list, expected.data(), expected.size()) != 0)
    Fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<std::vector<Bytes>> items = Items(data, size);
  const int64_t checked = vxPidlCheckedSize(data, size);
  PItemIDList list = vxPidlFromBytes(data, size);
  if (items.has_value() != (checked >= 0)) Fail("the check judges the list otherwise than its bytes");
  if (items.has_value() != (list != nullptr)) Fail("the copy judges the list otherwise than its bytes");
  if (!list) return 0;
  if (size_t(checked) + 2 != Joined(*items).size()) Fail("the checked size is not the items' bytes");
  Expect(list, *items, "the copy does not hold the list's items");

  const std::vector<Bytes> allButLast(items->begin(), items->end() - (items->empty() ? 0 : 1));
  PItemIDList parent = vxPidlParent(list);
  Expect(parent, allButLast, "the parent does not hold all the items but the last");
  PItemIDList first = vxPidlFirstItem(list);
  if (items->empty()) {
    if (first) Fail("an empty list has a first item");
  } else {
    Expect(first, {items->front()}, "the first item differs");
  }
  std::vector<Bytes> joined = allButLast;
  joined.insert(joined.end(), items->begin(), items->end());
  PItemIDList both = vxPidlConcat(parent, list);
  Expect(both, joined, "the join does not hold the parent's items then the list's");
  const Bytes last = items->empty() ? Bytes{0, 0} : Joined({items->back()});
  if (std::memcmp(vxPidlLastItem(list), last.data(), last.size()) != 0) Fail("the last item differs");
  if (!vxPidlIsPrefixOf(parent, list) || (first && !vxPidlIsPrefixOf(first, list)) ||
      !vxPidlsEqual(vxPidlLastItem(list), vxPidlLastItem(both)))
    Fail("the list arithmetic disagrees with the items");
  vxPidlFree(both);
  vxPidlFree(first);
  vxPidlFree(parent);
  vxPidlFree(list);
  return 0;
}
