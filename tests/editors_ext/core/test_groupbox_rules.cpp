// The portable rules of the group box, the button group and the radio
// group: caption rectangles and offsets, columns, placement, arrow keys,
// radio caption margins, and the radio value mapping.
#include <gtest/gtest.h>

#include "editors_ext/vxGroupBoxRules.h"

namespace {

// --- Captions -------------------------------------------------------------------------------

struct TCaptionCase {
  TvxCaptionAlignment Alignment;
  int Side;
  bool Vertical;
  int Shadow;
  TRect Expected;
};

// A caption 40 x 13 in a control of 185 x 105.
TEST(GroupBoxCaption, RectangleAndSideOfEveryAlignment) {
  // Horizontal captions are 13 high and sit 8 from the side they align to, centred ones at half
  // the free width: TopCenter gives (185 - 40) / 2 = 72, and a shadow of 3 comes off the width
  // first, (185 - 3 - 40) / 2 = 71, as it does for TopRight (185 - 3 - 8 - 40 = 134). Turned
  // captions span 41 pixels on the left and 40 on the right, e.g. LeftTop 8 to 49 and RightTop 8
  // to 48.
  const TCaptionCase cases[] = {
      {alTopLeft, 0, false, 0, {8, 0, 48, 13}},
      {alTopCenter, 0, false, 0, {72, 0, 112, 13}},
      {alTopCenter, 0, false, 3, {71, 0, 111, 13}},
      {alTopRight, 0, false, 0, {137, 0, 177, 13}},
      {alTopRight, 0, false, 3, {134, 0, 174, 13}},
      {alBottomLeft, 1, false, 0, {8, 92, 48, 105}},
      {alBottomCenter, 1, false, 0, {72, 92, 112, 105}},
      {alBottomRight, 1, false, 0, {137, 92, 177, 105}},
      {alLeftTop, 2, true, 0, {0, 8, 13, 49}},
      // B = 105 - (105 - 40) / 2 = 73.
      {alLeftCenter, 2, true, 0, {0, 32, 13, 73}},
      {alLeftBottom, 2, true, 0, {0, 56, 13, 97}},
      // With a shadow the turned caption ends 3 + 8 above the bottom.
      {alLeftBottom, 2, true, 3, {0, 53, 13, 94}},
      {alRightTop, 3, true, 0, {172, 8, 185, 48}},
      {alRightCenter, 3, true, 0, {172, 32, 185, 72}},
      {alRightBottom, 3, true, 0, {172, 57, 185, 97}},
      {alCenterCenter, 4, false, 0, {72, 46, 112, 59}},
      {alCenterCenter, 4, false, 3, {71, 44, 111, 57}},
  };
  for (const TCaptionCase& c : cases) {
    SCOPED_TRACE(int(c.Alignment));
    // Side is 0 for the top alignments, 1 for bottom, 2 for left, 3 for right and 4 for
    // alCenterCenter.
    EXPECT_EQ(CaptionSideOfAlignment(c.Alignment), c.Side);
    EXPECT_EQ(vxIsCaptionVertical(c.Alignment, false), c.Vertical);
    // With the second argument true no alignment counts as vertical, whatever the first.
    EXPECT_FALSE(vxIsCaptionVertical(c.Alignment, true));
    EXPECT_EQ(vxGroupCaptionRect(c.Alignment, TSize{40, 13}, 185, 105, c.Shadow), c.Expected);
  }
}

TEST(GroupBoxCaption, EmptyTextHasNoRectangle) {
  // The loop casts every int from alTopLeft to alCenterCenter, so it takes those enum values to be
  // consecutive; a zero text width gives an empty rectangle for each.
  for (int a = alTopLeft; a <= alCenterCenter; ++a)
    EXPECT_TRUE(vxGroupCaptionRect(TvxCaptionAlignment(a), TSize{0, 13}, 185, 105, 0).IsEmpty());
}

TEST(GroupBoxCaption, PanelTextFlagsFollowTheAlignment) {
  using namespace vxdt;
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alTopLeft, false), Left | Top | SingleLine);
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alTopCenter, false), Center | SingleLine);
  // The second argument true puts WordBreak where the other cases have SingleLine.
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alBottomRight, true), Right | Bottom | WordBreak);
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alLeftCenter, false), Left | VCenter | SingleLine);
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alLeftBottom, false), Left | Bottom | SingleLine);
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alRightTop, false), Right | Top | SingleLine);
  EXPECT_EQ(vxPanelCaptionDrawTextFlags(alCenterCenter, false), Center | VCenter | SingleLine);
}

