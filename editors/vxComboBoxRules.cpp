// The portable rules of a combo box's list.
#include "editors/vxComboBoxRules.h"

#include <algorithm>

int vxComboListWidthLimit(bool sizeable, bool autoWidth, int dropDownWidth, int anchorWidth, const TRect& e,
                          int maxClientWidth) {
  // Sizeable or auto-width lists are bounded only by the maximal client width; the asked width
  // plays no part.
  if (sizeable || autoWidth) return maxClientWidth;
  // A drop-down width below 1 falls back to the anchor's. For example, width 0, anchor 120 and
  // side extents of 2 and 2 give min(116, maxClientWidth).
  const int asked = dropDownWidth < 1 ? anchorWidth : dropDownWidth;
  return std::min(asked - e.Left - e.Right, maxClientWidth);
}

static int HeightOfRows(std::span<const int> heights, int rows) {
  int h = 0;
  for (int i = 0; i < rows && i < int(heights.size()); ++i) h += heights[i];
  return h;
}

TSize vxComboListPreferredSize(const TvxComboListMetrics& list, int maxHeight, int widthLimit) {
  const int count = int(list.Heights.size());
  TSize s{list.WidestItem + 4, HeightOfRows(list.Heights, std::min(list.Rows, count))};
  // The vertical bar is judged on the height before any horizontal bar is added; for example, Rows
  // 8 with 20 items adds VScrollWidth.
  if (list.Rows < count || (maxHeight > 0 && maxHeight < s.cy)) s.cx += list.VScrollWidth;
  // The width tested already includes the vertical bar, so that bar alone can push the width over
  // the limit and bring in the horizontal bar.
  if (widthLimit > 0 && widthLimit < s.cx) s.cy += list.HScrollHeight;
  return s;
}

TSize vxComboPopupSize(const TvxComboPopupFit& in) {
  const TRect& e = in.Extents;
  const bool keptSize = in.Sizeable && in.UserResized;
  TSize s;
  // A user-resized sizeable popup, or a fixed popup with a positive PopupWidth, keeps its stored
  // width.
  if (keptSize || (!in.AutoSize && in.PopupWidth > 0))
    s.cx = in.PopupWidth;
  else if (in.AutoSize)
    s.cx = std::max(in.Content.cx + e.Left + e.Right, in.AnchorWidth);
  else
    s.cx = in.AnchorWidth;
  // An auto-sized popup that is not sizeable always fits its content's height.
  if ((keptSize || in.PopupHeight != 0) && (in.Sizeable || !in.AutoSize))
    s.cy = in.PopupHeight;
  else
    s.cy = in.Content.cy + e.Top + e.Bottom;
  if (in.Sizeable) {
    s.cx = std::max(s.cx, in.MinWidth);
    s.cy = std::max(s.cy, in.MinHeight);
  }
  // Minimal is the last floor and applies even when the popup is not sizeable.
  return {std::max(s.cx, in.Minimal.cx), std::max(s.cy, in.Minimal.cy)};
}

TSize vxSnapComboListSize(const TvxComboListMetrics& list, const TvxComboListResize& in) {
  TSize s = in.Requested;
  if (s == in.Current) return s;
  const int count = int(list.Heights.size());
  const bool limited = in.MaxHeight > 0;
  // The height of the first rows, with the horizontal bar when the items
  // do not fit the width left beside a vertical bar.
  bool horizontal = false;
  // Each call also sets horizontal, so after the loop it describes the last row count measured.
  auto height = [&](int rows) {
    const int w = s.cx - (rows < count ? list.VScrollWidth : 0);
    horizontal = in.ScrollWidth > w || (in.MaxWidth > 0 && w > in.MaxWidth);
    return HeightOfRows(list.Heights, rows) + (horizontal ? list.HScrollHeight : 0);
  };
  int rows = count, t = height(count);
  for (int i = 1; i <= count; ++i) {
    const int candidate = height(i);
    if (candidate == s.cy && (!limited || candidate <= in.MaxHeight)) {
      rows = i, t = candidate;
      break;
    }
    const bool over = limited && candidate > in.MaxHeight;
    if (over || s.cy < candidate) {
      if (!over && s.cy < in.Current.cy) {
        rows = i, t = candidate;
      } else {
        rows = std::max(i - 1, 1);
        // Measured again so that horizontal matches the rows that are kept.
        t = height(rows);
      }
      break;
    }
  }
  const int bars = (rows < count ? 1 : 0) + (horizontal ? 1 : 0);
  s.cy = t;
  // The horizontal bar is also counted at VScrollWidth, so two bars need twice that width.
  s.cx = std::max(s.cx, bars * list.VScrollWidth);
  return s;
}
