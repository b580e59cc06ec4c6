// The portable rules of the group box, the button group and the radio
// group: where a caption goes for each of its thirteen alignments and how
// far it pushes the client area in, how items fill columns and how the
// buttons are placed, where an arrow key moves the choice, the caption
// margins of a radio button, and the mapping between a radio group's edit
// value and the index of its checked item.
// The controls that use them are in vxGroupBox.h and vxRadioGroup.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/vxGraphicsText.h"
#include "platform/Geometry.h"
#include "platform/Variant.h"

// --- Captions -------------------------------------------------------------------------------

enum TvxCaptionAlignment : uint8_t {
  alTopLeft,
  alTopCenter,
  alTopRight,
  alBottomLeft,
  alBottomCenter,
  alBottomRight,
  alLeftTop,
  alLeftCenter,
  alLeftBottom,
  alRightTop,
  alRightCenter,
  alRightBottom,
  alCenterCenter
};

// The caption side as the painters take it: top 0, bottom 1, left 2,
// right 3, none 4 (the painters' vxgcp codes).
int CaptionSideOfAlignment(TvxCaptionAlignment alignment);
// Left and right captions are drawn turned, except on a panel.
bool vxIsCaptionVertical(TvxCaptionAlignment alignment, bool panelStyle);
// DrawText alignment of a caption written inside a panel, with the single
// line or the word break the panel asks for.
uint32_t vxPanelCaptionDrawTextFlags(TvxCaptionAlignment alignment, bool wordWrap);

// The caption rectangle of a group box without a skin, for a caption text
// of size text in a control of width by height; shadow is the depth of the
// drop shadow (3, or 0 without one). An empty text has an empty rectangle.
TRect vxGroupCaptionRect(TvxCaptionAlignment alignment, TSize text, int width, int height, int shadow);

// Pushes the client area in for the caption (not in place, not centred,
// not a panel): the border extent on the caption side becomes half the
// height of a caption line (one more on the top or bottom), and the client
// offset there a caption line plus the top offset, plus 3 without a skin.
// Both rectangles are margins (left, top, right, bottom).
void vxApplyCaptionOffsets(TvxCaptionAlignment alignment, int lineHeight, bool skinned, TRect& borderExtent,
                           TRect& clientOffsets);

// --- Columns and buttons ---------------------------------------------------------------------

// The button group's columns for n items: never an empty column (5 items
// asked into 4 columns give 3).
int vxButtonGroupColumnCount(int itemCount, int columns);
// The radio group's: as many as asked, at most one per item, at least 1.
int vxRadioGroupColumnCount(int itemCount, int columns);
// Rows of the columns; 0 without items.
int vxButtonGroupRowCount(int itemCount, int columnCount);

// What the buttons are placed from: the group's bounds, its client offsets
// (margins), the button indent and the width the columns give up.
struct TvxButtonGroupPlacement {
  TRect Bounds;
  TRect ClientOffsets;
  int Indent = 0;
  int WidthReduction = 0;
};
// Item i in column i / rows and row i % rows; columns of equal width side
// by side, rows of equal height centred in the height that is left.
std::vector<TRect> vxPlaceGroupButtons(const TvxButtonGroupPlacement& placement, int itemCount, int columnCount);

enum TvxGroupArrowKey : uint8_t { gakLeft, gakUp, gakRight, gakDown };
// The item an arrow key moves to from item index, or -1 when it cannot
// move (the first column's left, a column's top and bottom, nothing right).
int vxButtonGroupArrowTarget(int index, int itemCount, int rowCount, TvxGroupArrowKey key);

// --- Radio buttons ---------------------------------------------------------------------------

// Caption margins (left, top, right, bottom) of a radio button beside its
// circle: the circle on the left for rightJustify. The alternate layout
// drops the top and bottom of a themed button's that is not embedded.
TRect vxRadioCaptionMargins(bool embedded, bool themed, bool rightJustify, bool wordWrap, bool alternateLayout);
// The text flags of a group button's caption: left, vertically centred,
// with the prefix shown, single line or broken at words.
TvxTextFlags vxGroupButtonTextFlags(bool wordWrap);

// --- Radio values ----------------------------------------------------------------------------

// What the value mapping reads of an item.
struct TvxRadioItemKey {
  String Caption;
  Variant Value;  // Null: the caption stands for it
};
// The first item that matches value: an item without a value by its
// caption against the value as text, case-sensitively; an item with one by
// the editors' variant equality. -1 when none does.
int vxRadioItemIndexOf(std::span<const TvxRadioItemKey> items, const Variant& value);
// The value of item index: its Value, or its caption as a string when it
// has none; defaultValue for -1 (or an index outside the items).
Variant vxRadioValueOf(std::span<const TvxRadioItemKey> items, int index, const Variant& defaultValue);
// The filter operators a radio group's value takes (bit n for operator
// code n): equal and not equal (codes 1 and 2) and codes 9 and 10; the
// extended set adds codes 13 and 14.
uint32_t vxRadioGroupFilterOperators(bool extended);