TEST(GroupBoxCaption, OffsetsMakeRoomOnTheCaptionSideOnly) {
  struct {
    TvxCaptionAlignment Alignment;
    bool Skinned;
    TRect Border, Client;
  } cases[] = {
      // A line of 13: half of it, one more on top or bottom; the line, the
      // top offset 2, and 3 without a skin.
      {alTopLeft, false, {2, 7, 2, 2}, {2, 18, 2, 2}},
      {alBottomCenter, true, {2, 2, 2, 7}, {2, 2, 2, 15}},
      {alLeftTop, false, {6, 2, 2, 2}, {18, 2, 2, 2}},
      {alRightBottom, false, {2, 2, 6, 2}, {2, 2, 18, 2}},
      {alCenterCenter, false, {2, 2, 2, 2}, {2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Alignment));
    // Both rectangles serve as four margins, all 2 to start, and only the caption's side changes:
    // with a line of 13 the border side becomes 13 / 2 = 6, or 7 on top or bottom, and the client
    // side 13 + 2 + 3 = 18, or 13 + 2 = 15 skinned.
    TRect border(2, 2, 2, 2), client(2, 2, 2, 2);
    vxApplyCaptionOffsets(c.Alignment, 13, c.Skinned, border, client);
    EXPECT_EQ(border, c.Border);
    EXPECT_EQ(client, c.Client);
  }
}

// --- Columns, placement and keys ----------------------------------------------------------------

TEST(ButtonGroupColumns, CountsOfTheButtonGroupAndTheRadioGroup) {
  struct {
    int Items, Asked, Button, Radio, RadioRows;
  } cases[] = {
      {3, 3, 3, 3, 1},  {4, 3, 2, 3, 2},  {5, 4, 3, 4, 2}, {0, 3, 0, 1, 0},
      {2, 0, 1, 1, 2},  {2, -4, 1, 1, 2}, {7, 2, 2, 2, 4}, {1, 5, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Items << " items, " << c.Asked << " columns");
    // These reproduce the table: a button group keeps only the columns its rows fill, rows =
    // ceil(items / asked) and columns = ceil(items / rows), so 4 items asked 3 take 2 rows and 2
    // columns. A radio group keeps the asked count cut to the item count and raised to 1 (0 and -4
    // give 1), and its rows are ceil(items / columns), 0 for no items.
    EXPECT_EQ(vxButtonGroupColumnCount(c.Items, c.Asked), c.Button);
    EXPECT_EQ(vxRadioGroupColumnCount(c.Items, c.Asked), c.Radio);
    EXPECT_EQ(vxButtonGroupRowCount(c.Items, c.Radio), c.RadioRows);
  }
}

TEST(ButtonGroupColumns, ItemsFillColumnsTopToBottomAndTheLastMayStayEmpty) {
  // Buttons start at the client left offset plus Indent, 2 + 6 = 8, and fill a column before
  // moving right, so item k lands in column k / rows.
  TvxButtonGroupPlacement p;
  p.Bounds = TRect(0, 0, 185, 105);
  p.ClientOffsets = TRect(2, 18, 2, 2);
  p.Indent = 6;
  p.WidthReduction = 6;
  // 5 items in 4 columns: two rows, items 0-1, 2-3, 4, column 3 empty.
  const std::vector<TRect> r = vxPlaceGroupButtons(p, 5, vxRadioGroupColumnCount(5, 4));
  ASSERT_EQ(r.size(), 5u);
  // Column width (185 - 6 - 4) / 4 = 43; height 85 in rows of 42, the odd
  // pixel split above the first row (0 of it: 85 % 2 / 2).
  EXPECT_EQ(r[0], (TRect{8, 18, 51, 60}));
  EXPECT_EQ(r[1], (TRect{8, 60, 51, 102}));
  EXPECT_EQ(r[2], (TRect{51, 18, 94, 60}));
  EXPECT_EQ(r[4], (TRect{94, 18, 137, 60}));
  EXPECT_TRUE(vxPlaceGroupButtons(p, 0, 1).empty());
  // Three rows of 29 in 89 leave 2 pixels: one above the first row.
  p.ClientOffsets = TRect(2, 14, 2, 2);
  const std::vector<TRect> three = vxPlaceGroupButtons(p, 3, 1);
  // 89 / 3 = 29 leaves 2, one above the rows, so they start at 14 + 1 = 15 and end at 15 + 87 =
  // 102; the single column spans 175 pixels, 8 to 183.
  EXPECT_EQ(three[0], (TRect{8, 15, 183, 44}));
  EXPECT_EQ(three[2], (TRect{8, 73, 183, 102}));
}

TEST(ButtonGroupKeys, ArrowsMoveWithinColumnsAndRows) {
  // 5 items in 2 rows: columns {0,1}, {2,3}, {4}.
  struct {
    int From;
    TvxGroupArrowKey Key;
    int To;
  } cases[] = {
      {0, gakLeft, -1}, {2, gakLeft, 0},  {3, gakLeft, 1},  {0, gakUp, -1},  {1, gakUp, 0},
      {0, gakRight, 2}, {3, gakRight, -1}, {2, gakRight, 4}, {0, gakDown, 1}, {1, gakDown, -1},
      // The last, shorter column: Down on its last button does nothing.
      {4, gakDown, -1}, {4, gakUp, -1},    {4, gakLeft, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " key " << int(c.Key));
    // An index is column * rows + row, so Left and Right step by the row count, Up and Down by one
    // within the column, and a step off the grid or past the last item gives -1, as Right from 3
    // (would be 5) shows.
    EXPECT_EQ(vxButtonGroupArrowTarget(c.From, 5, 2, c.Key), c.To);
  }
  // A start of -1, and an empty group, give -1 too.
  EXPECT_EQ(vxButtonGroupArrowTarget(-1, 5, 2, gakDown), -1);
  EXPECT_EQ(vxButtonGroupArrowTarget(0, 0, 0, gakDown), -1);
}

