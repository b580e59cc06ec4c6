/*
 * Free functions with no shared state carry the layout and value rules of the group box, the
 * button group and the radio group. CaptionSideOfAlignment turns the thirteen alignments into a
 * side code, and the vertical test, the caption rectangle and the client offsets all branch on
 * that code. The column and row counts feed both button placement and arrow navigation, which
 * number items column by column, so index i sits in column i / rows. The radio value functions map
 * between an edit value and an item index in both directions.
 */
#include "editors_ext/vxGroupBoxRules.h"

#include <algorithm>

#include "editors/vxVariants.h"

namespace {

// Horizontal captions start 8 pixels from the corner.
constexpr int kCaptionIndent = 8;
// The client area keeps this much more below a caption drawn without a skin.
constexpr int kUnskinnedCaptionGap = 3;

// The order gives the painters' codes that CaptionSideOfAlignment returns: top 0, bottom 1, left
// 2, right 3, none 4.
enum : int { kSideTop, kSideBottom, kSideLeft, kSideRight, kSideNone };

// Every side that is not top, bottom or left falls to Right, kSideNone included, so callers must
// screen out kSideNone first, as vxApplyCaptionOffsets does.
int& MarginOnSide(TRect& margins, int side) {
  switch (side) {
    case kSideTop: return margins.Top;
    case kSideBottom: return margins.Bottom;
    case kSideLeft: return margins.Left;
    default: return margins.Right;
  }
}

}  // namespace

// --- Captions -------------------------------------------------------------------------------

int CaptionSideOfAlignment(TvxCaptionAlignment alignment) {
  switch (alignment) {
    case alTopLeft:
    case alTopCenter:
    case alTopRight: return kSideTop;
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight: return kSideBottom;
    case alLeftTop:
    case alLeftCenter:
    case alLeftBottom: return kSideLeft;
    case alRightTop:
    case alRightCenter:
    case alRightBottom: return kSideRight;
    // A centred caption, like any value outside the enum, leaves the switch and yields kSideNone.
    case alCenterCenter: break;
  }
  return kSideNone;
}

bool vxIsCaptionVertical(TvxCaptionAlignment alignment, bool panelStyle) {
  const int side = CaptionSideOfAlignment(alignment);
  return !panelStyle && (side == kSideLeft || side == kSideRight);
}

// The horizontal and vertical parts come from two separate switches. For example, alRightBottom
// gives Right | Bottom, and alLeftTop keeps the defaults Left | Top.
uint32_t vxPanelCaptionDrawTextFlags(TvxCaptionAlignment alignment, bool wordWrap) {
  uint32_t horz = vxdt::Left, vert = vxdt::Top;
  switch (alignment) {
    case alTopCenter:
    case alBottomCenter:
    case alCenterCenter: horz = vxdt::Center; break;
    case alTopRight:
    case alBottomRight:
    case alRightTop:
    case alRightCenter:
    case alRightBottom: horz = vxdt::Right; break;
    default: break;
  }
  switch (alignment) {
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight:
    case alLeftBottom:
    case alRightBottom: vert = vxdt::Bottom; break;
    case alLeftCenter:
    case alRightCenter:
    case alCenterCenter: vert = vxdt::VCenter; break;
    default: break;
  }
  return horz | vert | (wordWrap ? vxdt::WordBreak : vxdt::SingleLine);
}

