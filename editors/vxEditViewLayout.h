// The portable rules of an editor's layout: where its buttons go and how
// the free width is shared out, the state of each button under the mouse,
// the theme states of buttons and of the edit part, the button style and
// popup border style in force, and the text offsets. The view data of the
// edit control feeds them and paints from what they answer.
#pragma once

#include <cstdint>
#include <vector>

#include "editors/vxEditLayout.h"
#include "platform/Geometry.h"

// The look-and-feel kinds, in the painters' order.
enum TvxEditLookKind : uint8_t { elkFlat, elkStandard, elkUltraFlat, elkOffice11 };

// --- Buttons -----------------------------------------------------------------------------

// One shown button, in view-info order: its width and alignment in,
// its bounds and the part of them that fits out.
struct TvxEditButtonSlot {
  int Width = 0;
  bool LeftAligned = false;
  bool Stretchable = true;
  bool WidthFixed = false;
  TRect Bounds;
  TRect VisibleBounds;
};

// The view-info indices at the ends of each side's run of buttons, -1
// when the side has none.
struct TvxEditButtonSides {
  int LeftLeftmost = -1, LeftRightmost = -1, RightLeftmost = -1, RightRightmost = -1;
  friend bool operator==(const TvxEditButtonSides&, const TvxEditButtonSides&) = default;
};

// Places the button of view-info index index in free (the buttons are
// placed from the highest index down): a left-aligned one from free's
// left, another from its right, keeping its full width in Bounds and what
// fits in VisibleBounds. free shrinks by what it takes; once it is empty a
// button gets empty rectangles. sides notes the ends of each side's run.
void vxPlaceEditButton(TvxEditButtonSlot& button, int index, TRect& free, TvxEditButtonSides& sides);

// Shares extra pixels among the stretchable buttons that are not of fixed
// width (all buttons when none is), in proportion to their widths: walking
// from the highest index down, each gets floor(width * extra / total) and
// the last one met the rest. A widened left-aligned button pushes the
// left-aligned buttons on its right, a right-aligned one those on its left.
void vxStretchEditButtons(std::vector<TvxEditButtonSlot>& buttons, int areaWidth, int extra);

// What an editor button's width is computed from. Kind: 0 ellipsis,
// 1 down, 2 glyph, 3 text (the editor button kinds).
struct TvxEditButtonWidthInput {
  int Width = 0;        // the button's own; 0: by its content
  int Kind = 1;
  int GlyphWidth = 0;   // 0: no glyph with an area
  int TextWidth = 0;    // of the visible caption
  int Margins = 4;      // left + right content margins
  int ScrollArrowHeight = 0;  // the system's horizontal scroll-bar arrow height
};
// An own width, at least the margins; else a glyph button's glyph plus
// margins, a text button's text plus margins plus 3 (at least the arrow
// height), and the arrow height for any other.
int vxEditButtonWidth(const TvxEditButtonWidthInput& in);

// The three dots of an ellipsis button: 2 pixels square when the content is
// wider than 11, else 1, spaced 2 apart and centred; moved one pixel right
// and down when shifted and the content has room for it.
std::vector<TRect> vxEllipsisDots(const TRect& content, bool shifted);

// --- States -------------------------------------------------------------------------------

enum TvxEditButtonState : uint8_t { ebstDisabled, ebstNormal, ebstPressed, ebstHot };

// The mouse buttons and keys of a shift state the button states read.
enum : uint8_t { vxebsLeft = 1, vxebsRight = 2, vxebsMiddle = 4 };

// What one button's state is computed from.
struct TvxEditButtonStateInput {
  TvxEditButtonState OldState = ebstNormal;
  bool Enabled = true;          // the editor's and the button's
  bool ShownPressed = false;    // the editor shows it pressed (an open drop-down)
  bool DesignMode = false;
  bool MouseInside = false;     // the point lies in the button's visible rectangle
  int MouseButtonCode = 0;      // 0 none, 1 left, 2 right, 3 middle: the button just pressed
  uint8_t MouseButtons = 0;     // vxebs* held
  bool IsControlsPressedButton = false;  // the control's pressed-button index is this one
  bool IsKeptPressedButton = false;      // the previously pressed index, kept
  bool CanPress = true;
};

struct TvxEditButtonStateResult {
  TvxEditButtonState State = ebstNormal;
  bool BeingPressed = false;  // sets the view's button-being-pressed flag
  bool Hot = false;           // becomes the view's hot index
  bool Pressed = false;       // becomes the view's pressed index
};

TvxEditButtonStateResult vxCalcEditButtonState(const TvxEditButtonStateInput& in);

// Theme states: a push button or combo drop-down by button state (4, 1, 3,
// 2), and the edit part: 4 disabled, 2 hot, 5 focused, 6 read-only, else 1.
int vxEditButtonThemeState(TvxEditButtonState state);
int vxEditPaintThemeState(bool enabled, bool hot, bool focused, bool readOnly);

// --- Styles in force ------------------------------------------------------------------------

// The style's button style unless default; else by look-and-feel kind in
// place or without border and hot tracking, else by border style.
TvxEditButtonStyle vxEffectiveEditButtonStyle(TvxEditButtonStyle style, bool inplace, TvxEditBorderStyle border,
                                              bool hotTrack, TvxEditLookKind kind);
// The look-and-feel kind a button style stands for (default and 3-D:
// standard).
TvxEditLookKind vxLookKindOfButtonStyle(TvxEditButtonStyle style);
TvxEditPopupBorderStyle vxPopupBorderStyleOfKind(TvxEditLookKind kind);
TvxEditPopupBorderStyle vxPopupBorderStyleOfBorder(TvxEditBorderStyle border);
// The border drawn: none in place; ultra-flat and Office11 as single.
TvxEditBorderStyle vxEffectiveEditBorderStyle(TvxEditBorderStyle border, bool inplace);

// The text offsets (left, top, right, bottom): stand-alone 1, 1, 1, 3; in
// place 1 on every side.
TRect vxEditTextOffsets(bool inplace);
