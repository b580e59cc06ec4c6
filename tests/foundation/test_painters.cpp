// The painters over real GDI: the constant answers of the base, standard
// and flat painters, the elements the base draws itself, the standard and
// flat overrides, and the class-reference rule (a descendant that changes
// one step changes every operation built on it). Drawing goes into 32-bit
// bitmaps read back pixel by pixel, with the system colours pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "PainterPicture.h"
#include "PinnedSystemColors.h"
#include "platform/ColorContrast.h"
#include "foundation/vxLookAndFeelPainters.h"

namespace painters_test {

namespace {

constexpr COLORREF kFace = RGB(212, 208, 200), kShadow = RGB(128, 128, 128), kHighlight = RGB(255, 255, 254);
constexpr COLORREF kDkShadow = RGB(64, 64, 64), kLight = RGB(224, 224, 224), kText = RGB(1, 2, 3);
constexpr COLORREF kSelection = RGB(10, 36, 106);
constexpr COLORREF kWindow = RGB(250, 250, 250), kGrayText = RGB(150, 150, 150), kWhite = RGB(255, 255, 255);

// Sets the nine system colours the painters read to the constants above by constructing one
// TPinnedSystemColors member. Each drawing test creates one before painting, so a pixel read back
// can be matched to the system colour that drew it.
class PinnedColors {
 public:
  PinnedColors()
      : pins_({{COLOR_BTNFACE, kFace},
               {COLOR_BTNSHADOW, kShadow},
               {COLOR_BTNHIGHLIGHT, kHighlight},
               {COLOR_3DDKSHADOW, kDkShadow},
               {COLOR_3DLIGHT, kLight},
               {COLOR_BTNTEXT, kText},
               {COLOR_WINDOW, kWindow},
               {COLOR_GRAYTEXT, kGrayText},
               {COLOR_HIGHLIGHT, kSelection}}) {}

