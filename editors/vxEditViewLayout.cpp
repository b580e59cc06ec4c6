/*
 * Implements the layout rules declared in the header as free functions over plain structs, each
 * result depending only on its arguments. Placement runs first, one call per button from the
 * highest index down, shrinking a shared free rectangle and noting the ends of each side's run.
 * Stretching then spends leftover width on the placed buttons, moving neighbours so each side
 * stays packed. Width, ellipsis dots, button state, theme states and styles in force are
 * independent lookups, the style and theme ones indexing small tables by enum ordinal.
 */
#include "editors/vxEditViewLayout.h"

#include <algorithm>

void vxPlaceEditButton(TvxEditButtonSlot& b, int index, TRect& free, TvxEditButtonSides& sides) {
  // Once earlier buttons have used up the width, every later one gets empty rectangles.
  if (free.IsEmpty()) {
    b.Bounds = b.VisibleBounds = {};
    return;
  }
  // Bounds keeps the full width even past free's edge; only the visible part is taken from free.
  // E.g. free {0,0,10,20} and a right-aligned Width 30 give Bounds {-20,0,10,20}, VisibleBounds
  // {0,0,10,20}, and free becomes empty.
  const int visible = std::min(b.Width, free.Right - free.Left);
  if (b.LeftAligned) {
    b.Bounds = {free.Left, free.Top, free.Left + b.Width, free.Bottom};
    b.VisibleBounds = {free.Left, free.Top, free.Left + visible, free.Bottom};
    free.Left += visible;
    // Buttons arrive from the highest index down, so the first left-aligned one met is the outer
    // end and each later one becomes the new inner end.
    if (sides.LeftLeftmost < 0) sides.LeftLeftmost = index;
    sides.LeftRightmost = index;
  } else {
    b.Bounds = {free.Right - b.Width, free.Top, free.Right, free.Bottom};
    b.VisibleBounds = {free.Right - visible, free.Top, free.Right, free.Bottom};
    free.Right -= visible;
    // The same order makes the first right-aligned button met the rightmost and each later one the
    // new left end.
    if (sides.RightRightmost < 0) sides.RightRightmost = index;
    sides.RightLeftmost = index;
  }
}

namespace {

void ShiftButton(TvxEditButtonSlot& b, int dx) {
  for (TRect* r : {&b.Bounds, &b.VisibleBounds}) {
    r->Left += dx;
    r->Right += dx;
  }
}

void WidenButton(std::vector<TvxEditButtonSlot>& buttons, size_t index, int delta) {
  TvxEditButtonSlot& widened = buttons[index];
  if (widened.LeftAligned) {
    // Left-aligned buttons starting at or past the widened one's old right edge lie beyond it on
    // its side; they move right by delta so the run stays contiguous.
    const int oldRight = widened.Bounds.Right;
    for (TvxEditButtonSlot& b : buttons)
      if (&b != &widened && b.LeftAligned && b.Bounds.Left >= oldRight) {
        ShiftButton(b, delta);
      }
    widened.Bounds.Right += delta;
    widened.VisibleBounds.Right += delta;
  } else {
    // Mirrors the left case: right-aligned buttons ending at or before the old left edge move left
    // by delta.
    const int oldLeft = widened.Bounds.Left;
    for (TvxEditButtonSlot& b : buttons)
      if (&b != &widened && !b.LeftAligned && b.Bounds.Right <= oldLeft) {
        ShiftButton(b, -delta);
      }
    widened.Bounds.Left -= delta;
    widened.VisibleBounds.Left -= delta;
  }
}

}  // namespace

void vxStretchEditButtons(std::vector<TvxEditButtonSlot>& buttons, int areaWidth, int extra) {
  if (extra <= 0 || buttons.empty()) return;
  std::vector<size_t> participants;
  // Indices are gathered from the highest down, matching placement order, so the lowest-index
  // participant comes last and takes the rounding remainder.
  for (size_t i = buttons.size(); i-- > 0;)
    if (buttons[i].Stretchable && !buttons[i].WidthFixed) participants.push_back(i);
  // Without participants every button takes part and the total is the
  // area less the free width; with them, the participants' own widths, so
  // that the shares add up to extra.
  int total = areaWidth - extra;
  if (participants.empty()) {
    for (size_t i = buttons.size(); i-- > 0;) participants.push_back(i);
  } else {
    total = 0;
    for (size_t i : participants) total += buttons[i].Bounds.Right - buttons[i].Bounds.Left;
  }
  // Guards the division below; a zero-width set of participants leaves every button as placed.
  if (total <= 0) return;
  int remaining = extra;
  for (size_t n = 0; n < participants.size(); ++n) {
    const size_t i = participants[n];
    const int width = buttons[i].Bounds.Width();
    // Widths 20 then 30 with extra 10: total 50, the first gets 20*10/50 = 4, the last the
    // remaining 6. The 64-bit product keeps width*extra from overflowing int.
    const int share = n + 1 == participants.size() ? remaining : int(int64_t(width) * extra / total);
    remaining -= share;
    WidenButton(buttons, i, share);
  }
}

