/*
 * Applies the most-recently-used list rule: vxAddMRUItem moves a found text to the top or inserts
 * a new one there, and vxCutMRUList trims the list from its end.
 */
#include "editors_ext/vxMRUEditRules.h"

int vxMRUMaxItemCount(int value) { return value < 0 ? 0 : value; }

void vxCutMRUList(TStrings& items, int maxItemCount, const TvxMRUDeleteItem& deleting) {
  if (maxItemCount <= 0) return;
  while (items.Count() > maxItemCount) {
    if (deleting) deleting(items.Count() - 1);
    // The handler may have shortened the list itself.
    if (items.Count() > maxItemCount) items.Delete(items.Count() - 1);
  }
}

void vxAddMRUItem(TStrings& items, std::string_view text, int maxItemCount, const TvxMRUNewItem& announce,
                  const TvxMRUDeleteItem& deleting) {
  if (text.empty()) return;
  const int index = items.IndexOf(text);
  if (index == 0) return;
  // A found text only moves to the top, so the count is unchanged: nothing is announced and no cut
  // is needed.
  if (index > 0) {
    items.Move(index, 0);
    return;
  }
  const String entered(text);
  if (announce) announce(entered);
  items.Insert(0, entered);
  vxCutMRUList(items, maxItemCount, deleting);
}