 private:
  TPinnedSystemColors pins_;
};

using Sheet = TPainterPicture;

// The three painters are reached through the single instance each class's static Painter()
// returns. They are typed as the base class, so every call below goes through the same virtual
// entry points a control would use, and an override in Standard or Flat is what answers.
const TvxCustomLookAndFeelPainter& Base() { return TvxCustomLookAndFeelPainter::Painter(); }
const TvxCustomLookAndFeelPainter& Standard() { return TvxStandardLookAndFeelPainter::Painter(); }
const TvxCustomLookAndFeelPainter& Flat() { return TvxFlatLookAndFeelPainter::Painter(); }

// These Show overloads turn each kind of answer into text, so one table row can hold an expected
// answer of any type as a string. The casts to int pick the int overload whatever integer type the
// members have.
std::string Show(int v) { return std::to_string(v); }
std::string Show(bool v) { return v ? "true" : "false"; }
std::string Show(TPoint p) { return Show(int(p.X)) + "," + Show(int(p.Y)); }
std::string Show(TSize s) { return Show(int(s.cx)) + "," + Show(int(s.cy)); }
// A rectangle prints in the order Left, Top, Right, Bottom. For example, TRect{10, 10, 20, 20}
// becomes "10,10,20,20", which is the form every bounds row in the table and every Show(...) check
// uses.
std::string Show(TRect r) {
  return Show(int(r.Left)) + "," + Show(int(r.Top)) + "," + Show(int(r.Right)) + "," + Show(int(r.Bottom));
}
// A colour prints as the raw TColor value in eight hex digits, not as the RGB it resolves to. A
// symbolic system colour therefore only matches its own constant. With COLORREF's red in the low
// byte, RGB(255, 0, 0) prints as "000000FF", which is why pure red appears that way in the table.
std::string ShowColor(TColor c) {
  char text[16];
  // The buffer holds 16 characters, and eight hex digits plus the terminator need nine, so the
  // output is never cut.
  std::snprintf(text, sizeof text, "%08X", unsigned(c));
  return text;
}

// --- Constant answers ------------------------------------------------------------------

struct ConstantRow {
  // The row name is repeated in each failure message, so a mismatch names the answer as well as
  // the painter.
  const char* name;
  // This takes any painter and returns the answer as text. Each row's lambda calls a single method
  // with fixed arguments.
  std::function<std::string(const TvxCustomLookAndFeelPainter&)> answer;
  // These are the expected strings for the base, the standard and the flat painter, in the order
  // the test checks them.
  std::string base, standard, flat;
};

// Builds a capture-free lambda that calls the given member on the painter and shows the result.
// COLOR does the same through ShowColor. Both are undefined after the table so the short names do
// not reach the tests below.
#define VALUE(expr) [](const TvxCustomLookAndFeelPainter& p) { return Show(p.expr); }
#define COLOR(expr) [](const TvxCustomLookAndFeelPainter& p) { return ShowColor(p.expr); }

// These are the string forms of the system colour constants, computed once. A row that expects one
// of them checks that the painter returns the symbolic constant itself, not whatever RGB the
// pinned scheme gives it at the moment.
const std::string clBtnFaceS = ShowColor(clBtnFace), clBtnShadowS = ShowColor(clBtnShadow),
                  clBtnTextS = ShowColor(clBtnText), clWindowS = ShowColor(clWindow),
                  clWindowTextS = ShowColor(clWindowText), clHighlightS = ShowColor(clHighlight),
                  clHighlightTextS = ShowColor(clHighlightText), clDefaultS = ShowColor(clDefault),
                  clBtnHighlightS = ShowColor(clBtnHighlight), clGrayTextS = ShowColor(clGrayText),
                  cl3DDkShadowS = ShowColor(cl3DDkShadow);

// The rows live in a function-local static. They are built on the first call, during the test run,
// so the string constants above already exist when the lambdas and strings are copied in.
const std::vector<ConstantRow>& ConstantRows() {
  // The rows record a few worked differences between painters. For HeaderHeightForText(13), the
  // base gives 13 + 4 = 17, and standard and flat add their header border width of 1 at top and
  // bottom, giving 19. For HeaderContentBounds with left and bottom borders, the base's width 0
  // leaves 10,10,20,20, while width 1 trims those two sides to 11,10,20,19.
  static const std::vector<ConstantRow> rows = {
      {"StyleId", VALUE(StyleId()), "1", "1", "0"},
      {"RedrawsOnResize", VALUE(RedrawsOnResize()), "false", "false", "false"},
      {"ContentColor", COLOR(ContentColor()), clWindowS, clWindowS, clWindowS},
      {"ContentEvenColor", COLOR(ContentEvenColor()), clWindowS, clWindowS, clWindowS},
      {"ContentTextColor", COLOR(ContentTextColor()), clWindowTextS, clWindowTextS, clWindowTextS},
      {"EditorBackgroundColorForState", COLOR(EditorBackgroundColorForState(true)), clDefaultS, clDefaultS,
       clDefaultS},
      {"FilterPanelColor", COLOR(FilterPanelColor()), clBtnShadowS, clBtnShadowS, clBtnShadowS},
      {"FilterPanelTextColor", COLOR(FilterPanelTextColor()), clBtnHighlightS, clBtnHighlightS,
       clBtnHighlightS},
      {"GridFixedLineColor", COLOR(GridFixedLineColor()), clBtnTextS, clBtnTextS, clBtnTextS},
      {"GroupByPanelColor", COLOR(GroupByPanelColor()), clBtnShadowS, clBtnShadowS, clBtnShadowS},
      {"GroupByPanelTextColor", COLOR(GroupByPanelTextColor()), clBtnFaceS, clBtnFaceS, clBtnFaceS},
      {"HeaderBackgroundColor", COLOR(HeaderBackgroundColor()), clBtnShadowS, clBtnShadowS, clBtnShadowS},
      {"HyperLinkTextColor", COLOR(HyperLinkTextColor()), "00FF0000", "00FF0000", "00FF0000"},
      {"AlternateLinkTextColor", COLOR(AlternateLinkTextColor()), "00FF0000", "00FF0000", "00FF0000"},
      {"VerticalGridFixedLineColor", COLOR(VerticalGridFixedLineColor()), clBtnShadowS, clBtnShadowS,
       clBtnShadowS},
      {"VerticalGridBandBorderColor", COLOR(VerticalGridBandBorderColor()), "00000000", "00000000",
       "00000000"},
      {"VerticalGridCategoryTextColor", COLOR(VerticalGridCategoryTextColor()), clDefaultS, clDefaultS,
       clDefaultS},
      {"CalendarContentColor", COLOR(CalendarContentColor()), clWindowS, clWindowS, clWindowS},
      {"CalendarHeaderTextColor", COLOR(CalendarHeaderTextColor(false)), clBtnTextS, clBtnTextS, clBtnTextS},
      {"CalendarHolidayTextColor", COLOR(CalendarHolidayTextColor()), "000000FF", "000000FF", "000000FF"},
      {"CalendarInactiveDayTextColor", COLOR(CalendarInactiveDayTextColor()), clGrayTextS, clGrayTextS,
       clGrayTextS},
      {"CalendarTodayFrameColor", COLOR(CalendarTodayFrameColor()), "00000080", "00000080", "00000080"},
      {"CalendarTodayTextColor", COLOR(CalendarTodayTextColor()), "00800000", "00800000", "00800000"},
      {"SchedulerFrameColor", COLOR(SchedulerFrameColor()), "009D9DA1", "009D9DA1", "009D9DA1"},
      {"SchedulerAccentColor", COLOR(SchedulerAccentColor()), "00D5FFFF", clWindowS, "00D5FFFF"},
      {"SelectedAppointmentTextColor", COLOR(SelectedAppointmentTextColor()), clHighlightTextS,
       clHighlightTextS, clHighlightTextS},
      {"SelectionColor", COLOR(SelectionColor()), clHighlightS, clHighlightS, clHighlightS},
      {"WhiteToneColor", COLOR(WhiteToneColor()), "00FFFFFF", "00FFFFFF", "00FFFFFF"},
      {"SilverToneColor", COLOR(SilverToneColor()), "00CFCFCF", "00CFCFCF", "00CFCFCF"},
      {"SkyToneColor", COLOR(SkyToneColor()), "00F0CAA6", "00F0CAA6", "00F0CAA6"},
      {"NavyToneColor", COLOR(NavyToneColor()), "00800000", "00800000", "00800000"},
      {"BorderWidth", VALUE(BorderWidth()), "0", "2", "1"},
      {"ButtonBorderWidth default", VALUE(ButtonBorderWidth(vxbsDefault)), "0", "3", "2"},
      {"ButtonBorderWidth normal", VALUE(ButtonBorderWidth(vxbsNormal)), "0", "2", "1"},
      {"ButtonBorderWidth pressed", VALUE(ButtonBorderWidth(vxbsPressed)), "0", "2", "1"},
      {"ButtonFaceColor", COLOR(ButtonFaceColor(vxbsHot)), clBtnFaceS, clBtnFaceS, clBtnFaceS},
      {"ButtonGroupBorderWidths", VALUE(ButtonGroupBorderWidths(3, 1)), "0,0,0,0", "2,2,2,2", "1,1,1,1"},
      {"ButtonTextIndent", VALUE(ButtonTextIndent()), "0", "1", "1"},
      {"ButtonPressedTextShift", VALUE(ButtonPressedTextShift()), "0", "1", "1"},
      {"ButtonGlyphColor disabled", COLOR(ButtonGlyphColor(vxbsDisabled, clRed)), clBtnShadowS, clBtnShadowS,
       clBtnShadowS},
      {"ButtonGlyphColor default", COLOR(ButtonGlyphColor(vxbsNormal, clDefault)), clBtnTextS, clBtnTextS,
       clBtnTextS},
      {"ButtonGlyphColor given", COLOR(ButtonGlyphColor(vxbsHot, clRed)), "000000FF", "000000FF", "000000FF"},
      {"ExpandButtonPaintedFirst", VALUE(ExpandButtonPaintedFirst()), "true", "true", "true"},
      {"ExpandButtonExtent", VALUE(ExpandButtonExtent()), "0", "12", "11"},
      {"GroupToggleButtonExtent", VALUE(GroupToggleButtonExtent()), "15", "15", "15"},
      {"CanHotTrackButtons", VALUE(CanHotTrackButtons()), "false", "false", "false"},
      {"SmallExpandButtonExtent", VALUE(SmallExpandButtonExtent()), "9", "9", "9"},
      {"CheckBoxFrameWidth", VALUE(CheckBoxFrameWidth()), "2", "2", "2"},
      {"CheckBoxFaceColor hot", COLOR(CheckBoxFaceColor(vxbsHot)), clWindowS, clWindowS, clWindowS},
      {"CheckBoxFaceColor pressed", COLOR(CheckBoxFaceColor(vxbsPressed)), clBtnFaceS, clBtnFaceS, clBtnFaceS},
      {"CheckBoxFaceColor disabled", COLOR(CheckBoxFaceColor(vxbsDisabled)), clBtnFaceS, clBtnFaceS,
       clBtnFaceS},
      {"LabelLineWidth", VALUE(LabelLineWidth()), "2", "2", "2"},
      {"HeaderOwnBorders", VALUE(HeaderOwnBorders(vxBorder(bLeft))), "15", "15", "15"},
      {"HeaderBorderWidth", VALUE(HeaderBorderWidth()), "0", "1", "1"},
      {"HeaderOuterBounds", VALUE(HeaderOuterBounds({10, 10, 20, 20}, 0, vxAllBorders)), "10,10,20,20",
       "10,10,20,20", "10,10,20,20"},
      {"HeaderContentBounds", VALUE(HeaderContentBounds({10, 10, 20, 20}, vxBorder(bLeft) | vxBorder(bBottom))),
       "10,10,20,20", "11,10,20,19", "11,10,20,19"},
      {"HeaderIsOpaque", VALUE(HeaderIsOpaque()), "true", "true", "true"},
      {"HeaderHeightForText", VALUE(HeaderHeightForText(13)), "17", "19", "19"},
      {"HeaderSectionBorderWidth normal", VALUE(HeaderSectionBorderWidth(vxbsNormal)), "1", "2", "1"},
      {"HeaderSectionBorderWidth pressed", VALUE(HeaderSectionBorderWidth(vxbsPressed)), "1", "1", "1"},
      {"HeaderSectionTextBounds", VALUE(HeaderSectionTextBounds({0, 0, 9, 9}, vxbsPressed)), "1,1,10,10",
       "1,1,10,10", "1,1,10,10"},
      {"SortMarkAreaExtent", VALUE(SortMarkAreaExtent()), "16,0", "16,7", "16,7"},
      {"SortMarkExtent", VALUE(SortMarkExtent()), "0,0", "8,7", "8,7"},
      {"GroupByAreaColor", COLOR(GroupByAreaColor()), clBtnShadowS, clBtnShadowS, clBtnShadowS},
      {"LayoutViewPadding", VALUE(LayoutViewPadding(1)), "0,0,0,0", "0,0,0,0", "0,0,0,0"},
      {"LayoutViewRecordBorders", VALUE(LayoutViewRecordBorders(2)), "15", "15", "15"},
      {"FooterBorderWidth", VALUE(FooterBorderWidth()), "0", "1", "1"},
      {"FooterCellBorderWidth", VALUE(FooterCellBorderWidth()), "0", "1", "1"},
      {"FooterCellSpacing", VALUE(FooterCellSpacing()), "0", "1", "1"},
      {"FooterSeparatorHeight", VALUE(FooterSeparatorHeight()), "1", "1", "1"},
      {"FooterCellContentBounds", VALUE(FooterCellContentBounds({0, 0, 20, 10})), "0,0,20,10", "1,1,19,9",
       "1,1,19,9"},
      {"FooterCellTextBounds", VALUE(FooterCellTextBounds({0, 0, 20, 10})), "2,2,18,8", "3,3,17,7", "3,3,17,7"},
      {"FilterActivateButtonExtent", VALUE(FilterActivateButtonExtent()), "13,13", "13,13", "13,13"},
      {"FilterCloseButtonExtent", VALUE(FilterCloseButtonExtent()), "16,14", "16,14", "16,14"},
      {"FilterDropDownButtonExtent", VALUE(FilterDropDownButtonExtent()), "15,0", "15,0", "15,0"},
      {"PreferredPopupBorderStyle", VALUE(PreferredPopupBorderStyle()), "1", "1", "1"},
      {"TabEdgeWidth", VALUE(TabEdgeWidth(false)), "0", "1", "1"},
      {"ScrollBarMinThumbLength", VALUE(ScrollBarMinThumbLength(true)), "8", "8", "8"},
      {"TabCloseButtonExtent", VALUE(TabCloseButtonExtent()), "14,14", "14,14", "14,14"},
      {"SchedulerEventProgressMargins", VALUE(SchedulerEventProgressMargins()), "2,2,2,2", "2,2,2,2",
       "2,2,2,2"},
      {"metrics previous", VALUE(SchedulerNavigationButtonMetrics(false).Borders), "0,6,2,6", "0,6,2,6",
       "0,6,2,6"},
      {"metrics next", VALUE(SchedulerNavigationButtonMetrics(true).Borders), "2,6,0,6", "2,6,0,6", "2,6,0,6"},
      {"arrow size", VALUE(SchedulerNavigationButtonMetrics(true).ArrowSize), "7,7", "7,7", "7,7"},
      {"has text", VALUE(SchedulerNavigationButtonMetrics(false).HasText), "true", "true", "true"},
      {"SpareEdgeWidth", VALUE(SpareEdgeWidth()), "1", "1", "1"},
      {"EditButtonExtent", VALUE(EditButtonExtent()), "0,0", "0,0", "0,0"},
      {"EditButtonCaptionColor", COLOR(EditButtonCaptionColor()), clDefaultS, clDefaultS, clDefaultS},
      {"ProgressBarFrameWidths", VALUE(ProgressBarFrameWidths(true)), "0,0,0,0", "0,0,0,0", "0,0,0,0"},
      {"ProgressBarDefaultTextColor", COLOR(ProgressBarDefaultTextColor()), clWindowTextS, clWindowTextS,
       clWindowTextS},
      {"ProgressBarTextColor filled", COLOR(ProgressBarTextColor(true)), clDefaultS, clDefaultS, clDefaultS},
      {"GroupBoxCaptionTextColor", COLOR(GroupBoxCaptionTextColor(false, vxgcpTop)), clBtnShadowS,
       clBtnShadowS, clBtnShadowS},
      {"GroupPanelTextColor", COLOR(GroupPanelTextColor()), clWindowTextS, clWindowTextS, clWindowTextS},
      {"TrackBarThumbExtent", VALUE(TrackBarThumbExtent(true)), "0,0", "0,0", "0,0"},
      {"TrackBarTrackThickness", VALUE(TrackBarTrackThickness()), "0", "0", "0"},
      {"SplitterGripHighlightColor", COLOR(SplitterGripHighlightColor(true)), "00FFFFFF", "00FFFFFF",
       "00FFFFFF"},
      {"SplitterGripShadowColor highlighted", COLOR(SplitterGripShadowColor(true)), clBtnShadowS, clBtnShadowS,
       cl3DDkShadowS},
      {"SplitterGripShadowColor", COLOR(SplitterGripShadowColor(false)), clBtnShadowS, clBtnShadowS,
       clBtnShadowS},
      {"SplitterExtent horizontal", VALUE(SplitterExtent(true)), "17,2", "17,2", "17,2"},
      {"SplitterExtent vertical", VALUE(SplitterExtent(false)), "2,17", "2,17", "2,17"},
      {"LayoutControlBackgroundColor", COLOR(LayoutControlBackgroundColor()), clBtnFaceS, clBtnFaceS,
       clBtnFaceS},
      {"PrintPreviewPageBorderWidths", VALUE(PrintPreviewPageBorderWidths()), "2,2,4,4", "2,2,4,4", "2,2,4,4"},
      {"calculator kind 0", COLOR(CalculatorButtonTextColor(0)), "00000080", "00000080", "00000080"},
      {"calculator kind 5", COLOR(CalculatorButtonTextColor(5)), "000000FF", "000000FF", "000000FF"},
      {"calculator kind 18", COLOR(CalculatorButtonTextColor(18)), "00FF0000", "00FF0000", "00FF0000"},
      {"calculator kind 22", COLOR(CalculatorButtonTextColor(22)), "000000FF", "000000FF", "000000FF"},
      {"calculator kind 25", COLOR(CalculatorButtonTextColor(25)), "00800000", "00800000", "00800000"},
      {"calculator kind 26", COLOR(CalculatorButtonTextColor(26)), "000000FF", "000000FF", "000000FF"},
      {"calculator kind 27", COLOR(CalculatorButtonTextColor(27)), "00FF0000", "00FF0000", "00FF0000"},
      {"CalculatorBackgroundColor", COLOR(CalculatorBackgroundColor()), clBtnFaceS, clBtnFaceS, clBtnFaceS},
  };
  return rows;
}

#undef VALUE
#undef COLOR

// Every row is checked against all three painters, and a failure prints the row name and which
// painter gave the wrong text. A new constant answer is added by appending one row to the table.
TEST(PainterConstants, EveryPainterAnswersItsTable) {
  for (const ConstantRow& row : ConstantRows()) {
    EXPECT_EQ(row.answer(Base()), row.base) << row.name << " of the base painter";
    EXPECT_EQ(row.answer(Standard()), row.standard) << row.name << " of the standard painter";
    EXPECT_EQ(row.answer(Flat()), row.flat) << row.name << " of the flat painter";
  }
}

TEST(PainterConstants, BoundsArithmetic) {
  // The track bar thumb grows by one pixel on its right and bottom edges, from 0,0,10,20 to
  // 0,0,11,21.
  TRect thumb{0, 0, 10, 20};
  Base().CorrectTrackBarThumbBounds(nullptr, thumb, true, vxtsBox);
  EXPECT_EQ(Show(thumb), "0,0,11,21");
  // A rectangle too small for the inset focus keeps its own bounds.
  EXPECT_EQ(Show(Base().ButtonFocusBounds(nullptr, {0, 0, 6, 6})), "0,0,6,6");
  // A 20 by 10 rectangle inset by 4 on every side gives 4,4,16,6.
  EXPECT_EQ(Show(Base().ButtonFocusBounds(nullptr, {0, 0, 20, 10})), "4,4,16,6");
  // A band 2 wide in 10 pixels leaves 4 on each side, giving x 4..6. The band 3 high below leaves
  // 7, and the odd pixel goes above: 4 above and 3 below, so y 4..7.
  EXPECT_EQ(Show(Base().CenteredBand({0, 0, 10, 10}, 2, true)), "4,0,6,10");
  EXPECT_EQ(Show(Base().CenteredBand({0, 0, 10, 10}, 3, false)), "0,4,10,7");
  // When horizontal is false the line buttons point up and down, and when it is true the same two
  // parts point left and right.
  EXPECT_EQ(TvxCustomLookAndFeelPainter::ScrollBarArrowDirection(false, sbpLineUp), adUp);
  EXPECT_EQ(TvxCustomLookAndFeelPainter::ScrollBarArrowDirection(false, sbpLineDown), adDown);
  EXPECT_EQ(TvxCustomLookAndFeelPainter::ScrollBarArrowDirection(true, sbpLineUp), adLeft);
  EXPECT_EQ(TvxCustomLookAndFeelPainter::ScrollBarArrowDirection(true, sbpLineDown), adRight);
  // The native style is painted by the standard painter kind. The other three styles map one to
  // one.
  EXPECT_EQ(vxKindOfPainterStyle(lfsNative), lfStandard);
  EXPECT_EQ(vxKindOfPainterStyle(lfsUltraFlat), lfUltraFlat);
  EXPECT_EQ(vxKindOfPainterStyle(lfsOffice11), lfOffice11);
  EXPECT_EQ(vxKindOfPainterStyle(lfsFlat), lfFlat);
}

TEST(PainterConstants, SchedulerButtonLayoutGrowsSymmetricallyForLongTexts) {
  // The bounds are 20 wide and 100 high. The text and arrow rectangles are outputs, and their old
  // contents do not matter.
  TRect bounds{0, 0, 20, 100}, text, arrow;
  Base().CalculateSchedulerNavigationButtonLayout(true, false, 10, 20, bounds, text, arrow);
  // Content (2, 6)-(20, 94): the arrow centred in the top band of 21, the
  // text from 21 + 5 below the top to 14 above the bottom.
  EXPECT_EQ(Show(arrow), "7,13,14,20");
  EXPECT_EQ(Show(text), "2,32,20,80");
  TRect longBounds{0, 0, 20, 100};
  // A text need of 58 does not fit the 100-pixel button. The bounds grow by 10 at each end, to
  // -10..110, so the button stays centred on the same middle while the arrow and text move with
  // the new top.
  Base().CalculateSchedulerNavigationButtonLayout(true, false, 58, 10, longBounds, text, arrow);
  EXPECT_EQ(Show(longBounds), "0,-10,20,110");
  EXPECT_EQ(Show(text), "2,22,20,90");
  EXPECT_EQ(Show(arrow), "7,3,14,10");
  TRect minimal{0, 0, 20, 100};
  // With the other flags and the same sizes, no text rectangle is laid out. The bounds shrink to a
  // height of 33 placed in the middle of the original 100: (100 - 33) / 2 rounds to 33 above.
  Base().CalculateSchedulerNavigationButtonLayout(false, true, 58, 10, minimal, text, arrow);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(Show(minimal), "0,33,20,66");
}

// A left border adds the header border width and a right one takes it
// away: with both the text width plus 4 stays.
TEST(PainterConstants, HeaderWidthForTextAddsTheLeftBorderAndTakesTheRight) {
  // The sheet only supplies a canvas and DC for measuring the text. Nothing drawn on it is
  // checked.
  Sheet sheet(10, 10);
  TFont font;
  // The width with no borders is the reference. Each case below is measured against it with the
  // same font and caption.
  const int text = Standard().HeaderWidthForText(sheet.Canvas(), 0, "Column", &font);
  const struct {
    TvxBorders borders;
    int extra;
  } cases[] = {{vxBorder(bLeft), 1}, {vxBorder(bRight), -1}, {TvxBorders(vxBorder(bLeft) | vxBorder(bRight)), 0},
               {vxAllBorders, 0}, {vxBorder(bTop), 0}};
  // A top border is included to show that only the left and right borders change the width.
  for (const auto& c : cases)
    EXPECT_EQ(Standard().HeaderWidthForText(sheet.Canvas(), c.borders, "Column", &font), text + c.extra)
        << int(c.borders);
  // Without borders of its own the base keeps the bare text width plus 4.
  EXPECT_EQ(Base().HeaderWidthForText(sheet.Canvas(), vxBorder(bLeft), "Column", &font), text);
}

// --- What the base draws itself -------------------------------------------------------------

// The group toggle mark's strokes start on rows r, r + 1, r + 4 and r + 5,
// that block of six rows centred: in 15 rows, r is 4. Expanded, the apexes
// stand on those rows at the middle column; collapsed, the arms' ends.
TEST(PainterDrawing, GroupToggleMarkCentresTheRowsItsStrokesStartOn) {
  // The strokes are expected in kText, the pinned button text colour. Without the pin the test
  // would depend on the machine's scheme.
  PinnedColors pinned;
  Sheet expanded(15, 15), collapsed(15, 15);
  Base().PaintGroupToggleMark(expanded.Canvas(), {0, 0, 15, 15}, true, vxbsNormal);
  Base().PaintGroupToggleMark(collapsed.Canvas(), {0, 0, 15, 15}, false, vxbsNormal);
  // These are rows r, r + 1, r + 4 and r + 5 with r = (15 - 6) / 2 = 4. The expanded mark's apex
  // column is 7, the middle of 15, and the collapsed mark's arm ends fall on columns 4 and 10.
  for (int row : {4, 5, 8, 9}) {
    EXPECT_EQ(expanded.At(7, row), kText) << row;
    EXPECT_EQ(collapsed.At(4, row), kText) << row;
    EXPECT_EQ(collapsed.At(10, row), kText) << row;
  }
  // Nothing of either mark reaches the four rows above r. This shows the six-row block starts at
  // row 4 and is not shifted up.
  EXPECT_EQ(expanded.CountIn({0, 0, 15, 4}, kText), 0);
  EXPECT_EQ(collapsed.CountIn({0, 0, 15, 4}, kText), 0);
  EXPECT_EQ(expanded.At(4, 7), kText);
  EXPECT_EQ(collapsed.At(7, 12), kText);
}

TEST(PainterDrawing, ArrowTriangleUsesTheCentredSquare) {
  TPoint wide[3], square[3];
  // A 16 by 10 rectangle is reduced to its centred 10 by 10 square, from x 3 to 13. So the wide
  // and the square calls must give the same three points.
  TvxCustomLookAndFeelPainter::CalcArrowTriangle({0, 0, 16, 10}, wide, adDown, true);
  TvxCustomLookAndFeelPainter::CalcArrowTriangle({3, 0, 13, 10}, square, adDown, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wide[i], square[i]) << i;
  // Size 3 for a 10-pixel square: 5 wide, 3 high, centred.
  EXPECT_EQ(square[0], TPoint(5, 4));
  EXPECT_EQ(square[1], TPoint(9, 4));
  EXPECT_EQ(square[2], TPoint(7, 6));
  TPoint up[3], left[3];
  // Pointing up in a square from 0 to 10, the apex sits at the top, (4, 4), above a base from (2,
  // 6) to (6, 6).
  TvxCustomLookAndFeelPainter::CalcArrowTriangle({0, 0, 10, 10}, up, adUp, true);
  EXPECT_EQ(up[0], TPoint(4, 4));
  EXPECT_EQ(up[1], TPoint(2, 6));
  EXPECT_EQ(up[2], TPoint(6, 6));
  // The extra argument 2 sets the size. The left arrow's apex is at (4, 4) and its base runs down
  // column 5 from row 3 to row 5.
  TvxCustomLookAndFeelPainter::CalcArrowTriangle({0, 0, 10, 10}, left, adLeft, true, 2);
  EXPECT_EQ(left[0], TPoint(4, 4));
  EXPECT_EQ(left[1], TPoint(5, 3));
  EXPECT_EQ(left[2], TPoint(5, 5));

  PinnedColors pinned;
  Sheet sheet(16, 10);
  // The down arrow is filled, not outlined. Rows 4, 5 and 6 hold 5, 3 and 1 red pixels, so 9 in
  // all, with the tip at (7, 6).
  Base().PaintArrow(sheet.Canvas(), {0, 0, 16, 10}, adDown, clRed);
  EXPECT_EQ(sheet.Count(RGB(255, 0, 0)), 5 + 3 + 1);
  EXPECT_EQ(sheet.At(7, 6), RGB(255, 0, 0));
}

TEST(PainterDrawing, CheckMarkIsAThreePixelTickOnlyWhenChecked) {
  PinnedColors pinned;
  const TRect box{0, 0, 13, 13};
  Sheet checked(13, 13), grayed(13, 13), disabled(13, 13), disabledGrayed(13, 13);
  // Four checkbox states are drawn into separate sheets so the enabled and disabled variants can
  // be compared pixel count for pixel count.
  Standard().PaintCheckBox(checked.Canvas(), box, vxbsNormal, cbsChecked);
  Standard().PaintCheckBox(grayed.Canvas(), box, vxbsNormal, cbsGrayed);
  Standard().PaintCheckBox(disabled.Canvas(), box, vxbsDisabled, cbsChecked);
  Standard().PaintCheckBox(disabledGrayed.Canvas(), box, vxbsDisabled, cbsGrayed);
  // The standard frame: dark shadow outside, shadow inside.
  EXPECT_EQ(checked.At(0, 0), kDkShadow);
  EXPECT_EQ(checked.At(1, 1), kShadow);
  EXPECT_EQ(checked.At(12, 12), kLight);
  // The tick: three strokes down to (cx, y) and up to the right.
  const TRect inside{2, 2, 11, 11};
  // The inside region is the 9 by 9 area within the two-pixel frame. The tick has at least three
  // pixels in each of seven columns.
  EXPECT_GE(checked.CountIn(inside, kText), 3 * 7);
  EXPECT_EQ(checked.At(5, 7), kText);
  EXPECT_EQ(checked.At(5, 8), kText);
  EXPECT_EQ(checked.At(5, 9), kText);
  // Disabled draws the tick in the gray text colour on the button face.
  EXPECT_EQ(disabled.CountIn(inside, kText), 0);
  // The disabled tick covers exactly the same pixels as the enabled one, so only its colour
  // changes, not its shape.
  EXPECT_EQ(disabled.CountIn(inside, kGrayText), checked.CountIn(inside, kText));
  EXPECT_EQ(disabled.At(3, 3), kFace);
  // Grayed draws no tick at all: the bare face, the window's when enabled
  // and the button's when disabled.
  EXPECT_EQ(grayed.CountIn(inside, kWindow), inside.Width() * inside.Height());
  EXPECT_EQ(disabledGrayed.CountIn(inside, kFace), inside.Width() * inside.Height());
}

// Text drawn by the painter against the canvas's own text output in the
// rectangle the rule asks for.
TEST(PainterDrawing, PushButtonTextRisesOnShortButtons) {
  PinnedColors pinned;
  struct Case {
    int height;
    TRect expected;  // where the caption is centred
  };
  // Heights 16 and 17 centre the caption in a rectangle raised to start at -1, while 18 and 19 use
  // the plain 0..18 rectangle. Each pair shares its expected rectangle, which places the cut-over
  // between 17 and 18.
  for (const Case& c : {Case{17, {0, -1, 60, 16}}, Case{16, {0, -1, 60, 16}}, Case{18, {0, 0, 60, 18}},
                        Case{19, {0, 0, 60, 18}}}) {
    Sheet painted(60, 24), expected(60, 24);
    Base().PaintPushButton(painted.Canvas(), {0, 0, 60, c.height}, "Next", vxbsNormal, false, clWhite, clBlack,
                           false);
    // The expected picture is built by hand: a white fill, black text with a clear brush, and the
    // same format flags the painter is expected to use, in the given rectangle.
    TvxCanvas* canvas = expected.Canvas();
    canvas->FillAreaWithColor({0, 0, 60, c.height}, clWhite);
    canvas->FontObject()->SetColor(clBlack);
    canvas->BrushObject()->SetStyle(bsClear);
    canvas->OutputText("Next", c.expected, vxtfAlignHCenter | vxtfAlignVCenter | vxtfShowPrefix | vxtfSingleLine);
    // SameAs compares the whole picture, so any shift of even one pixel, or an extra frame line,
    // fails the case.
    EXPECT_TRUE(painted.SameAs(expected)) << "height " << c.height;
    // This guards against two blank pictures matching, since black text must actually appear.
    EXPECT_GT(painted.Count(RGB(0, 0, 0)), 0);
  }
}

// A caption's colour is kept wherever it can be read on the face the
// painter fills (2:1), a calculator key's pure red on white (4:1) and on a
// near-white face among them, and moves, keeping its hue, just far enough
// to read at 2:1 where it cannot: maroon on black, yellow on white.
TEST(PainterDrawing, PushButtonCaptionReadsOnTheFaceItFills) {
  PinnedColors pinned;
  struct Case {
    TColor face, text;
    bool kept;
  };
  // Repacks a COLORREF, which keeps red in the low byte, into 0xRRGGBB with red in the high byte.
  // That is the form passed to colorcontrast::Contrast throughout this file.
  const auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  for (const Case& c : {Case{clWhite, clNavy, true}, Case{clDefault, clDefault, true}, Case{clWhite, clRed, true},
                        Case{TColor(RGB(245, 245, 245)), clRed, true}, Case{clBlack, clMaroon, false},
                        Case{clWhite, clYellow, false}}) {
    Sheet painted(60, 24);
    Base().PaintPushButton(painted.Canvas(), {0, 0, 60, 24}, "8", vxbsNormal, false, c.face, c.text, false);
    // The face is read at (1, 1), inside the button fill and away from the centred one-character
    // caption. A clDefault caption is expected in the button text colour.
    const COLORREF face = painted.At(1, 1), wanted = ColorToRGB(c.text == clDefault ? clBtnText : c.text);
    const std::string what = "caption " + std::to_string(wanted) + " on " + std::to_string(face);
    double strongest = 0;
    COLORREF ink = face;
    // The pixel with the highest contrast against the face is taken as the caption's ink.
    // Anti-aliased edge pixels lie between ink and face and never win.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 60; ++x)
        if (const double contrast = colorcontrast::Contrast(rgb(painted.At(x, y)), rgb(face)); contrast > strongest)
          strongest = contrast, ink = painted.At(x, y);
    // A kept colour must appear unchanged as the ink. A moved one must not.
    EXPECT_EQ(ink == wanted, c.kept) << what;
    if (!c.kept) {
      // A moved caption must reach at least kLegible contrast but stay below kLargeText. This
      // shows it was pushed only as far as needed and not all the way to black or white.
      EXPECT_GE(strongest, colorcontrast::kLegible) << what;
      EXPECT_LT(strongest, colorcontrast::kLargeText) << what << ": moved further than it needs";
      if (c.text == clMaroon) {
        // For maroon on black, red must still be the strongest channel of the moved ink, so the
        // hue survives the move.
        EXPECT_GT(GetRValue(ink), std::max(GetGValue(ink), GetBValue(ink))) << what << ": still red";
      }
    }
  }
}

TEST(PainterDrawing, SizeGripTurnsIntoEachCorner) {
  PinnedColors pinned;
  constexpr int n = 16;
  Sheet reference(n, n);
  // The reference grip is painted over yellow. Pixels the grip leaves alone stay yellow, so the
  // corner variants below can be compared against it.
  reference.Canvas()->FillAreaWithColor({0, 0, n, n}, clYellow);
  Base().PaintSizeGrip(reference.Canvas(), {0, 0, n, n});
  // This ensures the grip drew something, so the mirroring checks cannot pass on two blank
  // squares.
  ASSERT_LT(reference.Count(RGB(255, 255, 0)), n * n);
  struct Case {
    TvxCorner corner;
    bool mirrorX, mirrorY;
  };
  // Each case names the corner and the mirroring that maps it back onto the bottom-right
  // reference. Top-right flips rows, bottom-left flips columns, and top-left flips both.
  for (const Case& c : {Case{coBottomRight, false, false}, Case{coTopRight, false, true},
                        Case{coBottomLeft, true, false}, Case{coTopLeft, true, true}}) {
    Sheet sheet(n, n);
    Base().PaintSizeGripAtCorner(sheet.Canvas(), {0, 0, n, n}, clYellow, c.corner);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        ASSERT_EQ(sheet.At(x, y), reference.At(c.mirrorX ? n - 1 - x : x, c.mirrorY ? n - 1 - y : y))
            << "corner " << c.corner << " at " << x << "," << y;
  }
  // With clNone the pixels under the grip stay where it leaves them.
  Sheet over(n, n);
  over.Canvas()->FillAreaWithColor({0, 0, n, n}, clLime);
  // With clNone no background is filled. The lime that survives must equal the yellow that
  // survived in the reference, so the grip covers exactly the same pixels.
  Base().PaintSizeGripAtCorner(over.Canvas(), {0, 0, n, n}, clNone, coBottomRight);
  EXPECT_EQ(over.Count(RGB(0, 255, 0)), reference.Count(RGB(255, 255, 0)));
}

TEST(PainterDrawing, ClockHandsPointAtTheTime) {
  PinnedColors pinned;
  // The hands and hour marks are expected in teal. The second hand is checked separately in red.
  constexpr COLORREF kHand = RGB(0, 128, 128);
  // The time is passed as a fraction of a day. Noon is 720 / 1440 = 0.5 and 3:00 is 180 / 1440 =
  // 0.125, so both hour and minute hands can be placed from one number.
  auto clock = [](double hours, double minutes) {
    // The sheet is returned through a unique_ptr, so the lambda hands it out without copying or
    // moving a Sheet.
    auto sheet = std::make_unique<Sheet>(61, 61);
    Base().PaintClockFace(sheet->Canvas(), {0, 0, 61, 61}, (hours * 60 + minutes) / 1440.0, clWhite);
    return sheet;
  };
  auto noon = clock(12, 0);
  // Centre (30, 30), radius 28.5: both hands reach above the centre and
  // only their short tails below it.
  EXPECT_GT(noon->CountIn({26, 8, 35, 24}, kHand), 20);
  // The box below the centre stays clear of the hands, apart from the short tails the earlier
  // comment allows.
  EXPECT_EQ(noon->CountIn({20, 38, 41, 55}, kHand), 0);
  // The box to the left of the centre stays clear of the hands as well.
  EXPECT_EQ(noon->CountIn({5, 20, 18, 41}, kHand), 0);
  // The second hand is red and points up as well.
  EXPECT_EQ(noon->At(30, 5), RGB(255, 0, 0));
  auto three = clock(3, 0);
  // At 3:00 the hour hand points right into the box at x 38..52, and the left half of the face
  // holds none of it.
  EXPECT_GT(three->CountIn({38, 26, 52, 35}, kHand), 15);
  EXPECT_EQ(three->CountIn({5, 20, 22, 41}, kHand), 0);
  // The hour marks: at 3 o'clock (x 58.5 rounded) the mark's centre pixel.
  EXPECT_EQ(noon->At(59, 30), kHand);
  EXPECT_EQ(noon->At(58, 29), RGB(0, 255, 255));
}

TEST(PainterDrawing, TrackBarThumbPentagons) {
  PinnedColors pinned;
  // Horizontal, pointing up: L 10, T 10, R 21, B 31, a = 5.
  Sheet up(40, 40);
  // The box is 11 wide and 21 high. The pointed top takes the first five rows, so the slope edges
  // start at the point (15, 9) just above the box.
  Standard().PaintTrackBarThumb(up.Canvas(), {10, 10, 21, 31}, vxbsNormal, true, vxtsPointedTop, clBtnFace);
  EXPECT_EQ(up.At(10, 25), kHighlight);  // the light left side
  EXPECT_EQ(up.At(21, 25), kDkShadow);   // the outer dark right side
  EXPECT_EQ(up.At(20, 25), kShadow);     // the inner dark right side
  EXPECT_EQ(up.At(15, 30), kDkShadow);   // the outer dark bottom
  EXPECT_EQ(up.At(15, 20), kFace);       // the body
  EXPECT_EQ(up.At(15, 9), kDkShadow);    // the point, where the outer dark edge starts
  EXPECT_EQ(up.At(11, 11), kWhite);      // outside the slope

  // Vertical, pointing right: the point at (R, T + a), the light side on top.
  Sheet right(40, 40);
  // The flat painter's vertical thumb points right. Its right edge ends in plain shadow, with no
  // dark shadow outside it.
  Flat().PaintTrackBarThumb(right.Canvas(), {10, 10, 31, 21}, vxbsNormal, false, vxtsPointedBottom, clBtnFace);
  EXPECT_EQ(right.At(15, 10), kHighlight);
  EXPECT_EQ(right.At(31, 15), kShadow);
  EXPECT_EQ(right.At(20, 15), kFace);
  EXPECT_EQ(right.At(30, 11), kWhite);

  Sheet box(40, 40);
  // The box thumb has no point. It is a plain raised box with the highlight at top-left, and dark
  // shadow outside shadow at bottom-right.
  Standard().PaintTrackBarThumb(box.Canvas(), {10, 10, 20, 30}, vxbsNormal, true, vxtsBox, clBtnFace);
  EXPECT_EQ(box.At(10, 10), kHighlight);
  EXPECT_EQ(box.At(19, 29), kDkShadow);
  EXPECT_EQ(box.At(18, 28), kShadow);
  EXPECT_EQ(box.At(15, 20), kFace);
}

TEST(PainterDrawing, SplitterGripHasThreeDashesBetweenTwoLines) {
  PinnedColors pinned;
  Sheet sheet(40, 2);
  // Draws a horizontal splitter 40 by 2 with the grip. Row 0 is then read back as text so the
  // whole run of dashes and gaps can be compared in one string.
  Base().PaintSplitter(sheet.Canvas(), {0, 0, 40, 2}, false, false, true);
  // The shadow line on row 0 from 0 to 38, gaps at 14, 17, 20 and 23; the
  // highlight copy on row 1 one pixel to the right.
  std::string row0, row1;
  for (int x = 0; x < 40; ++x) {
    // Each pixel becomes 's' for shadow, '.' for untouched white, or '?' for anything else. A
    // stray colour shows up in the failure text.
    row0 += sheet.At(x, 0) == kShadow ? 's' : sheet.At(x, 0) == kWhite ? '.' : '?';
    row1 += sheet.At(x, 1) == kWhite ? 'h' : '?';
  }
  // There are 14 shadow pixels, then four gaps, each before two more shadow pixels, then 15 more
  // shadow pixels. That makes 14 + 4 + 3 × 2 + 15 = 39 pixels, with column 39 left white.
  EXPECT_EQ(row0, "ssssssssssssss.ss.ss.ss.sssssssssssssss.");
  EXPECT_EQ(sheet.CountIn({0, 1, 40, 2}, kWhite), 40);  // white highlight on white
  Sheet vertical(2, 40);
  // A black background makes the white highlight visible in the vertical case, where it would be
  // lost on white.
  vertical.Canvas()->FillAreaWithColor({0, 0, 2, 40}, clBlack);
  Base().PaintSplitter(vertical.Canvas(), {0, 0, 2, 40}, false, false, false);
  // The vertical line starts at row 15, not at the top. The highlight copy sits one column to the
  // right and one row lower.
  EXPECT_EQ(vertical.At(0, 14), RGB(0, 0, 0));
  EXPECT_EQ(vertical.At(0, 15), kShadow);
  EXPECT_EQ(vertical.At(1, 15), RGB(0, 0, 0));
  EXPECT_EQ(vertical.At(1, 16), kWhite);
}

TEST(PainterDrawing, BackgroundAndLayoutRecordEdges) {
  PinnedColors pinned;
  Sheet sheet(20, 20);
  // Painted as transparent with no bitmap, the background draws nothing, and all 400 pixels stay
  // white.
  Base().PaintBackground(sheet.Canvas(), {0, 0, 20, 20}, true, clRed, nullptr);
  EXPECT_EQ(sheet.Count(kWhite), 400);
  TBitmap tile;
  tile.SetSize(4, 4);
  // When not transparent, the red colour covers all 400 pixels, even with a 4 by 4 bitmap passed
  // in.
  Base().PaintBackground(sheet.Canvas(), {0, 0, 20, 20}, false, clRed, &tile);
  EXPECT_EQ(sheet.Count(RGB(255, 0, 0)), 400);

  // The edge strips leave the clip, so the fill that follows keeps them.
  Sheet record(20, 20);
  // The clip region is saved around the record. The painter's edges take themselves out of the
  // clip, and popping it leaves later drawing unaffected.
  record.Canvas()->PushClipRegion();
  Base().PaintLayoutViewRecord(record.Canvas(), {0, 0, 20, 20}, 0, vxLayoutViewRecordSelected, vxAllBorders);
  record.Canvas()->PopClipRegion();
  // The centre gets the face fill, while the left, right and top edges stay in the selection
  // colour.
  EXPECT_EQ(record.At(10, 10), kFace);
  EXPECT_EQ(record.At(0, 10), kSelection);
  EXPECT_EQ(record.At(19, 10), kSelection);
  EXPECT_EQ(record.At(10, 0), kSelection);
}

// Inverted text over a half-filled bar: light glyphs over the filled part,
// dark over the empty one, nothing else touched.
TEST(PainterDrawing, ProgressTextIsInvertedOverBothParts) {
  PinnedColors pinned;
  // TColor 0x800000 reads back as RGB(0, 0, 128), since COLORREF keeps blue in the high byte. Its
  // inverse, 255 minus each channel, is RGB(255, 255, 127).
  constexpr COLORREF kFill = RGB(0, 0, 128), kInverse = RGB(255, 255, 127);
  Sheet sheet(120, 20);
  sheet.Canvas()->FillAreaWithColor({0, 0, 60, 20}, TColor(0x800000));
  sheet.Canvas()->FontObject()->SetName("Tahoma");
  sheet.Canvas()->FontObject()->SetHeight(-14);
  // The text runs from x 10 to 110 across a filled part that ends at x 60, so about half the
  // letters lie over each part.
  Base().PaintProgressBarText(sheet.Canvas(), false, false, "WWWWWWWWWWWW", {10, 2, 110, 18}, 0, {0, 0, 60, 20},
                              clDefault);
  const int overFilled = sheet.CountIn({0, 0, 60, 20}, kInverse);
  const int overEmpty = sheet.CountIn({60, 0, 120, 20}, RGB(0, 0, 0));
  EXPECT_GT(overFilled, 30);
  EXPECT_GT(overEmpty, 30);
  // Fill pixels plus inverse glyph pixels account for all 1200 filled pixels. The glyphs there are
  // drawn in exactly one colour, with no blended edges.
  EXPECT_EQ(sheet.CountIn({0, 0, 60, 20}, kFill) + overFilled, 60 * 20);
  // Over the empty half, white background plus black glyphs likewise make up all 1200 pixels.
  EXPECT_EQ(sheet.CountIn({60, 0, 120, 20}, kWhite) + overEmpty, 60 * 20);
}

// Over a chunk whose inverse has its own lightness (a middle blue turns an
// orange of 1.2:1), the glyphs move toward black or white until they read
// at 2:1; over a dark grey, whose light grey inverse reads at 2.8:1, they
// are the inverse. Only the glyphs change.
TEST(PainterDrawing, InvertedProgressTextIsMovedOnlyWhereItCannotBeRead) {
  PinnedColors pinned;
  const auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  const struct {
    COLORREF chunk, inverse;
    bool kept;
  } cases[] = {{RGB(0, 120, 215), RGB(255, 135, 40), false}, {RGB(90, 90, 90), RGB(165, 165, 165), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    Sheet sheet(120, 20);
    sheet.Canvas()->FillAreaWithColor({0, 0, 60, 20}, TColor(c.chunk));
    sheet.Canvas()->FontObject()->SetName("Tahoma");
    sheet.Canvas()->FontObject()->SetHeight(-14);
    Base().PaintProgressBarText(sheet.Canvas(), false, false, "WWWWWWWWWWWW", {10, 2, 110, 18}, 0, {0, 0, 60, 20},
                                clDefault);
    // Every pixel in the filled half that differs from the chunk counts as ink. The weakest
    // contrast among them must still be legible.
    int ink = 0;
    // The search starts at 21, the top of the contrast-ratio scale, so any real pixel lowers it.
    double weakest = 21;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x)
        if (const COLORREF p = sheet.At(x, y); p != c.chunk)
          ++ink, weakest = std::min(weakest, colorcontrast::Contrast(rgb(p), rgb(c.chunk)));
    EXPECT_GT(ink, 30);
    EXPECT_GE(weakest, colorcontrast::kLegible);
    EXPECT_GT(sheet.CountIn({60, 0, 120, 20}, RGB(0, 0, 0)), 30);
    // A kept inverse means every ink pixel is the inverse colour. A moved one leaves none of that
    // colour.
    EXPECT_EQ(sheet.CountIn({0, 0, 60, 20}, c.inverse) == ink, c.kept);
    if (!c.kept) {
      EXPECT_EQ(sheet.CountIn({0, 0, 60, 20}, c.inverse), 0);
    }
  }
}

// A painter with a colour of its own for text over the filled part: the
// text changes colour where it crosses into the filled part.
class TWhiteOverFillPainter : public TvxStandardLookAndFeelPainter {
 public:
  // Like the library painters, this painter is one function-local static instance that all calls
  // share.
  static const TWhiteOverFillPainter& Painter() {
    static const TWhiteOverFillPainter painter;
    return painter;
  }
  // The only override is the progress text colour: white over the filled part and black elsewhere.
  TColor ProgressBarTextColor(bool overFilledPart) const override { return overFilledPart ? clWhite : clBlack; }
};

TEST(PainterDrawing, ProgressTextTakesTheFilledPartsColourThere) {
  PinnedColors pinned;
  Sheet sheet(120, 20);
  sheet.Canvas()->FillAreaWithColor({0, 0, 60, 20}, clNavy);
  sheet.Canvas()->FontObject()->SetName("Tahoma");
  sheet.Canvas()->FontObject()->SetHeight(-14);
  TWhiteOverFillPainter::Painter().PaintProgressBarText(sheet.Canvas(), false, false, "WWWWWWWWWWWW",
                                                        {10, 2, 110, 18}, 0, {0, 0, 60, 20}, clDefault);
  EXPECT_GT(sheet.CountIn({0, 0, 60, 20}, kWhite), 30);
  EXPECT_EQ(sheet.CountIn({0, 0, 60, 20}, RGB(0, 0, 0)), 0);
  EXPECT_GT(sheet.CountIn({60, 0, 120, 20}, RGB(0, 0, 0)), 30);
  // The empty half holds only white background and black glyphs, so no white glyph pixels spill
  // past x 60.
  EXPECT_EQ(sheet.CountIn({60, 0, 120, 20}, kWhite) + sheet.CountIn({60, 0, 120, 20}, RGB(0, 0, 0)), 60 * 20);
}

// --- Standard and flat overrides --------------------------------------------------------------

TEST(StandardAndFlat, BorderAndSeparator) {
  PinnedColors pinned;
  Sheet standard(10, 10), flat(10, 10);
  // The standard border is two rings: shadow then dark shadow at top-left, and highlight then
  // light at bottom-right. The flat border is one ring, so (1, 1) stays white.
  Standard().PaintBorder(standard.Canvas(), {0, 0, 10, 10});
  Flat().PaintBorder(flat.Canvas(), {0, 0, 10, 10});
  EXPECT_EQ(standard.At(0, 0), kShadow);
  EXPECT_EQ(standard.At(1, 1), kDkShadow);
  EXPECT_EQ(standard.At(9, 9), kHighlight);
  EXPECT_EQ(standard.At(8, 8), kLight);
  EXPECT_EQ(flat.At(0, 0), kShadow);
  EXPECT_EQ(flat.At(9, 9), kHighlight);
  EXPECT_EQ(flat.At(1, 1), kWhite);

  // Both separators are two pixels thick: shadow, then highlight.
  for (const TvxCustomLookAndFeelPainter* painter : {&Standard(), &Flat()}) {
    Sheet sheet(10, 10);
    painter->PaintSeparator(sheet.Canvas(), {0, 0, 10, 10}, true);
    EXPECT_EQ(sheet.At(4, 3), kShadow) << painter->ClassName();
    EXPECT_EQ(sheet.At(5, 3), kHighlight) << painter->ClassName();
    EXPECT_EQ(sheet.At(3, 3), kWhite) << painter->ClassName();
    EXPECT_EQ(sheet.At(6, 3), kWhite) << painter->ClassName();
  }
}

TEST(StandardAndFlat, ButtonFramesByState) {
  PinnedColors pinned;
  struct Case {
    const TvxCustomLookAndFeelPainter* painter;
    TvxButtonState state;
    COLORREF outer, second, bottomRight;
  };
  // Each case gives the expected outer corner, second ring and far corner colour. A default
  // standard button adds a black outer ring. Flat pressed swaps shadow and highlight, with the
  // face showing at (1, 1).
  for (const Case& c : {Case{&Standard(), vxbsNormal, kHighlight, kLight, kDkShadow},
                        Case{&Standard(), vxbsDefault, RGB(0, 0, 0), kHighlight, RGB(0, 0, 0)},
                        Case{&Standard(), vxbsPressed, RGB(0, 0, 0), kShadow, RGB(0, 0, 0)},
                        Case{&Flat(), vxbsNormal, kHighlight, kFace, kShadow},
                        Case{&Flat(), vxbsDefault, RGB(0, 0, 0), kHighlight, RGB(0, 0, 0)},
                        Case{&Flat(), vxbsPressed, kShadow, kFace, kHighlight}}) {
    Sheet sheet(20, 20);
    // The caption is empty so only the frame and the face are drawn. Every case must leave the
    // face colour at the centre.
    c.painter->PaintPushButton(sheet.Canvas(), {0, 0, 20, 20}, "", c.state, true, clDefault, clDefault, false);
    EXPECT_EQ(sheet.At(0, 0), c.outer) << c.painter->ClassName() << " " << c.state;
    EXPECT_EQ(sheet.At(1, 1), c.second) << c.painter->ClassName() << " " << c.state;
    EXPECT_EQ(sheet.At(19, 19), c.bottomRight) << c.painter->ClassName() << " " << c.state;
    EXPECT_EQ(sheet.At(10, 10), kFace) << c.painter->ClassName() << " " << c.state;
  }
}

TEST(StandardAndFlat, CheckBoxFramesAndHeaderCorners) {
  PinnedColors pinned;
  Sheet flat(13, 13);
  // A pressed flat box fills with the button face, inside a frame whose outer bottom-right pixel
  // is the highlight.
  Flat().PaintCheckBox(flat.Canvas(), {0, 0, 13, 13}, vxbsPressed, cbsUnchecked);
  EXPECT_EQ(flat.At(12, 12), kHighlight);
  EXPECT_EQ(flat.At(1, 1), kFace);  // the face colour of a pressed box
  EXPECT_EQ(flat.At(6, 6), kFace);
  // A sunken outer edge: clBtnShadow on the top and left sides, whatever
  // grey the scheme gives it.
  for (COLORREF shadow : {kShadow, RGB(166, 166, 166), RGB(90, 90, 90)}) {
    // Only the button shadow is re-pinned, inside the outer pin, for one loop pass. The other
    // eight colours keep their values from pinned.
    TPinnedSystemColors pinnedShadow({{COLOR_BTNSHADOW, shadow}});
    Sheet box(13, 13);
    Flat().PaintCheckBox(box.Canvas(), {0, 0, 13, 13}, vxbsNormal, cbsUnchecked);
    EXPECT_EQ(box.At(0, 6), shadow);
    EXPECT_EQ(box.At(6, 0), shadow);
    EXPECT_EQ(box.At(12, 6), kHighlight);
  }

  Sheet header(20, 10);
  // With left and right own borders, column 0 shows the face at rows 1 and 8 and the highlight
  // between them. The header frame's corners are cut at the ends of each side.
  Standard().PaintHeaderFrame(header.Canvas(), {0, 0, 20, 10}, vxBorder(bLeft) | vxBorder(bRight), vxAllBorders);
  EXPECT_EQ(header.At(0, 1), kFace);
  EXPECT_EQ(header.At(0, 8), kFace);
  EXPECT_EQ(header.At(0, 4), kHighlight);
  EXPECT_EQ(header.At(19, 0), kHighlight);
  EXPECT_EQ(header.At(19, 1), kFace);
  EXPECT_EQ(header.At(19, 4), kShadow);
}

TEST(StandardAndFlat, ScrollBarParts) {
  PinnedColors pinned;
  for (const TvxCustomLookAndFeelPainter* painter : {&Standard(), &Flat()}) {
    // A disabled thumb draws nothing; a hot part looks like a normal one.
    Sheet thumb(17, 30);
    // A disabled thumb leaves all 510 pixels white.
    painter->PaintScrollBarElement(thumb.Canvas(), false, {0, 0, 17, 30}, sbpThumbnail, vxbsDisabled);
    EXPECT_EQ(thumb.Count(kWhite), 17 * 30) << painter->ClassName();
    for (TvxScrollBarPart part : {sbpLineUp, sbpThumbnail, sbpPageDown}) {
      Sheet hot(17, 17), normal(17, 17);
      // The hot and normal states must give identical pictures. The second check below makes sure
      // they are not both blank.
      painter->PaintScrollBarElement(hot.Canvas(), false, {0, 0, 17, 17}, part, vxbsHot);
      painter->PaintScrollBarElement(normal.Canvas(), false, {0, 0, 17, 17}, part, vxbsNormal);
      EXPECT_TRUE(hot.SameAs(normal)) << painter->ClassName() << " part " << part;
      EXPECT_LT(normal.Count(kWhite), 17 * 17) << painter->ClassName() << " part " << part;
    }
    // A page area is the checkerboard of face and highlight, pressed the
    // one of black and dark shadow.
    Sheet page(8, 8), pressed(8, 8);
    // Page parts use an 8 by 8 two-colour pattern. Normal alternates face and highlight, so (0, 0)
    // and (1, 0) differ. Pressed alternates black and dark shadow.
    painter->PaintScrollBarElement(page.Canvas(), true, {0, 0, 8, 8}, sbpPageUp, vxbsNormal);
    painter->PaintScrollBarElement(pressed.Canvas(), true, {0, 0, 8, 8}, sbpPageUp, vxbsPressed);
    EXPECT_EQ(page.At(0, 0), kFace);
    EXPECT_EQ(page.At(1, 0), kHighlight);
    EXPECT_EQ(pressed.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(pressed.At(0, 1), kDkShadow);
    // The canvas's brush is then solid again, without a bitmap.
    TBitmap tile;
    tile.SetSize(8, 8);
    // A bitmap and a clear style are set first. After the page part is painted, the brush must
    // again be solid with no bitmap, so later fills on the same canvas are not patterned.
    page.Canvas()->BrushObject()->SetBitmap(&tile);
    page.Canvas()->BrushObject()->SetStyle(bsClear);
    painter->PaintScrollBarElement(page.Canvas(), true, {0, 0, 8, 8}, sbpPageDown, vxbsNormal);
    EXPECT_EQ(page.Canvas()->BrushObject()->Bitmap(), nullptr);
    EXPECT_EQ(page.Canvas()->BrushObject()->Style(), bsSolid);
  }
  // The flat arrow button draws the arrow glyph inside a one-pixel ring.
  Sheet arrow(17, 17);
  // The flat down button: highlight at the top-left corner, shadow at the bottom-right corner, and
  // more than five arrow pixels in text colour.
  Flat().PaintScrollBarElement(arrow.Canvas(), false, {0, 0, 17, 17}, sbpLineDown, vxbsNormal);
  EXPECT_EQ(arrow.At(0, 0), kHighlight);
  EXPECT_EQ(arrow.At(16, 16), kShadow);
  EXPECT_GT(arrow.Count(kText), 5);
  // The standard thumb: face, then dark shadow at the outer bottom-right.
  Sheet thumb(17, 30);
  // The standard thumb starts with face at (0, 0), then the highlight one pixel in, and ends with
  // dark shadow at the outer bottom-right corner.
  Standard().PaintScrollBarElement(thumb.Canvas(), false, {0, 0, 17, 30}, sbpThumbnail, vxbsNormal);
  EXPECT_EQ(thumb.At(0, 0), kFace);
  EXPECT_EQ(thumb.At(16, 29), kDkShadow);
  EXPECT_EQ(thumb.At(1, 1), kHighlight);
  EXPECT_EQ(thumb.At(8, 15), kFace);
}

TEST(StandardAndFlat, ExpandButtonsLeaveTheClip) {
  PinnedColors pinned;
  for (const TvxCustomLookAndFeelPainter* painter : {&Standard(), &Flat()}) {
    Sheet sheet(12, 12);
    // The clip is saved, the expand button is painted, and then the whole sheet is filled red. No
    // red survives, so the button takes its full 12 by 12 square out of the clip.
    sheet.Canvas()->PushClipRegion();
    painter->PaintExpandButton(sheet.Canvas(), {0, 0, 12, 12}, false, clDefault);
    sheet.Canvas()->FillAreaWithColor({0, 0, 12, 12}, clRed);
    sheet.Canvas()->PopClipRegion();
    EXPECT_EQ(sheet.Count(RGB(255, 0, 0)), 0) << painter->ClassName();
    EXPECT_GT(sheet.Count(kText), 8) << painter->ClassName();  // the plus
  }
}

TEST(StandardAndFlat, SchedulerCaptionLeavesOutTheNeighboursSides) {
  PinnedColors pinned;
  TvxViewParams params;
  params.Color = clBtnFace;
  // The caption is drawn once with no neighbours and once with neighbours on both sides.
  for (TvxBorders neighbours : {TvxBorders(0), TvxBorders(vxBorder(bLeft) | vxBorder(bRight))}) {
    Sheet sheet(40, 20);
    Standard().PaintSchedulerDayCaption(sheet.Canvas(), {0, 0, 40, 20}, "", neighbours, params, 0, 3, nullptr);
    // The top and bottom black lines are always drawn, but the side lines only when no neighbour
    // shares them.
    const bool sides = neighbours == 0;
    EXPECT_EQ(sheet.At(20, 0), RGB(0, 0, 0));
    EXPECT_EQ(sheet.At(20, 19), RGB(0, 0, 0));
    EXPECT_EQ(sheet.At(0, 10) == RGB(0, 0, 0), sides);
    EXPECT_EQ(sheet.At(39, 10) == RGB(0, 0, 0), sides);
    // Inside the black frame the caption cell's raised edge.
    EXPECT_EQ(sheet.At(20, 1), kHighlight);
  }
}

TEST(StandardAndFlat, GroupBoxFramesStayOutOfLaterFills) {
  PinnedColors pinned;
  for (const TvxCustomLookAndFeelPainter* painter : {&Standard(), &Flat()}) {
    Sheet sheet(30, 30);
    // As with the expand buttons, the frame takes itself out of the clip. The red fill after it
    // reaches the inside, at (15, 15), but not the shadow and highlight lines at columns 0 and 1.
    sheet.Canvas()->PushClipRegion();
    painter->PaintGroupBoxFrame(sheet.Canvas(), {0, 0, 30, 30}, 0, vxgcpTop, vxAllBorders);
    sheet.Canvas()->FillAreaWithColor({0, 0, 30, 30}, clRed);
    sheet.Canvas()->PopClipRegion();
    EXPECT_EQ(sheet.At(0, 10), kShadow) << painter->ClassName();
    EXPECT_EQ(sheet.At(1, 10), kHighlight) << painter->ClassName();
    EXPECT_EQ(sheet.At(15, 15), RGB(255, 0, 0)) << painter->ClassName();
  }
  // The standard frame's shadow ends a pixel early, where its highlight
  // copy takes the right and bottom edges.
  Sheet standard(30, 30);
  // Without the clip step, column 29 is the highlight copy and column 28 is where the standard
  // shadow ends.
  Standard().PaintGroupBoxFrame(standard.Canvas(), {0, 0, 30, 30}, 0, vxgcpTop, vxAllBorders);
  EXPECT_EQ(standard.At(29, 10), kHighlight);
  EXPECT_EQ(standard.At(28, 10), kShadow);
}

// --- Class references ------------------------------------------------------------------------

// Overrides one elementary step each.
class TRedFacePainter : public TvxStandardLookAndFeelPainter {
 public:
  static const TRedFacePainter& Painter() {
    static const TRedFacePainter painter;
    return painter;
  }
  // This painter changes four elementary steps and nothing else: the face colour, the border
  // width, the header border width and the filter close button extent.
  TColor ButtonFaceColor(TvxButtonState) const override { return clRed; }
  int BorderWidth() const override { return 4; }
  int HeaderBorderWidth() const override { return 3; }
  TPoint FilterCloseButtonExtent() const override { return {10, 10}; }
};

class TWideFlatPainter : public TvxFlatLookAndFeelPainter {
 public:
  static const TWideFlatPainter& Painter() {
    static const TWideFlatPainter painter;
    return painter;
  }
  // Only the border width changes, to 6. The next test shows the flat separator does not read it.
  int BorderWidth() const override { return 6; }
};

TEST(ClassReference, AnOverriddenStepChangesTheCompositeOperations) {
  PinnedColors pinned;
  // The painter is held through TvxLookAndFeelPainterClass, the same type the registry stores. The
  // operations are reached through that pointer, not through the derived class.
  const TvxLookAndFeelPainterClass painter = &TRedFacePainter::Painter();
  Sheet button(20, 20);
  painter->PaintPushButton(button.Canvas(), {0, 0, 20, 20}, "", vxbsNormal, true, clDefault, clDefault, false);
  // The push button and arrow button fill with the overridden red face, while the standard frame
  // colours stay.
  EXPECT_EQ(button.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(button.At(0, 0), kHighlight);  // the standard frame stays
  Sheet arrow(20, 20);
  painter->PaintArrowButton(arrow.Canvas(), {0, 0, 20, 20}, vxbsNormal, adUp, true);
  EXPECT_EQ(arrow.At(10, 2), RGB(255, 0, 0));
  // The separator band follows the border width it is called with: four
  // pixels, the highlight copy over all but the first.
  Sheet separator(20, 20);
  // The separator takes its band width from the override, 4. On row 5 it is one shadow pixel
  // followed by three highlight pixels.
  painter->PaintSeparator(separator.Canvas(), {0, 0, 20, 20}, true);
  EXPECT_EQ(separator.CountIn({0, 5, 20, 6}, kShadow), 1);
  EXPECT_EQ(separator.CountIn({0, 5, 20, 6}, kHighlight), 3);
  // A header border width of 3 trims every side: 0..20 becomes 3..17.
  EXPECT_EQ(painter->HeaderContentBounds({0, 0, 20, 20}, vxAllBorders), TRect(3, 3, 17, 17));
  // 10 + 4 + 2 × 3 = 20, the same sum that gave 19 for 13 with width 1 in the table.
  EXPECT_EQ(painter->HeaderHeightForText(10), 20);
  // A qualified call runs the base's step with this painter's sizes.
  EXPECT_EQ(painter->TvxCustomLookAndFeelPainter::HeaderHeightForText(10), 20);
  // The style id is inherited unchanged from the standard painter.
  EXPECT_EQ(painter->StyleId(), lfsStandard);
}

TEST(ClassReference, RunningOnAnotherClassUsesThatClassesSteps) {
  PinnedColors pinned;
  // The flat separator runs on the standard painter: two pixels, whatever
  // the flat descendant's border width.
  Sheet wide(20, 20), flat(20, 20);
  // The wide flat painter's border width of 6 has no effect, and its separator is pixel for pixel
  // the flat one.
  TWideFlatPainter::Painter().PaintSeparator(wide.Canvas(), {0, 0, 20, 20}, false);
  Flat().PaintSeparator(flat.Canvas(), {0, 0, 20, 20}, false);
  EXPECT_TRUE(wide.SameAs(flat));
  // The standard group toggle button is the base's, run on the flat painter.
  Sheet standard(15, 15), onFlat(15, 15);
  // The standard and flat group toggle buttons must match pixel for pixel. Its outer bottom-right
  // corner is plain shadow.
  Standard().PaintGroupToggleButton(standard.Canvas(), {0, 0, 15, 15}, true, vxbsNormal);
  Flat().PaintGroupToggleButton(onFlat.Canvas(), {0, 0, 15, 15}, true, vxbsNormal);
  EXPECT_TRUE(standard.SameAs(onFlat));
  EXPECT_EQ(standard.At(14, 14), kShadow);
}

}  // namespace

}  // namespace painters_test