TRect vxGroupCaptionRect(TvxCaptionAlignment alignment, TSize text, int width, int height, int shadow) {
  // With no text width or height, the caption is an empty rectangle at the origin.
  if (text.cx <= 0 || text.cy <= 0) return TRect();
  const int w = text.cx, h = text.cy, W = width, H = height, s = shadow;
  // The start is the top-left placement: 8 pixels in from the left, on the top edge. Top and
  // bottom alignments only move it left or right.
  TRect r(kCaptionIndent, 0, kCaptionIndent + w, h);
  auto moveLeft = [&r](int left) { r = TRect(left, r.Top, left + r.Width(), r.Bottom); };
  switch (alignment) {
    case alTopLeft:
    case alBottomLeft: break;
    case alTopCenter:
    // For example, a 60 by 14 text in a 200-wide control with shadow 3 gives left = (200 - 3 - 60)
    // / 2 = 68, so the caption is (68, 0, 128, 14).
    case alBottomCenter: moveLeft((W - s - w) / 2); break;
    case alTopRight:
    case alBottomRight: moveLeft(W - s - kCaptionIndent - w); break;
    case alCenterCenter: {
      const int top = (H - s - h) / 2;
      return TRect((W - s - w) / 2, top, (W - s - w) / 2 + w, top + h);
    }
    // Left captions are turned, so the text height becomes the width and the text width (plus 1)
    // becomes the height.
    case alLeftTop: return TRect(0, kCaptionIndent, h, kCaptionIndent + 1 + w);
    case alLeftCenter: {
      const int bottom = H - s - (H - s - w) / 2;
      return TRect(0, bottom - w - 1, h, bottom);
    }
    case alLeftBottom: {
      // For example, H = 100, s = 3 and w = 40 give bottom = 89 and top = 48.
      const int bottom = H - s - kCaptionIndent;
      return TRect(0, bottom - w - 1, h, bottom);
    }
    // Right captions sit flush against the full width W, and their heights are measured from H
    // with no shadow subtracted.
    case alRightTop: return TRect(W - h, kCaptionIndent, W, kCaptionIndent + w);
    case alRightCenter: return TRect(W - h, (H - w) / 2, W, (H - w) / 2 + w);
    case alRightBottom: return TRect(W - h, H - kCaptionIndent - w, W, H - kCaptionIndent);
  }
  // Bottom captions keep the left position chosen for their top counterparts and only move to the
  // last h rows.
  if (CaptionSideOfAlignment(alignment) == kSideBottom) {
    r.Top = H - h;
    r.Bottom = H;
  }
  return r;
}

void vxApplyCaptionOffsets(TvxCaptionAlignment alignment, int lineHeight, bool skinned, TRect& borderExtent,
                           TRect& clientOffsets) {
  const int side = CaptionSideOfAlignment(alignment);
  if (side == kSideNone) return;
  const bool horizontalSide = side == kSideTop || side == kSideBottom;
  // For example, a 15-pixel line on the top side gives a border extent of 7 + 1 = 8. On the left
  // or right side the extent is only 7.
  MarginOnSide(borderExtent, side) = lineHeight / 2 + (horizontalSide ? 1 : 0);
  // clientOffsets.Top is read whatever the side. For example, a top offset of 2, a 15-pixel line
  // and no skin give 15 + 2 + 3 = 20.
  MarginOnSide(clientOffsets, side) = lineHeight + clientOffsets.Top + (skinned ? 0 : kUnskinnedCaptionGap);
}

// --- Columns and buttons ---------------------------------------------------------------------

int vxButtonGroupColumnCount(int itemCount, int columns) {
  // For example, 5 items asked into 4 columns: asked = 4, rows = 2, columns = (5 + 1) / 2 = 3.
  // Here asked is 0 or less only when there are no items.
  const int asked = std::min(std::max(columns, 1), itemCount);
  if (asked <= 0) return 0;
  const int rows = (itemCount + asked - 1) / asked;
  return (itemCount + rows - 1) / rows;
}

int vxRadioGroupColumnCount(int itemCount, int columns) {
  const int count = std::min(std::max(columns, 1), itemCount);
  // The result is never below 1, even for zero items.
  return count > 0 ? count : 1;
}

int vxButtonGroupRowCount(int itemCount, int columnCount) {
  if (itemCount <= 0 || columnCount <= 0) return 0;
  return (itemCount + columnCount - 1) / columnCount;
}

