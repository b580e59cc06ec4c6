/*
 * Computes editor painting geometry without drawing anything. It sizes an arrow for an area and
 * lists the one-pixel rectangles that make up a solid arrow. It also gives the content inset of
 * each button style and maps between layout flags and canvas text flags in both directions through
 * one shared table.
 */
#include "editors/vxEditLayout.h"

#include <algorithm>
#include <utility>

TSize vxCalcArrowDimensions(TSize area, TvxArrowDirection direction) {
  // Worked example: an area of 20 x 15 gives s = 15 and width (15 - 1) / 2 = 7, which is already
  // odd; an area of 10 x 10 gives 4, bumped to 5.
  const int s = std::min(area.cx, area.cy);
  int width = (s - 1) / 2;
  if (width % 2 == 0) ++width;
  // The height is half the width plus one, so width 7 gives 4 and width 5 gives 3.
  TSize size{width, width / 2 + 1};
  // Left and right arrows lie on their side, so the two extents trade places.
  if (direction == adLeft || direction == adRight) std::swap(size.cx, size.cy);
  return size;
}

std::vector<TRect> vxSolidArrowStrips(int h, const TRect& r, TvxArrowDirection direction, bool doubled,
                                      bool shifted) {
  std::vector<TRect> strips;
  // A zero or negative strip count yields an empty list, so nothing is drawn.
  if (h <= 0) return strips;
  const int heads = doubled ? 2 : 1;
  const bool vertical = direction == adUp || direction == adDown;
  // The widest strip is 2h - 1 pixels and each head adds h strips. For example, h = 4 doubled and
  // pointing up gives a box 7 wide and 8 tall.
  const int width = vertical ? 2 * h - 1 : heads * h;
  const int height = vertical ? heads * h : 2 * h - 1;
  // The box is centred with integer division, which rounds toward the top-left. Placing a 7-wide
  // box in a 20-wide r puts left at r.Left + 6.
  int left = r.Left + (r.Right - r.Left - width) / 2;
  int top = r.Top + (r.Bottom - r.Top - height) / 2;
  if (shifted) {
    ++left;
    ++top;
  }
  for (int head = 0; head < heads; ++head)
    for (int i = 0; i < h; ++i) {
      // The strip's distance from the arrow's tip: the tip strip is one
      // pixel, each further one grows by one on both sides.
      const bool fromTip = direction == adUp || direction == adLeft;
      // Up and left arrows count strips from the tip. Down and right arrows count from the base,
      // so their first strip is the widest.
      const int grow = fromTip ? i : h - 1 - i;
      if (vertical) {
        const int y = top + head * h + i;
        // The strip runs from h - 1 - grow to h + grow, so it is 2 * grow + 1 wide. With h = 4 and
        // grow = 3 it covers offsets 0 to 6, seven pixels centred on offset 3.
        strips.push_back({left + h - 1 - grow, y, left + h + grow, y + 1});
      } else {
        const int x = left + head * h + i;
        strips.push_back({x, top + h - 1 - grow, x + 1, top + h + grow});
      }
    }
  return strips;
}

int vxButtonStyleContentVerticalInset(TvxEditButtonStyle style) {
  switch (style) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
  }
}

namespace {

struct TFlagPair {
  TvxEditLayoutFlags Layout;
  TvxTextFlags Canvas;
};
// Both conversions walk this table, so a pair added here applies in both directions. Flags that
// have no pair are lost on the round trip.
constexpr TFlagPair kFlagPairs[] = {
    {TvxEditLayoutFlags::HCenter, vxtfAlignHCenter},   {TvxEditLayoutFlags::Right, vxtfAlignRight},
    {TvxEditLayoutFlags::VCenter, vxtfAlignVCenter},   {TvxEditLayoutFlags::Bottom, vxtfAlignBottom},
    {TvxEditLayoutFlags::SingleLine, vxtfSingleLine}, {TvxEditLayoutFlags::WordBreak, vxtfWordBreak},
};

}  // namespace

TvxTextFlags vxLayoutFlagsToCanvasTextFlags(TvxEditLayoutFlags flags) {
  TvxTextFlags result = 0;
  // Each layout bit that is set turns on its partner canvas bit. An input of None gives 0.
  for (const TFlagPair& pair : kFlagPairs)
    if ((flags & pair.Layout) != TvxEditLayoutFlags::None) result |= pair.Canvas;
  return result;
}

TvxEditLayoutFlags vxCanvasTextFlagsToLayoutFlags(TvxTextFlags flags) {
  TvxEditLayoutFlags result = TvxEditLayoutFlags::None;
  for (const TFlagPair& pair : kFlagPairs)
    if (flags & pair.Canvas) result = result | pair.Layout;
  return result;
}
