// The portable rules of a combo box's list: how wide a limit the list is
// measured against, its size before opening (rows, widest item, scroll
// bars), the popup's size around it, and the whole rows a drag of the
// popup's grip snaps to.
#pragma once

#include <span>

#include "platform/Geometry.h"

// The width the list may take: the maximal client width when the list is
// sizeable or auto-sized, else the asked width (the anchor's when below 1)
// less the popup's side extents, within the maximal client width.
int vxComboListWidthLimit(bool sizeable, bool autoWidth, int dropDownWidth, int anchorWidth, const TRect& extents,
                          int maxClientWidth);

// The list's size before opening. Heights are the items' heights (all of
// them); the first min(rows, count) make the height; the widest item + 4
// the width. Hidden rows, or a height above a positive maxHeight, add the
// vertical scroll bar's width; a width above a positive widthLimit adds
// the horizontal scroll bar's height.
struct TvxComboListMetrics {
  std::span<const int> Heights;
  int WidestItem = 0;
  int Rows = 8;
  int VScrollWidth = 0, HScrollHeight = 0;
};
TSize vxComboListPreferredSize(const TvxComboListMetrics& list, int maxHeight, int widthLimit);

// The popup's size around the list of the given content size.
struct TvxComboPopupFit {
  TSize Content;
  TRect Extents;
  int AnchorWidth = 0;
  bool AutoSize = true, Sizeable = false, UserResized = false;
  int PopupWidth = 0, PopupHeight = 0;
  int MinWidth = 0, MinHeight = 0;
  TSize Minimal;
};
TSize vxComboPopupSize(const TvxComboPopupFit& in);

// The client size a drag of the grip may give the list: whole rows when
// growing, the partly shown row kept when shrinking, never above the
// maximal height (maxHeight and maxWidth 0: unlimited) nor below one row,
// and wide enough for the scroll bars it shows. The current size asked
// again is left as it is.
struct TvxComboListResize {
  TSize Requested, Current;
  int MaxHeight = 0, MaxWidth = 0;
  int ScrollWidth = 0;  // the list's horizontal extent
};
TSize vxSnapComboListSize(const TvxComboListMetrics& list, const TvxComboListResize& in);
