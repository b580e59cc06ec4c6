// The portable rules of an editor's popup window.
#include "editors/vxEditPopupRules.h"

#include <algorithm>

// Themed frames are always one pixel; otherwise Single is 1, Frame3D 4, Flat 2, and any other
// style has no border.
int vxPopupBorderWidth(TvxEditPopupBorderStyle style, bool themed) {
  if (themed) return 1;
  switch (style) {
    case epbsSingle: return 1;
    case epbsFrame3D: return 4;
    case epbsFlat: return 2;
    default: return 0;
  }
}

// The client edge inside the border is 0 unless clientEdge is set; then it is 2 when themed or for
// Single and Frame3D, 1 for Flat, and 0 for other styles.
int vxPopupClientEdgeWidth(TvxEditPopupBorderStyle style, bool themed, bool clientEdge) {
  if (!clientEdge) return 0;
  if (themed) return 2;
  switch (style) {
    case epbsSingle:
    case epbsFrame3D: return 2;
    case epbsFlat: return 1;
    default: return 0;
  }
}

// A positive minimum can only raise the panel above the metric: metric 17 with minimum 20 gives
// 20, while a minimum of 0 gives 17.
int vxPopupPanelHeight(int metric, int minimum) { return minimum > 0 ? std::max(metric, minimum) : metric; }

// Border plus client edge goes on all four sides, the shadow adds only to right and bottom, and
// the panel adds to top or bottom, on the grip corner's side. For example, unthemed Frame3D with a
// client edge gives 4 + 2 = 6 per side.
TRect vxPopupBorderExtents(const TvxPopupFrameInput& in) {
  const int w = vxPopupBorderWidth(in.BorderStyle, in.Themed) +
                vxPopupClientEdgeWidth(in.BorderStyle, in.Themed, in.ClientEdge);
  TRect e{w, w, w, w};
  if (in.Shadow) {
    e.Right += vxPopupShadowSize;
    e.Bottom += vxPopupShadowSize;
  }
  if (in.PanelVisible) {
    // Native, skinned or Single popups give the panel one extra pixel.
    const int panel = in.PanelHeight + ((in.NativeOrSkin || in.BorderStyle == epbsSingle) ? 1 : 0);
    (vxGripCornerIsTop(in.GripCorner) ? e.Top : e.Bottom) += panel;
  }
  return e;
}

// The rectangle inside the border, less the shadow strip, from which the grip and close button are
// placed; the client edge is taken off only when no panel shows.
TRect vxPopupInnerFrame(const TRect& bounds, const TvxPopupFrameInput& in) {
  int w = vxPopupBorderWidth(in.BorderStyle, in.Themed);
  if (!in.PanelVisible) w += vxPopupClientEdgeWidth(in.BorderStyle, in.Themed, in.ClientEdge);
  TRect r{bounds.Left + w, bounds.Top + w, bounds.Right - w, bounds.Bottom - w};
  if (in.Shadow) {
    r.Right -= vxPopupShadowSize;
    r.Bottom -= vxPopupShadowSize;
  }
  return r;
}

// The hit area is a size-sized square in the grip's corner of inner, and the drawn grip is the
// same square pulled 2 pixels in from the corner's two edges. For example, bottom-right with
// inner.Right 200 and width 16 gives a hit area of 184..200 and a grip of 184..198.
TvxPopupGripRects vxPopupGripRects(const TRect& inner, TvxPopupGripCorner corner, TSize size) {
  TvxPopupGripRects g;
  const bool left = vxGripCornerIsLeft(corner), top = vxGripCornerIsTop(corner);
  g.Hit.Left = left ? inner.Left : inner.Right - size.cx;
  g.Hit.Top = top ? inner.Top : inner.Bottom - size.cy;
  g.Hit.Right = g.Hit.Left + size.cx;
  g.Hit.Bottom = g.Hit.Top + size.cy;
  g.Grip = g.Hit;
  (left ? g.Grip.Left : g.Grip.Right) += left ? 2 : -2;
  (top ? g.Grip.Top : g.Grip.Bottom) += top ? 2 : -2;
  return g;
}

// The close button goes on the horizontal side opposite the grip, 1 pixel in, plus 2 more when
// unthemed. Themed, it is centred in the panel: a panel of 20 and a button of 14 give an offset of
// 3.
TRect vxPopupCloseButtonRect(const TRect& inner, TvxPopupGripCorner corner, TSize size, int panelHeight,
                             bool themed) {
  const int inset = themed ? 0 : 2;
  TRect r;
  if (vxGripCornerIsLeft(corner)) {
    r.Right = inner.Right - inset - 1;
    r.Left = r.Right - size.cx;
  } else {
    r.Left = inner.Left + inset + 1;
    r.Right = r.Left + size.cx;
  }
  const bool top = vxGripCornerIsTop(corner);
  if (themed) {
    const int offset = (panelHeight - size.cy) / 2;
    r.Top = top ? inner.Top + offset : inner.Bottom - panelHeight + offset;
  } else {
    r.Top = top ? inner.Top + 2 : inner.Bottom - 2 - size.cy;
  }
  r.Bottom = r.Top + size.cy;
  return r;
}

// A sizeable popup with a panel needs width for the close button, the grip's hit area and 10
// pixels more.
TSize vxPopupMinimalSize(const TRect& extents, bool sizeableWithPanel, int closeWidth, int gripHitWidth) {
  TSize s{extents.Left + extents.Right, extents.Top + extents.Bottom};
  if (sizeableWithPanel) s.cx += closeWidth + gripHitWidth + 10;
  return s;
}