std::vector<TRect> vxPlaceGroupButtons(const TvxButtonGroupPlacement& p, int itemCount, int columnCount) {
  std::vector<TRect> buttons;
  const int rows = vxButtonGroupRowCount(itemCount, columnCount);
  if (rows == 0) return buttons;
  const TRect& b = p.Bounds;
  const TRect& o = p.ClientOffsets;
  // Integer division leaves any remainder of the width unused at the right, and WidthReduction
  // comes off before the split.
  const int columnWidth = (b.Width() - p.WidthReduction - o.Left - o.Right) / columnCount;
  const int available = b.Height() - o.Top - o.Bottom;
  const int rowHeight = available / rows;
  // The leftover height is split in half above the first row. For example, 101 pixels over 3 rows
  // gives 33-pixel rows starting 1 pixel down.
  const int firstRow = b.Top + o.Top + (available % rows) / 2;
  buttons.reserve(size_t(itemCount));
  for (int i = 0; i < itemCount; ++i) {
    // Items fill each column top to bottom before the next column starts.
    const int column = i / rows, row = i % rows;
    buttons.push_back(
        Bounds(b.Left + o.Left + column * columnWidth + p.Indent, firstRow + row * rowHeight, columnWidth, rowHeight));
  }
  return buttons;
}

int vxButtonGroupArrowTarget(int index, int itemCount, int rowCount, TvxGroupArrowKey key) {
  if (index < 0 || index >= itemCount || rowCount <= 0) return -1;
  const int column = index / rowCount, row = index % rowCount;
  // Only the last column can be short. For example, with 5 items in 2 rows, item 4 is alone in
  // column 2, so Down from it gives -1.
  const int rowsInColumn = std::min(rowCount, itemCount - column * rowCount);
  switch (key) {
    case gakLeft: return column > 0 ? index - rowCount : -1;
    case gakUp: return row > 0 ? index - 1 : -1;
    // Right fails when the same row of the next column has no item. For example, item 3 with 5
    // items and 2 rows would reach 5.
    case gakRight: return index + rowCount < itemCount ? index + rowCount : -1;
    case gakDown: return row < rowsInColumn - 1 ? index + 1 : -1;
  }
  return -1;
}

// --- Radio buttons ---------------------------------------------------------------------------

TRect vxRadioCaptionMargins(bool embedded, bool themed, bool rightJustify, bool wordWrap, bool alternateLayout) {
  if (embedded) return themed ? TRect(3, 0, 0, 0) : TRect(5, 0, 1, 0);
  TRect r;
  if (themed)
    r = rightJustify ? TRect(3, -1, 0, 0) : TRect(0, -1, wordWrap ? 3 : 1, 0);
  else if (rightJustify)
    r = TRect(5, -1, wordWrap ? 2 : 0, 0);
  else
    r = TRect(2, -1, wordWrap ? 6 : 1, 0);
  // Embedded buttons have already returned, so only a themed, free-standing button loses its top
  // and bottom margins.
  if (themed && alternateLayout) r.Top = r.Bottom = 0;
  return r;
}

TvxTextFlags vxGroupButtonTextFlags(bool wordWrap) {
  const TvxTextFlags common = vxtfAlignLeft | vxtfAlignVCenter | vxtfShowPrefix;
  return common | (wordWrap ? TvxTextFlags(vxtfWordBreak | vxtfNoClip) : TvxTextFlags(vxtfSingleLine));
}

// --- Radio values ----------------------------------------------------------------------------

int vxRadioItemIndexOf(std::span<const TvxRadioItemKey> items, const Variant& value) {
  for (size_t i = 0; i < items.size(); ++i) {
    const TvxRadioItemKey& item = items[i];
    // The first match wins, so when several items match, the lowest index is returned.
    const bool match = VarIsNull(item.Value) ? VarToStr(value) == item.Caption
                                             : vxCompareVariantsEqual(value, item.Value);
    if (match) return int(i);
  }
  return -1;
}

Variant vxRadioValueOf(std::span<const TvxRadioItemKey> items, int index, const Variant& defaultValue) {
  // Both -1 and any index past the end fall back to defaultValue.
  if (index < 0 || size_t(index) >= items.size()) return defaultValue;
  const TvxRadioItemKey& item = items[size_t(index)];
  return VarIsNull(item.Value) ? Variant(item.Caption) : item.Value;
}

uint32_t vxRadioGroupFilterOperators(bool extended) {
  // Each operator code n becomes bit n of the mask.
  const auto code = [](int n) { return uint32_t(1) << n; };
  const uint32_t operators = code(1) | code(2) | code(9) | code(10);
  return extended ? operators | code(13) | code(14) : operators;
}