// --- Radio buttons -------------------------------------------------------------------------------

TEST(RadioButtonLooks, CaptionMarginsOfEveryCase) {
  struct {
    bool Embedded, Themed, Right, Wrap;
    TRect Margins;
  } cases[] = {
      {true, true, true, false, {3, 0, 0, 0}},    {true, false, false, true, {5, 0, 1, 0}},
      {false, true, false, false, {0, -1, 1, 0}}, {false, true, true, false, {3, -1, 0, 0}},
      {false, true, false, true, {0, -1, 3, 0}},  {false, true, true, true, {3, -1, 0, 0}},
      {false, false, false, false, {2, -1, 1, 0}}, {false, false, true, false, {5, -1, 0, 0}},
      {false, false, false, true, {2, -1, 6, 0}}, {false, false, true, true, {5, -1, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Embedded << c.Themed << c.Right << c.Wrap);
    // With the first argument false the top margin is -1 in every row; the third argument true
    // puts 3 (second true) or 5 (second false) on the left, and the fourth true raises the right
    // margin from 1 to 3 or to 6.
    EXPECT_EQ(vxRadioCaptionMargins(c.Embedded, c.Themed, c.Right, c.Wrap, false), c.Margins);
  }
  // The fifth argument true lifts the top margin to 0 in the themed case only; unthemed it stays
  // -1.
  EXPECT_EQ(vxRadioCaptionMargins(false, true, true, false, true), (TRect{3, 0, 0, 0}));
  EXPECT_EQ(vxRadioCaptionMargins(false, false, true, false, true), (TRect{5, -1, 0, 0}));
  EXPECT_EQ(vxGroupButtonTextFlags(false), 609);
  EXPECT_EQ(vxGroupButtonTextFlags(true), 1697);
}

// --- Radio values ----------------------------------------------------------------------------------

TEST(RadioValues, CaptionsStandForMissingValuesCaseSensitively) {
  // Items with Null values are matched by caption, with case: "yes" misses "Yes", and Null misses
  // both non-empty captions.
  const TvxRadioItemKey items[] = {{"Yes", Null()}, {"No", Null()}};
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant("No")), 1);
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant("yes")), -1);
  EXPECT_EQ(vxRadioItemIndexOf(items, Null()), -1);
  // Such an item's value is its caption, as a string Variant.
  const Variant no = vxRadioValueOf(items, 1, Null());
  EXPECT_EQ(VarType(no), varString);
  EXPECT_EQ(VarToStr(no), "No");
  // Null finds an item with an empty caption and no value.
  const TvxRadioItemKey withEmpty[] = {{"A", Null()}, {"", Null()}};
  EXPECT_EQ(vxRadioItemIndexOf(withEmpty, Null()), 1);
}

TEST(RadioValues, ValuesMapBothWaysAndTheFirstMatchWins) {
  // The second and third items share a value, so index 1 wins for 2; the integer 2, the double 2.0
  // and the text "1" all match across types.
  const TvxRadioItemKey items[] = {{"One", Variant(1)}, {"Two", Variant(2)}, {"Again", Variant(2)}};
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant(2)), 1);
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant(2.0)), 1);
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant("1")), 0);
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant(0)), -1);
  // Beside a value, a caption does not count.
  EXPECT_EQ(vxRadioItemIndexOf(items, Variant("One")), -1);
  EXPECT_EQ(VarToStr(vxRadioValueOf(items, 0, Variant(0))), "1");
  // -1 and an index beyond the items give the default value.
  EXPECT_EQ(VarToStr(vxRadioValueOf(items, -1, Variant(0))), "0");
  EXPECT_EQ(VarToStr(vxRadioValueOf(items, 3, Variant(0))), "0");
  // A Boolean value compares as text.
  const TvxRadioItemKey flags[] = {{"On", Variant(true)}};
  EXPECT_EQ(vxRadioItemIndexOf(flags, Variant("True")), 0);
  // The number -1 matches no Boolean item; only the text "True" finds it.
  EXPECT_EQ(vxRadioItemIndexOf(flags, Variant(-1)), -1);
}

TEST(RadioValues, FilterOperatorsAreTheEqualityKinds) {
  EXPECT_EQ(vxRadioGroupFilterOperators(false), 0x0606u);
  EXPECT_EQ(vxRadioGroupFilterOperators(true), 0x6606u);
}

}  // namespace