int vxEditButtonWidth(const TvxEditButtonWidthInput& in) {
  constexpr int kGlyph = 2, kText = 3;
  // A positive own width wins, raised to the margins so the content area is never narrower than
  // zero.
  if (in.Width >= 1) return std::max(in.Width, in.Margins);
  if (in.Kind == kGlyph && in.GlyphWidth > 0) return in.GlyphWidth + in.Margins;
  // Margins 4, text 20 and arrow height 17 give max(17, 27) = 27.
  if (in.Kind == kText) return std::max(in.ScrollArrowHeight, in.Margins + in.TextWidth + 3);
  // Ellipsis and drop-down buttons, and a glyph button with no glyph width, fall back to the arrow
  // height.
  return in.ScrollArrowHeight;
}

std::vector<TRect> vxEllipsisDots(const TRect& content, bool shifted) {
  // Width 16: s is 2, total 10 (three dots and two 2-pixel gaps), left offset 3, so dots start at
  // +3, +7 and +11.
  const int s = content.Width() > 11 ? 2 : 1;
  const int total = 3 * s + 4;
  int left = content.Left + (content.Width() - total) / 2;
  int top = content.Top + (content.Height() - s) / 2;
  // The shift needs a spare pixel right of and below the dots, so a cramped button draws unshifted
  // rather than clipped.
  if (shifted && left + total < content.Right && top + s < content.Bottom) {
    ++left;
    ++top;
  }
  std::vector<TRect> dots;
  for (int i = 0; i < 3; ++i) dots.push_back(Bounds(left + i * (s + 2), top, s, s));
  return dots;
}

TvxEditButtonStateResult vxCalcEditButtonState(const TvxEditButtonStateInput& in) {
  TvxEditButtonStateResult r;
  // Disabled overrides everything, even a button the editor shows pressed.
  if (!in.Enabled) {
    r.State = ebstDisabled;
    return r;
  }
  // Unless shown pressed, a button the mouse is outside of, or any button at design time, stays
  // normal.
  if (!in.ShownPressed && (in.DesignMode || !in.MouseInside)) return r;
  const bool leftHeld = in.MouseButtons & vxebsLeft;
  const bool leftAlone = in.MouseButtons == vxebsLeft;
  const bool keep = in.MouseButtonCode == 0 && leftHeld && in.OldState == ebstNormal && in.IsControlsPressedButton;
  const bool leftClick = in.MouseButtonCode == 1 && leftAlone;
  const bool held = in.OldState == ebstPressed && leftHeld;
  // BeingPressed does not consult CanPress, so a press is tracked even when the button will not be
  // shown pressed.
  r.BeingPressed = in.ShownPressed || leftClick || held || keep;
  // Hover with nothing held makes it hot; held buttons matching none of the press cases below,
  // such as a right button or a left click CanPress refuses, leave it normal.
  if (!in.ShownPressed && in.MouseButtons == 0 && !keep) {
    r.State = ebstHot;
    r.Hot = true;
  } else if (in.ShownPressed || (keep && in.CanPress) ||
             (leftAlone && ((leftClick && in.CanPress) || in.IsKeptPressedButton)) || held) {
    r.State = ebstPressed;
    r.Pressed = true;
  }
  return r;
}

int vxEditButtonThemeState(TvxEditButtonState state) {
  static constexpr int kStates[] = {4, 1, 3, 2};
  // Indexed by the state's ordinal, in the enum's order: disabled, normal, pressed, hot.
  return kStates[state];
}

int vxEditPaintThemeState(bool enabled, bool hot, bool focused, bool readOnly) {
  // The checks run in precedence: disabled beats hot, hot beats focused, focused beats read-only.
  if (!enabled) return 4;
  if (hot) return 2;
  if (focused) return 5;
  return readOnly ? 6 : 1;
}

TvxEditButtonStyle vxEffectiveEditButtonStyle(TvxEditButtonStyle style, bool inplace, TvxEditBorderStyle border,
                                              bool hotTrack, TvxEditLookKind kind) {
  // An explicitly set button style is kept whatever the border or placement.
  if (style != btsDefault) return style;
  // Both tables below are indexed by the ordinal of the kind or border style.
  if (inplace || (border == ebsNone && !hotTrack)) {
    static constexpr TvxEditButtonStyle kByKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
    return kByKind[kind];
  }
  static constexpr TvxEditButtonStyle kByBorder[] = {btsSimple, btsHotFlat,   bts3D,      btsFlat,
                                                     bts3D,     btsUltraFlat, btsOffice11};
  return kByBorder[border];
}

TvxEditLookKind vxLookKindOfButtonStyle(TvxEditButtonStyle style) {
  switch (style) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat: return elkFlat;
    case btsUltraFlat: return elkUltraFlat;
    case btsOffice11: return elkOffice11;
    default: return elkStandard;
  }
}

TvxEditPopupBorderStyle vxPopupBorderStyleOfKind(TvxEditLookKind kind) {
  static constexpr TvxEditPopupBorderStyle kByKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};
  return kByKind[kind];
}

TvxEditPopupBorderStyle vxPopupBorderStyleOfBorder(TvxEditBorderStyle border) {
  return border == ebsNone || border == ebsFlat ? epbsFlat : epbsSingle;
}

TvxEditBorderStyle vxEffectiveEditBorderStyle(TvxEditBorderStyle border, bool inplace) {
  if (inplace) return ebsNone;
  return border == ebsUltraFlat || border == ebsOffice11 ? ebsSingle : border;
}

TRect vxEditTextOffsets(bool inplace) { return inplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3}; }
