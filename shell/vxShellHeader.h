// The column header of the shell list view, drawn by the look-and-feel
// painter item by item so that it matches the control's skin. The header
// window stays the list's native one: the list hooks it, and for each
// display position answers the query VXSM_HEADERITEMINFO with what that
// item shows (THeaderItemInfo); vxPaintHeaderItem draws one item from it.
// One position more than there are columns stands for the empty area right
// of the last item.
#pragma once

#include <cstdint>

#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeelPaintersStates.h"
#include "foundation/vxLookAndFeels.h"
#include "shell/vxShellCommon.h"

// Sent to the header window: wParam a display position (0 the leftmost),
// lParam the THeaderItemInfo to fill. The header's hook hands it to the
// list that owns the header.
constexpr UINT VXSM_HEADERITEMINFO = 0x809B;

// What one header position shows.
struct THeaderItemInfo {
  int32_t ImageIndex = -1;  // into the list's small images
  TRect Rect;               // header client coordinates
  uint8_t Alignment = taLeftJustify;
  uint8_t SortMark = 0;  // 0 none, 1 ascending, any other descending
  uint8_t State = vxbsNormal;
  String Caption;
};

// The common controls' version as major << 16 | minor; 0 when unknown.
DWORD GetComCtlVersion();
// The header messages that know the display order came with 4.70.
inline bool vxHeaderKnowsOrder() { return GetComCtlVersion() >= 0x00040046; }

// The header captions' colour: the system's button text, except where it
// cannot be read at all (under 2:1) on the ground the look-and-feel's
// painter gives a header item of that height, a dark skin's; there the
// nearest colour that reads 2:1 on it. The ground is read in the rows a
// caption in the canvas's font takes.
TColor vxHeaderCaptionColor(TvxCanvas* canvas, TvxLookAndFeel* lookAndFeel, int height);

// Paints the item at a display position of header, or with position equal
// to the item count the area right of the last item (drawn 10 pixels past
// the header's edge, so that no border of its own shows there). A header
// without items is only filled with the canvas brush.
void vxPaintHeaderItem(HWND header, int position, TvxCanvas* canvas, TvxLookAndFeel* lookAndFeel, HIMAGELIST images);