// Width comes from the content plus the frame when auto-sized, else from the explicit width or
// else the owner's width. Height without auto-size is the explicit height if positive, else the
// larger of the minimal height and MinHeight. Min limits apply only when sizeable, and minimal
// always applies.
TSize vxPopupFitSize(const TvxPopupFitInput& in, const TRect& e, TSize minimal) {
  TSize s;
  if (in.AutoSize) {
    s.cx = e.Left + e.Right + in.Content.cx;
  } else {
    s.cx = in.PopupWidth != 0 ? in.PopupWidth : in.OwnerWidth;
  }
  if (in.Sizeable && in.MinWidth > 0) s.cx = std::max(s.cx, in.MinWidth);
  if (in.AutoSize) {
    s.cy = e.Top + e.Bottom + in.Content.cy;
  } else {
    s.cy = in.PopupHeight > 0 ? in.PopupHeight : std::max(minimal.cy, in.MinHeight);
  }
  if (in.Sizeable && in.MinHeight > 0) s.cy = std::max(s.cy, in.MinHeight);
  s.cx = std::max(s.cx, minimal.cx);
  s.cy = std::max(s.cy, minimal.cy);
  return s;
}

TvxEditPopupPlacement vxPlaceEditPopup(TPoint p, TSize size, const TRect& o, const TRect& w, bool rightAligned,
                                      bool bottomAligned, bool shadow) {
  const int right = p.X + size.cx, bottom = p.Y + size.cy;
  // h means the popup was pushed left: ending at the owner's left, right-aligned to it, or stopped
  // by the work area's right edge. v checks the same for above, which moves the grip to that side.
  const bool h = (rightAligned && right == o.Right && p.X > w.Left) || right == o.Left ||
                 (right == w.Right && p.X < o.Right);
  const bool v = (bottomAligned && bottom == o.Bottom && p.Y > w.Top) || bottom == o.Top ||
                 (bottom == w.Bottom && p.Y < o.Bottom);
  TvxEditPopupPlacement r;
  r.Position = p;
  r.GripCorner = h ? (v ? pgcTopLeft : pgcBottomLeft) : (v ? pgcTopRight : pgcBottomRight);
  // A popup above its owner moves down by the shadow size.
  if (shadow && v) r.Position.Y += vxPopupShadowSize;
  return r;
}

// Opening vertically uses the whole work-area width and the larger space below or above r, with
// the shadow counted above. Opening sideways uses the larger space right or left plus 1. The frame
// extents are then subtracted.
TSize vxPopupMaxClientSize(const TRect& r, const TRect& w, bool vertical, bool shadow, const TRect& e) {
  const int s = shadow ? vxPopupShadowSize : 0;
  TSize size;
  if (vertical) {
    size.cx = w.Width();
    size.cy = std::max(w.Bottom - r.Bottom, r.Top - w.Top + s);
  } else {
    size.cx = std::max(w.Right - r.Right, r.Left - w.Left + s) + 1;
    size.cy = w.Height();
  }
  size.cx -= e.Left + e.Right;
  size.cy -= e.Top + e.Bottom;
  return size;
}

// The close button wins where it overlaps the grip.
int vxPopupHitTest(const TRect& closeRect, const TRect& gripHit, TPoint p) {
  if (closeRect.Contains(p)) return 0;
  if (gripHit.Contains(p)) return 1;
  return -1;
}

TvxButtonState vxPopupCloseButtonState(int hit, bool leftButtonDown) {
  if (hit != 0) return vxbsNormal;
  return leftButtonDown ? vxbsPressed : vxbsHot;
}

// One diagonal cursor value serves the top-left and bottom-right corners, another the other two,
// and 0 means off the grip.
int vxPopupCursor(int hit, TvxPopupGripCorner corner) {
  if (hit != 1) return 0;
  return (corner == pgcTopLeft || corner == pgcBottomRight) ? -8 : -6;
}

TSize vxPopupDragSize(TSize current, TvxPopupGripCorner corner, int dx, int dy) {
  // A left or top grip grows the window as the mouse moves left or up: dx of -10 adds 10 to the
  // width.
  return {current.cx + (vxGripCornerIsLeft(corner) ? -dx : dx), current.cy + (vxGripCornerIsTop(corner) ? -dy : dy)};
}

TSize vxPopupLimitSize(TSize asked, TSize minimal, int minWidth, int minHeight) {
  return {std::max(asked.cx, std::max(minimal.cx, minWidth)), std::max(asked.cy, std::max(minimal.cy, minHeight))};
}

// The edges opposite the grip stay put. The new left and right edges keep at least a pixel of the
// owner's horizontal span, then everything is clipped to the work area.
TRect vxPopupDragRect(const TRect& cur, TSize size, TvxPopupGripCorner corner, const TRect& owner,
                      const TRect& workArea) {
  TRect r = cur;
  if (vxGripCornerIsLeft(corner)) r.Left = r.Right - size.cx; else r.Right = r.Left + size.cx;
  if (vxGripCornerIsTop(corner)) r.Top = r.Bottom - size.cy; else r.Bottom = r.Top + size.cy;
  r.Left = std::min(r.Left, owner.Right - 1);
  r.Right = std::max(r.Right, owner.Left + 1);
  r.Left = std::max(r.Left, workArea.Left);
  r.Top = std::max(r.Top, workArea.Top);
  r.Right = std::min(r.Right, workArea.Right);
  r.Bottom = std::min(r.Bottom, workArea.Bottom);
  return r;
}
