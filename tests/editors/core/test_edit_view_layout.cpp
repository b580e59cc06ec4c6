// The portable rules of an editor's layout: button placement and
// stretching, button states under the mouse, theme states, the button and
// popup border styles in force, text offsets.
#include <gtest/gtest.h>

#include "editors/vxEditViewLayout.h"

namespace {

// Builds one slot per (width, left-aligned) pair in index order; every other field keeps the
// struct's default, and the stretching cases rely on that default leaving a slot stretchable and
// its width not fixed.
std::vector<TvxEditButtonSlot> Slots(std::initializer_list<std::pair<int, bool>> widthsAndLeft) {
  std::vector<TvxEditButtonSlot> slots;
  for (auto [width, left] : widthsAndLeft) {
    TvxEditButtonSlot slot;
    slot.Width = width;
    slot.LeftAligned = left;
    slots.push_back(slot);
  }
  return slots;
}

// The buttons placed one at a time from the highest view-info index down,
// as the layout's pass places them.
TvxEditButtonSides PlaceAll(std::vector<TvxEditButtonSlot>& buttons, TRect& free) {
  TvxEditButtonSides sides;
  // Each call takes the slot's width from the left or right edge of free, shrinking it, and
  // records index i in sides; going from the last index to the first matters, since the first slot
  // placed on a side ends up outermost.
  for (int i = int(buttons.size()) - 1; i >= 0; --i) vxPlaceEditButton(buttons[size_t(i)], i, free, sides);
  return sides;
}

TEST(EditViewLayout, ButtonsFillFromBothSidesAndAreCutWhereTheyDoNotFit) {
  auto buttons = Slots({{10, true}, {20, false}, {15, false}, {12, true}});
  TRect free{2, 2, 100, 20};
  // Free is 98 wide: slot 3 takes 2..14 on the left, slot 2 takes 85..100 on the right, slot 1
  // takes 65..85 and slot 0 takes 14..24, leaving 24..65 free.
  const TvxEditButtonSides sides = PlaceAll(buttons, free);
  // From the highest index down: 3 left, 2 right, 1 right, 0 left.
  EXPECT_EQ(buttons[3].Bounds, (TRect{2, 2, 14, 20}));
  EXPECT_EQ(buttons[2].Bounds, (TRect{85, 2, 100, 20}));
  EXPECT_EQ(buttons[1].Bounds, (TRect{65, 2, 85, 20}));
  EXPECT_EQ(buttons[0].Bounds, (TRect{14, 2, 24, 20}));
  EXPECT_EQ(free, (TRect{24, 2, 65, 20}));
  // Here the four values of sides read 3, 0, 1, 2, the same order in which the buttons stand from
  // left to right.
  EXPECT_EQ(sides, (TvxEditButtonSides{3, 0, 1, 2}));

  // Too narrow: the first button placed keeps its width but shows only
  // what fits; the rest get nothing.
  auto narrow = Slots({{17, false}, {20, false}});
  TRect tight{0, 0, 12, 18};
  PlaceAll(narrow, tight);
  // Slot 1 is 20 wide but only 12 pixels are free, so its bounds run from 12 - 20 = -8 to 12 and
  // its visible bounds are clipped to the free rectangle; free is then used up and slot 0 gets
  // empty rectangles.
  EXPECT_EQ(narrow[1].Bounds, (TRect{-8, 0, 12, 18}));
  EXPECT_EQ(narrow[1].VisibleBounds, (TRect{0, 0, 12, 18}));
  EXPECT_TRUE(tight.IsEmpty());
  EXPECT_EQ(narrow[0].Bounds, TRect{});
  EXPECT_EQ(narrow[0].VisibleBounds, TRect{});
}

TEST(EditViewLayout, StretchingSharesTheFreeWidthByWidth) {
  // Widths 17 and 20 with 10 free pixels: the higher index gets
  // floor(20 * 10 / 37) = 5, the lower the remaining 5.
  auto buttons = Slots({{17, false}, {20, false}});
  TRect free{0, 0, 47, 18};
  PlaceAll(buttons, free);
  // The stretched slots keep their sides: slot 1, now 25 wide, stays flush with the right edge at
  // 47, and slot 0, now 22 wide, starts at 0.
  vxStretchEditButtons(buttons, 47, free.Width());
  EXPECT_EQ(buttons[1].Bounds, (TRect{22, 0, 47, 18}));
  EXPECT_EQ(buttons[0].Bounds, (TRect{0, 0, 22, 18}));

  // Only the stretchable buttons take part; left-aligned ones push right.
  auto mixed = Slots({{10, true}, {10, true}, {10, false}});
  mixed[0].Stretchable = false;
  TRect area{0, 0, 50, 10};
  // Placed from the last index: slot 2 at 40..50 on the right, slot 1 at 0..10 and slot 0 at
  // 10..20 on the left, leaving 20..40 free.
  PlaceAll(mixed, area);
  vxStretchEditButtons(mixed, 50, area.Width());  // 20 free for buttons 1 and 2
  // Slots 1 and 2, both 10 wide, each get half of the 20 free pixels and become 20 wide; slot 0
  // keeps its width of 10 and moves right to sit behind slot 1.
  EXPECT_EQ(mixed[1].Bounds, (TRect{0, 0, 20, 10}));
  EXPECT_EQ(mixed[0].Bounds, (TRect{20, 0, 30, 10}));
  EXPECT_EQ(mixed[2].Bounds, (TRect{30, 0, 50, 10}));

  // No participant: every button takes part over the area's total.
  auto fixed = Slots({{10, false}, {10, false}});
  for (auto& b : fixed) b.WidthFixed = true;
  TRect box{0, 0, 30, 10};
  PlaceAll(fixed, box);
  // Both slots are width-fixed, so both share the 10 free pixels at 5 each, growing from 10 to 15
  // and closing the gap at 0..10.
  vxStretchEditButtons(fixed, 30, 10);
  EXPECT_EQ(fixed[1].Bounds, (TRect{15, 0, 30, 10}));
  EXPECT_EQ(fixed[0].Bounds, (TRect{0, 0, 15, 10}));
}

TEST(EditViewLayout, ButtonWidthsByContent) {
  const struct {
    TvxEditButtonWidthInput in;
    int width;
  } cases[] = {
      {{.Width = 30}, 30},
      {{.Width = 2, .Margins = 4}, 4},
      {{.Kind = 0, .ScrollArrowHeight = 17}, 17},  // an ellipsis: the scroll arrow's height
      {{.Kind = 1, .ScrollArrowHeight = 17}, 17},
      {{.Kind = 2, .GlyphWidth = 16, .Margins = 4, .ScrollArrowHeight = 17}, 20},
      {{.Kind = 2, .GlyphWidth = 0, .ScrollArrowHeight = 17}, 17},
      {{.Kind = 3, .TextWidth = 30, .Margins = 4, .ScrollArrowHeight = 17}, 37},
      {{.Kind = 3, .TextWidth = 5, .Margins = 4, .ScrollArrowHeight = 17}, 17},
  };
  // From the cases: an explicit width is used but never below the margins (2 against 4 gives 4); a
  // glyph gives glyph plus margins, or the scroll arrow's height when the glyph width is 0; text
  // gives 30 + 4 + 3 = 37, but a short text is raised to the arrow's height, so 5 + 4 + 3 = 12
  // becomes 17.
  for (const auto& c : cases) EXPECT_EQ(vxEditButtonWidth(c.in), c.width) << c.in.Kind << " " << c.in.Width;
}

TEST(EditViewLayout, EllipsisDots) {
  // 11 wide: one-pixel dots over 7 pixels; 12 wide: two-pixel dots over 10.
  EXPECT_EQ(vxEllipsisDots({0, 0, 11, 9}, false),
            (std::vector<TRect>{{2, 4, 3, 5}, {5, 4, 6, 5}, {8, 4, 9, 5}}));
  // In 11 pixels the dots are 1 wide at x 2, 5 and 8, covering 2..9; in 12 they are 2 wide at
  // offsets 1, 5 and 9 from the left, covering 10 pixels, and they sit at rows 4..6 of the
  // 10-pixel height.
  EXPECT_EQ(vxEllipsisDots({10, 0, 22, 10}, false),
            (std::vector<TRect>{{11, 4, 13, 6}, {15, 4, 17, 6}, {19, 4, 21, 6}}));
  // Passing true moves each dot one pixel right and one down, here from (11, 4) to (12, 5).
  EXPECT_EQ(vxEllipsisDots({10, 0, 22, 10}, true)[0], (TRect{12, 5, 14, 7}));
  // No room to move: the dots stay.
  EXPECT_EQ(vxEllipsisDots({0, 0, 12, 2}, true)[0], (TRect{1, 0, 3, 2}));
}

TEST(EditViewLayout, ButtonStatesFollowTheMouse) {
  using S = TvxEditButtonState;
  const struct {
    const char* name;
    TvxEditButtonStateInput in;
    S state;
    bool beingPressed;
  } cases[] = {
      {"disabled", {.Enabled = false, .MouseInside = true}, ebstDisabled, false},
      {"outside", {.MouseInside = false}, ebstNormal, false},
      {"hover", {.MouseInside = true}, ebstHot, false},
      {"design mode", {.DesignMode = true, .MouseInside = true}, ebstNormal, false},
      {"left click", {.MouseInside = true, .MouseButtonCode = 1, .MouseButtons = vxebsLeft}, ebstPressed, true},
      {"right click", {.MouseInside = true, .MouseButtonCode = 2, .MouseButtons = vxebsRight}, ebstNormal, false},
      {"click refused", {.MouseInside = true, .MouseButtonCode = 1, .MouseButtons = vxebsLeft, .CanPress = false},
       ebstNormal, true},
      {"held", {.OldState = ebstPressed, .MouseInside = true, .MouseButtons = vxebsLeft}, ebstPressed, true},
      {"dragged out", {.OldState = ebstPressed, .MouseInside = false, .MouseButtons = vxebsLeft}, ebstNormal, false},
      {"dragged back in",
       {.OldState = ebstNormal, .MouseInside = true, .MouseButtons = vxebsLeft, .IsControlsPressedButton = true},
       ebstPressed, true},
      {"another button held",
       {.OldState = ebstNormal, .MouseInside = true, .MouseButtons = vxebsLeft}, ebstNormal, false},
      {"shown pressed", {.ShownPressed = true}, ebstPressed, true},
  };
  for (const auto& c : cases) {
    // The state alone decides Hot and Pressed, while BeingPressed can differ from it, as in the
    // refused click, where the state stays normal but the button still counts as being pressed.
    const TvxEditButtonStateResult r = vxCalcEditButtonState(c.in);
    EXPECT_EQ(r.State, c.state) << c.name;
    EXPECT_EQ(r.BeingPressed, c.beingPressed) << c.name;
    EXPECT_EQ(r.Hot, c.state == ebstHot) << c.name;
    EXPECT_EQ(r.Pressed, c.state == ebstPressed) << c.name;
  }
}

TEST(EditViewLayout, ThemeStates) {
  EXPECT_EQ(vxEditButtonThemeState(ebstDisabled), 4);
  EXPECT_EQ(vxEditButtonThemeState(ebstNormal), 1);
  EXPECT_EQ(vxEditButtonThemeState(ebstPressed), 3);
  EXPECT_EQ(vxEditButtonThemeState(ebstHot), 2);
  // The first flag false gives 4 whatever the others are; after that the second flag true gives 2,
  // and with it false the third and fourth flags pick 5, 6 or 1.
  EXPECT_EQ(vxEditPaintThemeState(false, true, true, true), 4);
  EXPECT_EQ(vxEditPaintThemeState(true, true, true, true), 2);
  EXPECT_EQ(vxEditPaintThemeState(true, false, true, true), 5);
  EXPECT_EQ(vxEditPaintThemeState(true, false, false, true), 6);
  EXPECT_EQ(vxEditPaintThemeState(true, false, false, false), 1);
}

TEST(EditViewLayout, ButtonStylesInForce) {
  // By border style stand-alone, by kind in place or without border and
  // hot tracking; a set style always wins.
  const TvxEditButtonStyle byBorder[] = {btsSimple, btsHotFlat, bts3D, btsFlat, bts3D, btsUltraFlat, btsOffice11};
  // The arrays are indexed by enum value, so these loops hold only while ebsNone and elkFlat are 0
  // and the values run without gaps in the order the arrays list.
  for (int b = ebsNone; b <= ebsOffice11; ++b)
    EXPECT_EQ(vxEffectiveEditButtonStyle(btsDefault, false, TvxEditBorderStyle(b), true, elkFlat), byBorder[b]) << b;
  const TvxEditButtonStyle byKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
  for (int k = elkFlat; k <= elkOffice11; ++k) {
    EXPECT_EQ(vxEffectiveEditButtonStyle(btsDefault, true, ebs3D, true, TvxEditLookKind(k)), byKind[k]) << k;
    EXPECT_EQ(vxEffectiveEditButtonStyle(btsDefault, false, ebsNone, false, TvxEditLookKind(k)), byKind[k]) << k;
    EXPECT_EQ(vxLookKindOfButtonStyle(byKind[k]), TvxEditLookKind(k));
  }
  EXPECT_EQ(vxEffectiveEditButtonStyle(btsHotFlat, true, ebs3D, true, elkOffice11), btsHotFlat);
  EXPECT_EQ(vxLookKindOfButtonStyle(btsDefault), elkStandard);
  EXPECT_EQ(vxLookKindOfButtonStyle(btsSimple), elkFlat);
}

TEST(EditViewLayout, PopupBordersBordersAndTextOffsets) {
  const TvxEditPopupBorderStyle byKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};
  for (int k = elkFlat; k <= elkOffice11; ++k) EXPECT_EQ(vxPopupBorderStyleOfKind(TvxEditLookKind(k)), byKind[k]);
  const TvxEditPopupBorderStyle byBorder[] = {epbsFlat, epbsSingle, epbsSingle, epbsFlat,
                                              epbsSingle, epbsSingle, epbsSingle};
  for (int b = ebsNone; b <= ebsOffice11; ++b)
    EXPECT_EQ(vxPopupBorderStyleOfBorder(TvxEditBorderStyle(b)), byBorder[b]) << b;
  // With the second argument false, UltraFlat and Office11 borders fall back to Single while Thick
  // is kept; with it true, even 3D becomes None.
  EXPECT_EQ(vxEffectiveEditBorderStyle(ebsUltraFlat, false), ebsSingle);
  EXPECT_EQ(vxEffectiveEditBorderStyle(ebsOffice11, false), ebsSingle);
  EXPECT_EQ(vxEffectiveEditBorderStyle(ebsThick, false), ebsThick);
  EXPECT_EQ(vxEffectiveEditBorderStyle(ebs3D, true), ebsNone);
  // The text offsets differ only in the fourth value: 3 with the argument false and 1 with it
  // true.
  EXPECT_EQ(vxEditTextOffsets(false), (TRect{1, 1, 1, 3}));
  EXPECT_EQ(vxEditTextOffsets(true), (TRect{1, 1, 1, 1}));
}

}  // namespace
