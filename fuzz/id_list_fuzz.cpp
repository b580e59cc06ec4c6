// Item identifier lists from arbitrary bytes (as clipboard and drag data
// bring them): a list the check accepts is copied and then walked, cut and
// joined by the list arithmetic, whose answers must agree with the check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/vxShellCommonIdLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t checked = vxPidlCheckedSize(data, size);
  PItemIDList list = vxPidlFromBytes(data, size);
  if ((checked >= 0) != (list != nullptr)) __builtin_trap();
  if (!list) return 0;
  const int count = vxPidlItemCount(list);
  if (vxPidlSize(list) != size_t(checked) || count < 0 || count > vxPidlMaxItems) __builtin_trap();
  if (std::memcmp(list, data, size_t(checked)) != 0) __builtin_trap();

  PItemIDList parent = vxPidlParent(list);
  PItemIDList first = vxPidlFirstItem(list);
  PItemIDList both = vxPidlConcat(parent, list);
  if (!vxPidlIsPrefixOf(parent, list) || (count > 0 && !vxPidlIsPrefixOf(first, list))) __builtin_trap();
  if (vxPidlSize(both) != vxPidlSize(parent) + vxPidlSize(list)) __builtin_trap();
  if (count > 0 && vxPidlItemCount(parent) != count - 1) __builtin_trap();
  if (!vxPidlsEqual(vxPidlLastItem(list), vxPidlLastItem(both))) __builtin_trap();
  vxPidlFree(both);
  vxPidlFree(first);
  vxPidlFree(parent);
  vxPidlFree(list);
  return 0;
}
