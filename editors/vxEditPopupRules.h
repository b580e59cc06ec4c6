// The portable rules of an editor's popup window: its border and panel
// extents, where the grip and the close button go, its smallest and
// first size, which way it grows from its editor (and so the corner its
// grip takes), the hit test and cursor, and how a drag of the grip sizes
// it. The popup window asks these and applies what they answer.
#pragma once

#include <cstdint>

#include "foundation/vxLookAndFeelPaintersStates.h"
#include "platform/Geometry.h"

// The corner a popup's size grip sits in; the close button takes the
// other end of the panel.
enum TvxPopupGripCorner : uint8_t { pgcTopLeft, pgcTopRight, pgcBottomLeft, pgcBottomRight };
inline bool vxGripCornerIsLeft(TvxPopupGripCorner c) { return c == pgcTopLeft || c == pgcBottomLeft; }
inline bool vxGripCornerIsTop(TvxPopupGripCorner c) { return c == pgcTopLeft || c == pgcTopRight; }

// The drop shadow's width at the right and bottom.
constexpr int vxPopupShadowSize = 3;

// What a popup's frame is made of.
struct TvxPopupFrameInput {
  TvxEditPopupBorderStyle BorderStyle = epbsDefault;
  bool ClientEdge = false;
  bool Shadow = false;
  bool Themed = false;       // native style or a skin painter: one-pixel frame
  bool PanelVisible = false;
  int PanelHeight = 0;       // the panel's computed height when visible
  bool NativeOrSkin = false; // a separator line under the panel (with epbsSingle)
  TvxPopupGripCorner GripCorner = pgcBottomRight;
};

// The border's width: 1 themed, else 0, 1, 4, 2 by style (default,
// single, 3-D, flat). The client edge's: 0 without one; 2 themed, else
// 0, 2, 2, 1.
int vxPopupBorderWidth(TvxEditPopupBorderStyle style, bool themed);
int vxPopupClientEdgeWidth(TvxEditPopupBorderStyle style, bool themed, bool clientEdge);
// The panel height from the largest system metric and the least asked
// for (0: none).
int vxPopupPanelHeight(int metric, int minimum);

// Left, top, right and bottom extents (as a rectangle of widths): border
// with client edge on each side, the shadow at right and bottom, and the
// panel (plus its separator line in single style or themed) at the top
// for a top grip corner, else at the bottom.
TRect vxPopupBorderExtents(const TvxPopupFrameInput& in);

// The frame inside the border (with the client edge only when there is no
// panel) and the shadow.
TRect vxPopupInnerFrame(const TRect& bounds, const TvxPopupFrameInput& in);

// The grip's hit rectangle (panel metric - 2 square, each side raised to
// the themed size box + 2) in the inner frame's grip corner, and the
// painted grip: the hit rectangle less 2 pixels on the two sides that
// touch the corner.
struct TvxPopupGripRects {
  TRect Hit, Grip;
};
TvxPopupGripRects vxPopupGripRects(const TRect& innerFrame, TvxPopupGripCorner corner, TSize size);

// The close button at the panel's other end: side x side (themed part
// size, else panel metric - 4), 2 pixels in from the inner frame when not
// themed, shifted one pixel away from the edge; vertically centred in the
// panel when themed, else 2 pixels from the inner frame's edge.
TRect vxPopupCloseButtonRect(const TRect& innerFrame, TvxPopupGripCorner corner, TSize size, int panelHeight,
                             bool themed);

// The smallest size: the extents; a sizeable popup with a panel grows by
// the close button, the grip's hit width and 10.
TSize vxPopupMinimalSize(const TRect& extents, bool sizeableWithPanel, int closeWidth, int gripHitWidth);

// The size before showing.
struct TvxPopupFitInput {
  bool AutoSize = true;
  TSize Content;            // what the edit's content asks for
  int PopupWidth = 0, PopupHeight = 0;  // explicit; 0 = derive
  int MinWidth = 0, MinHeight = 0;
  int OwnerWidth = 0;       // the edit's popup anchor's width
  bool Sizeable = false;
};
TSize vxPopupFitSize(const TvxPopupFitInput& in, const TRect& extents, TSize minimal);

// Which way a popup placed at p (already moved onto the work area) grows
// from its owner, and so where its grip goes: leftwards when it ends at
// the owner's right edge and was right-aligned (with room on the left), at
// the owner's left, or at the work area's right while still starting left
// of the owner's right; upwards by the same tests on the vertical axis.
// With a shadow, a popup that grows upwards sits 3 pixels lower.
struct TvxEditPopupPlacement {
  TPoint Position;
  TvxPopupGripCorner GripCorner = pgcBottomRight;
  friend bool operator==(const TvxEditPopupPlacement&, const TvxEditPopupPlacement&) = default;
};
TvxEditPopupPlacement vxPlaceEditPopup(TPoint p, TSize size, const TRect& owner, const TRect& workArea,
                                      bool rightAligned, bool bottomAligned, bool shadow);

// The largest client size the screen offers beside the owner: vertical
// popups the work area's width and the taller side (the upper one with
// the shadow), horizontal ones the wider side + 1 and the area's height;
// less the extents.
TSize vxPopupMaxClientSize(const TRect& owner, const TRect& workArea, bool vertical, bool shadow,
                           const TRect& extents);

// The hit test: 0 the close button, 1 the grip, -1 elsewhere; the close
// button's state under the mouse; the grip's cursor (-8 for the top-left
// and bottom-right corners, -6 for the others, 0 elsewhere).
int vxPopupHitTest(const TRect& closeRect, const TRect& gripHit, TPoint p);
TvxButtonState vxPopupCloseButtonState(int hit, bool leftButtonDown);
int vxPopupCursor(int hit, TvxPopupGripCorner corner);

// The size a drag asks for: the grip's dx, dy added at its corner's sides.
TSize vxPopupDragSize(TSize current, TvxPopupGripCorner corner, int dx, int dy);
// The limits a sizeable popup keeps while not being placed: width and
// height at least the minimal size and the asked minimums.
TSize vxPopupLimitSize(TSize asked, TSize minimal, int minWidth, int minHeight);
// The rectangle of a popup of the new size: the side opposite the grip
// stays, the popup keeps overlapping its owner horizontally by at least a
// pixel, and it is cut to the work area under the mouse.
TRect vxPopupDragRect(const TRect& current, TSize size, TvxPopupGripCorner corner, const TRect& owner,
                      const TRect& workArea);
