// The native-theme painter, in child processes: with visual styles off
// every operation must answer and draw exactly as the standard painter does,
// apart from the answers it gives whatever the theme; with Wine's light
// theme on it draws each themed family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "LightTheme.h"
#include "PainterPicture.h"
#include "PixelBounds.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "foundation/vxModules.h"
#include "platform/ColorContrast.h"

namespace {

// Native() is the painter under test and Standard() the painter it is compared with. Both are
// fetched through Painter() at each use, so every case and every answer below goes through
// whatever those calls return.
const auto& Native() { return TvxWinXPLookAndFeelPainter::Painter(); }
const auto& Standard() { return TvxStandardLookAndFeelPainter::Painter(); }

using Drawing = std::function<void(const TvxCustomLookAndFeelPainter& p, TvxCanvas* canvas)>;

// What a case draws on white while a theme is on: something, nothing (the
// theme leaves that part to others), or either (a part the theme may leave
// transparent).
enum ThemedLook { kDraws, kBlank, kMayBeBlank };

// DrawCase pairs a name, shown through SCOPED_TRACE, with a drawing that takes the painter as a
// parameter. One case can therefore be run against the native and the standard painter alike.
// themed defaults to kDraws, so only the cases that name another look change what the themed run
// expects.
struct DrawCase {
  const char* name;
  Drawing draw;
  ThemedLook themed = kDraws;
};

// kBox runs from (4, 4) to (40, 28). This leaves a margin inside the 64 by 40 pictures, so a
// drawing that strays just outside the box still lands in the compared and counted pixels.
const TRect kBox(4, 4, 40, 28);
// The five button states. Every per-state family is drawn in each of them, and the same list
// drives the per-state answer comparisons.
const TvxButtonState kStates[] = {vxbsDefault, vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled};

// A single function-static font is given the same name and height on every call. Every caption
// case therefore draws with one shared font object of the same face and size.
TFont* CaptionFont() {
  static TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  return &font;
}

// View parameters with a null first member and clWindow, shared by the scheduler cases that take a
// TvxAreaViewParams.
const TvxAreaViewParams kWindowArea{nullptr, clWindow};

// The list is built afresh on each call. Per-state families come first, some multiplied by check
// values, scroll bar parts, thumb shapes or a flag. Then come the families driven by a record
// state, an indicator kind, a neighbour set or a flag, and last the single cases. Each lambda
// captures its loop values by copy, so it keeps its own arguments after the loops end.
std::vector<DrawCase> DrawCases() {
  std::vector<DrawCase> cases;
  // This loop runs once per entry of kStates. For example, the scroll bar family alone adds
  // (sbpPageDown - sbpLineUp + 1) × 2 cases for each state.
  for (TvxButtonState s : kStates) {
    cases.push_back({"PaintArrowButton", [s](auto& p, TvxCanvas* c) { p.PaintArrowButton(c, kBox, s, adUp, true); }});
    cases.push_back({"PaintArrowButtonFace", [s](auto& p, TvxCanvas* c) { p.PaintArrowButtonFace(c, kBox, s); }});
    // Without a caption: its place follows the fixed text indent and shift.
    cases.push_back({"PaintPushButton", [s](auto& p, TvxCanvas* c) {
                       // The caption is empty and both colours are clDefault, so only the button
                       // itself is compared, not any text.
                       p.PaintPushButton(c, kBox, "", s, true, clDefault, clDefault, false);
                     }});
    // The boolean argument is true only for the hot state, so it agrees with the state passed
    // after it.
    cases.push_back({"PaintGroupToggleButton",
                     [s](auto& p, TvxCanvas* c) { p.PaintGroupToggleButton(c, kBox, s == vxbsHot, s); }});
    // Each check mark and radio button is drawn both unchecked and checked, which gives ten cases
    // per family over the five states.
    for (bool checked : {false, true}) {
      cases.push_back(
          {"PaintCheckMark", [s, checked](auto& p, TvxCanvas* c) { p.PaintCheckMark(c, kBox, s, checked, clDefault); }});
      cases.push_back({"PaintRadioButton", [s, checked](auto& p, TvxCanvas* c) {
                         // The radio button is placed by a point, (5, 6), rather than by a
                         // rectangle.
                         p.PaintRadioButton(c, 5, 6, s, checked, false, clDefault);
                       }});
    }
    // The themed check mark draws the box's frame itself.
    cases.push_back({"PaintCheckBoxFrame", [s](auto& p, TvxCanvas* c) { p.PaintCheckBoxFrame(c, kBox, s); }, kBlank});
    cases.push_back({"PaintFilterCloseButton", [s](auto& p, TvxCanvas* c) { p.PaintFilterCloseButton(c, kBox, s); }});
    cases.push_back({"PaintFilterDropDownButton",
                     [s](auto& p, TvxCanvas* c) { p.PaintFilterDropDownButton(c, kBox, s, false); }});
    // part runs as an int from sbpLineUp to sbpPageDown and is cast back at the call. Every part
    // in that range is drawn vertically and horizontally.
    for (int part = sbpLineUp; part <= sbpPageDown; ++part)
      for (bool horizontal : {false, true})
        cases.push_back({"PaintScrollBarElement", [s, part, horizontal](auto& p, TvxCanvas* c) {
                           p.PaintScrollBarElement(c, horizontal, kBox, TvxScrollBarPart(part), s);
                         }});
    // The thumb shapes are drawn in an 11 by 20 rect instead of kBox, once for each shape.
    for (int shape : {vxtsPointedTop, vxtsPointedBottom, vxtsBox})
      cases.push_back({"PaintTrackBarThumb", [s, shape](auto& p, TvxCanvas* c) {
                         p.PaintTrackBarThumb(c, TRect(4, 4, 15, 24), s, true, shape, clDefault);
                       }});
    // The flag goes to the navigation button, the header and the tab, each taking it in its own
    // parameter. Both values are drawn for all three.
    for (bool flag : {false, true}) {
      cases.push_back({"PaintSchedulerNavigationButton", [s, flag](auto& p, TvxCanvas* c) {
                         p.PaintSchedulerNavigationButton(c, TRect(4, 4, 24, 36), TRect(10, 16, 15, 25), flag, s);
                       }});
      // The header carries the caption "Nom" in the shared font. The flag is passed as its final
      // argument.
      cases.push_back({"PaintHeader", [s, flag](auto& p, TvxCanvas* c) {
                         p.PaintHeader(c, kBox, kBox, 0, vxAllBorders, s, taCenter, tlCenter, false, false, "Nom",
                                       CaptionFont(), clDefault, clBtnFace, nullptr, flag);
                       }});
      cases.push_back({"PaintTab", [s, flag](auto& p, TvxCanvas* c) {
                         p.PaintTab(c, kBox, vxAllBorders, "Tab", s, flag, CaptionFont(), clDefault, clBtnFace, false);
                       }});
    }
    // The header section has a caption and explicit text and face colours. The themed run requires
    // it to leave at least one pixel non-white.
    cases.push_back({"PaintHeaderSection", [s](auto& p, TvxCanvas* c) {
                       p.PaintHeaderSection(c, kBox, kBox, 0, vxAllBorders, s, taLeftJustify, tlCenter, false, true,
                                            "Section", CaptionFont(), clBtnText, clBtnFace);
                     }});
    // A disabled tool button may be transparent.
    cases.push_back({"PaintNavigatorPushButton", [s](auto& p, TvxCanvas* c) { p.PaintNavigatorPushButton(c, kBox, s); },
                     s == vxbsDisabled ? kMayBeBlank : kDraws});
  }
  // Record states 0 to 3 on sides 0 and 1 give eight caption cases. They are added once, not once
  // per button state.
  for (int recordState = 0; recordState < 4; ++recordState)
    for (int side : {0, 1})
      cases.push_back({"PaintLayoutViewRecordCaption", [recordState, side](auto& p, TvxCanvas* c) {
                         p.PaintLayoutViewRecordCaption(c, kBox, side, recordState);
                       }});
  // Indicator kinds 0 through 6 inclusive give seven cases.
  for (int kind = 0; kind <= 6; ++kind)
    cases.push_back({"PaintIndicatorCell", [kind](auto& p, TvxCanvas* c) {
                       p.PaintIndicatorCell(c, TRect(4, 4, 20, 24), kind, clBtnFace, nullptr);
                     }});
  // Neighbours: none, left, right, both.
  for (TvxBorders neighbours : {0, int(vxpaint::Left), int(vxpaint::Right), vxpaint::Left | vxpaint::Right})
    cases.push_back({"PaintSchedulerDayCaption", [neighbours](auto& p, TvxCanvas* c) {
                       // The parameters are built inside the lambda, so each call starts from a
                       // default TvxViewParams with only the colour, font and text colour set.
                       TvxViewParams params;
                       params.Color = clBtnFace;
                       params.Font = CaptionFont();
                       params.TextColor = clBtnText;
                       p.PaintSchedulerDayCaption(c, kBox, "Lundi", neighbours, params, vxsaBoth, 4, nullptr);
                     }});
  // Each family in this loop is added twice, once for each flag value.
  for (bool flag : {false, true}) {
    cases.push_back({"PaintSeparator", [flag](auto& p, TvxCanvas* c) { p.PaintSeparator(c, kBox, flag); }});
    cases.push_back({"PaintExpandButton", [flag](auto& p, TvxCanvas* c) {
                       p.PaintExpandButton(c, TRect(4, 4, 13, 13), flag, clWindow);
                     }});
    cases.push_back({"PaintSmallExpandButton", [flag](auto& p, TvxCanvas* c) {
                       p.PaintSmallExpandButton(c, TRect(4, 4, 11, 11), flag, clBtnShadow, clWindow);
                     }});
    cases.push_back({"PaintGroupBoxFrame", [flag](auto& p, TvxCanvas* c) {
                       // The flag picks the frame's third argument: 1 when set, 2 when not.
                       p.PaintGroupBoxFrame(c, kBox, flag ? 1 : 2, vxgcpTop, vxAllBorders);
                     }});
    cases.push_back({"PaintTrackBarTrack", [flag](auto& p, TvxCanvas* c) {
                       // One flag feeds all three boolean arguments, so only the all-false and
                       // all-true combinations are drawn.
                       p.PaintTrackBarTrack(c, kBox, TRect(10, 10, 20, 14), flag, flag, flag, clDefault);
                     }});
    cases.push_back({"PaintSortMark", [flag](auto& p, TvxCanvas* c) { p.PaintSortMark(c, kBox, flag); }});
    cases.push_back({"PaintTabStripBackground", [flag](auto& p, TvxCanvas* c) {
                       // The flag also picks the strip's side: bottom when set, right when not.
                       p.PaintTabStripBackground(c, kBox, flag ? vxpaint::Bottom : vxpaint::Right, flag);
                     }});
    cases.push_back({"PaintTabEdge",
                     [flag](auto& p, TvxCanvas* c) { p.PaintTabEdge(c, kBox, bLeft, vxAllBorders, flag); }, kBlank});
    cases.push_back({"PaintSchedulerEventProgressBar", [flag](auto& p, TvxCanvas* c) {
                       p.PaintSchedulerEventProgressBar(c, kBox, TRect(6, 6, 20, 26), kWindowArea, flag);
                     }});
    cases.push_back({"PaintSchedulerSplitterEdge", [flag](auto& p, TvxCanvas* c) {
                       p.PaintSchedulerSplitterEdge(c, kBox, kWindowArea, flag);
                     }});
    // The splitter counts as blank under the theme for both flag values.
    cases.push_back({"PaintSplitter",
                     [flag](auto& p, TvxCanvas* c) { p.PaintSplitter(c, kBox, flag, false, flag); }, kBlank});
  }
  cases.push_back({"PaintFooterCellWithFrame", [](auto& p, TvxCanvas* c) {
                     p.PaintFooterCellWithFrame(c, kBox, taRightJustify, tlCenter, false, "12", CaptionFont(),
                                                clBtnText, clWindow, nullptr);
                   }});
  cases.push_back({"PaintHeaderPanelFiller", [](auto& p, TvxCanvas* c) {
                     // kBox is copied into a local, so whatever the call does with its rect
                     // argument never reaches the shared constant.
                     TRect r = kBox;
                     p.PaintHeaderPanelFiller(c, r);
                   }});
  // Without a control the parent's background has nothing to draw.
  for (TColor color : {clRed, clDefault})
    cases.push_back({"PaintGroupBoxBackground",
                     [color](auto& p, TvxCanvas* c) { p.PaintGroupBoxBackground(c, nullptr, kBox, color, clNone); },
                     color == clDefault ? kBlank : kDraws});
  // The last three cases take only a canvas and kBox.
  cases.push_back({"PaintBorder", [](auto& p, TvxCanvas* c) { p.PaintBorder(c, kBox); }});
  cases.push_back({"PaintFooterFrame", [](auto& p, TvxCanvas* c) { p.PaintFooterFrame(c, kBox); }});
  cases.push_back({"PaintSizeGrip", [](auto& p, TvxCanvas* c) { p.PaintSizeGrip(c, kBox); }});
  return cases;
}

// The walk covers a's height and width only, so both pictures must have the same size, as every
// caller makes them. The comparison returns false at the first pixel that differs.
bool SamePixels(TPainterPicture& a, TPainterPicture& b) {
  for (int y = 0; y < a.bitmap.Height(); ++y)
    for (int x = 0; x < a.bitmap.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// This runs only in a child process that has QE_THEME_CHILD set and no visual styles, which is the
// run the parent test below asks for with styles off. Anywhere else it skips.
TEST(NativePainterChild, WithoutThemeAnswersAsTheStandardPainter) {
  if (!std::getenv("QE_THEME_CHILD") || ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  // The modules object lives for the whole test, and every answer and drawing below is taken while
  // it exists.
  TvxFoundationModules modules;
  // vdThemeClassesUsable must answer false for an empty mask here, or the test stops before
  // comparing anything.
  ASSERT_FALSE(vdThemeClassesUsable(0));
  // Answers given whatever the theme.
  EXPECT_EQ(Native().StyleId(), lfsNative);
  // These answers are fixed values rather than the standard painter's, so they are checked against
  // constants instead of being compared.
  EXPECT_EQ(Native().ButtonTextIndent(), 2);
  EXPECT_EQ(Native().ButtonPressedTextShift(), 0);
  EXPECT_TRUE(Native().CanHotTrackButtons());
  EXPECT_FALSE(Native().ExpandButtonPaintedFirst());
  EXPECT_FALSE(Native().FooterCellsPaintedFirst());
  {
    // No inverted pressed look, and no fallback to the standard one.
    TPainterPicture pressed(64, 40);
    // The picture starts white and must stay white in all 64 × 40 = 2560 pixels. The call neither
    // inverts the header nor draws the standard pressed look.
    Native().PaintHeaderPressedLook(pressed.canvas.get(), kBox);
    EXPECT_EQ(pressed.Count(RGB(255, 255, 255)), 64 * 40);
  }

  // From here on, every measurement and colour must equal the standard painter's, because no theme
  // is on.
  EXPECT_EQ(Native().RedrawsOnResize(), Standard().RedrawsOnResize());
  EXPECT_EQ(Native().BorderWidth(), Standard().BorderWidth());
  for (TvxButtonState s : kStates) {
    // The numeric state appears in failure messages, so a mismatch names the state it happened in.
    SCOPED_TRACE(int(s));
    EXPECT_EQ(Native().ButtonBorderWidth(s), Standard().ButtonBorderWidth(s));
    EXPECT_EQ(Native().ButtonFaceColor(s), Standard().ButtonFaceColor(s));
    EXPECT_EQ(Native().ButtonGlyphColor(s, clRed), Standard().ButtonGlyphColor(s, clRed));
  }
  // This picture supplies a canvas to the measurements that take one. Nothing drawn on it is
  // compared.
  TPainterPicture picture(64, 40);
  EXPECT_EQ(Native().ButtonFocusBounds(picture.canvas.get(), kBox),
            Standard().ButtonFocusBounds(picture.canvas.get(), kBox));
  EXPECT_EQ(Native().ExpandButtonExtent(), Standard().ExpandButtonExtent());
  EXPECT_EQ(Native().SmallExpandButtonExtent(), Standard().SmallExpandButtonExtent());
  EXPECT_EQ(Native().GroupToggleButtonExtent(), Standard().GroupToggleButtonExtent());
  EXPECT_EQ(Native().CheckBoxFrameWidth(), Standard().CheckBoxFrameWidth());
  EXPECT_EQ(Native().CheckBoxGlyphExtent(), Standard().CheckBoxGlyphExtent());
  EXPECT_EQ(Native().RadioButtonExtent(), Standard().RadioButtonExtent());
  EXPECT_EQ(Native().HeaderBorderWidth(), Standard().HeaderBorderWidth());
  EXPECT_EQ(Native().FooterBorderWidth(), Standard().FooterBorderWidth());
  EXPECT_EQ(Native().FooterCellBorderWidth(), Standard().FooterCellBorderWidth());
  EXPECT_EQ(Native().FooterCellSpacing(), Standard().FooterCellSpacing());
  EXPECT_EQ(Native().FilterActivateButtonExtent(), Standard().FilterActivateButtonExtent());
  EXPECT_EQ(Native().FilterCloseButtonExtent(), Standard().FilterCloseButtonExtent());
  for (bool horizontal : {false, true})
    EXPECT_EQ(Native().ScrollBarMinThumbLength(horizontal), Standard().ScrollBarMinThumbLength(horizontal));
  EXPECT_EQ(Native().SizeGripExtent(), Standard().SizeGripExtent());
  EXPECT_EQ(Native().TabCloseButtonExtent(), Standard().TabCloseButtonExtent());
  for (bool enabled : {false, true})
    EXPECT_EQ(Native().GroupBoxCaptionTextColor(enabled, vxgcpTop),
              Standard().GroupBoxCaptionTextColor(enabled, vxgcpTop));
  EXPECT_EQ(Native().SchedulerFrameColor(), Standard().SchedulerFrameColor());
  EXPECT_EQ(Native().SchedulerAccentColor(), Standard().SchedulerAccentColor());
  EXPECT_EQ(Native().SchedulerEventProgressMargins(), Standard().SchedulerEventProgressMargins());
  // The (count, index) pairs cover a lone button and the first, middle and last of three grouped
  // buttons.
  for (auto [count, index] : {std::pair{1, 0}, {3, 0}, {3, 1}, {3, 2}}) {
    EXPECT_EQ(Native().GroupedButtonContentBounds(kBox, count, index),
              Standard().GroupedButtonContentBounds(kBox, count, index));
    EXPECT_EQ(Native().ButtonGroupBorderWidths(count, index), Standard().ButtonGroupBorderWidths(count, index));
  }
  // The points are the box's top-left pixel, an inner point, its last pixel (39, 27), the
  // exclusive corner (40, 28) and a point just left of it. The two painters must agree on the
  // edges as well.
  for (TPoint point : {TPoint(4, 4), TPoint(20, 16), TPoint(39, 27), TPoint(40, 28), TPoint(3, 10)})
    EXPECT_EQ(Native().IsPointOnGroupToggleButton(kBox, point), Standard().IsPointOnGroupToggleButton(kBox, point));
  for (TvxButtonState s : kStates) {
    EXPECT_EQ(Native().HeaderSectionBorderWidth(s), Standard().HeaderSectionBorderWidth(s));
    EXPECT_EQ(Native().HeaderSectionContentBounds(kBox, s), Standard().HeaderSectionContentBounds(kBox, s));
  }
  EXPECT_EQ(Native().HeaderExtraIndent(), Standard().HeaderExtraIndent());
  EXPECT_EQ(Native().SortMarkExtent(), Standard().SortMarkExtent());
  for (bool vertical : {false, true}) {
    EXPECT_EQ(Native().CanPaintTab(vertical), Standard().CanPaintTab(vertical));
    EXPECT_EQ(Native().HotTracksTabs(vertical), Standard().HotTracksTabs(vertical));
    EXPECT_EQ(Native().TabEdgeWidth(vertical), Standard().TabEdgeWidth(vertical));
  }
  for (bool horizontal : {false, true})
    for (int shape : {vxtsPointedTop, vxtsPointedBottom, vxtsBox}) {
      // Each painter corrects its own copy of kBox in place, and the two results must be equal.
      TRect native = kBox, standard = kBox;
      Native().CorrectTrackBarThumbBounds(picture.canvas.get(), native, horizontal, shape);
      Standard().CorrectTrackBarThumbBounds(picture.canvas.get(), standard, horizontal, shape);
      EXPECT_EQ(native, standard);
    }

  // Every case is drawn on fresh white pictures of equal size. Native and standard must match
  // pixel for pixel, whatever themed look the case names.
  for (const DrawCase& c : DrawCases()) {
    SCOPED_TRACE(c.name);
    TPainterPicture native(64, 40), standard(64, 40);
    c.draw(Native(), native.canvas.get());
    c.draw(Standard(), standard.canvas.get());
    EXPECT_TRUE(SamePixels(native, standard));
  }
}

// This runs only in a child with visual styles. It requires the button and scroll bar theme
// classes to be usable before checking anything.
TEST(NativePainterChild, DrawsEveryThemedFamily) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  ASSERT_TRUE(vdThemeClassesUsable(vdThemeClassBit(tcButton) | vdThemeClassBit(tcScrollBar)));
  // Themed answers come from the theme, not the fallbacks.
  EXPECT_EQ(Native().BorderWidth(), 1);
  EXPECT_EQ(Native().CheckBoxFrameWidth(), 0);
  const TSize radio = Native().RadioButtonExtent();
  EXPECT_GT(radio.cx, 0);
  EXPECT_GT(radio.cy, 0);
  // The shortest thumb is at least 8 pixels. The separator test below derives the exact value.
  EXPECT_GE(Native().ScrollBarMinThumbLength(false), 8);
  // Each family draws something on white, and the parts the theme leaves
  // to others draw nothing.
  for (const DrawCase& c : DrawCases()) {
    SCOPED_TRACE(c.name);
    TPainterPicture picture(64, 40);
    c.draw(Native(), picture.canvas.get());
    // White pixels are counted over the whole 2560-pixel picture. kBlank requires all of them to
    // be white, and kDraws requires at least one that is not. kMayBeBlank cases are drawn but not
    // checked.
    const int white = picture.Count(RGB(255, 255, 255));
    if (c.themed == kBlank) {
      EXPECT_EQ(white, 64 * 40);
    } else if (c.themed == kDraws) {
      EXPECT_LT(white, 64 * 40);
    }
  }
}

// This requires the header and tab theme classes. It checks fixed themed answers and then
// measurements that depend on the theme's own sizes.
TEST(NativePainterChild, ThemedHeadersTabsAndBarsMeasureByTheTheme) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  ASSERT_TRUE(vdThemeClassesUsable(vdThemeClassBit(tcHeader) | vdThemeClassBit(tcTab)));
  EXPECT_EQ(Native().SchedulerAccentColor(), TColor(0xD5FFFF));
  EXPECT_EQ(Native().SchedulerEventProgressMargins(), TRect(3, 3, 3, 3));
  EXPECT_EQ(Native().SortMarkExtent(), TPoint(7, 8));
  EXPECT_EQ(Native().HeaderExtraIndent(), 1);
  // A themed section has one border width, pressed or not.
  const int border = Native().HeaderBorderWidth();
  // For every state, the section border equals the header border, and the content bounds are kBox
  // shrunk by that border on each side.
  for (TvxButtonState s : kStates) {
    EXPECT_EQ(Native().HeaderSectionBorderWidth(s), border);
    EXPECT_EQ(Native().HeaderSectionContentBounds(kBox, s), vxInflatedRect(kBox, -border, -border));
  }
  for (bool vertical : {false, true}) {
    EXPECT_TRUE(Native().CanPaintTab(vertical));
    EXPECT_TRUE(Native().HotTracksTabs(vertical));
    EXPECT_EQ(Native().TabEdgeWidth(vertical), 1);
  }
  // (22, 16), inside the box, counts as on the toggle button. A point two pixels right of the box
  // at its top row does not.
  EXPECT_TRUE(Native().IsPointOnGroupToggleButton(kBox, TPoint(22, 16)));
  EXPECT_FALSE(Native().IsPointOnGroupToggleButton(kBox, TPoint(kBox.Right + 2, kBox.Top)));
  // The thumb keeps its centre.
  TPainterPicture picture(64, 40);
  // The track is 20 wide and 40 high. The thumb starts as the whole track and is corrected as a
  // horizontal box thumb. Edge sums are compared so that the centre may drift by at most half a
  // pixel. For example, the track's Left + Right is 40, so the thumb's must be 39, 40 or 41.
  const TRect track(10, 0, 30, 40);
  TRect thumb = track;
  Native().CorrectTrackBarThumbBounds(picture.canvas.get(), thumb, true, vxtsBox);
  EXPECT_FALSE(thumb.IsEmpty());
  EXPECT_LE(std::abs((thumb.Left + thumb.Right) - (track.Left + track.Right)), 1);
  EXPECT_LE(std::abs((thumb.Top + thumb.Bottom) - (track.Top + track.Bottom)), 1);
}

// The radio circle in the theme's states: unchecked normal 1, hot 2,
// pressed 3, disabled 4; checked 5 to 8 in the same order.
TEST(NativePainterChild, RadioButtonStatesAreTheThemesStates) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  // The button class is opened directly so the test can draw the theme's own part for comparison.
  HTHEME theme = vdOpenThemeClass(tcButton);
  ASSERT_TRUE(theme);
  const TSize size = Native().RadioButtonExtent();
  const RECT r{0, 0, size.cx, size.cy};
  // Each entry pairs a painter state with the theme state numbers for its unchecked and checked
  // circle.
  const struct {
    TvxButtonState state;
    int unchecked, checked;
  } cases[] = {{vxbsDisabled, 4, 8}, {vxbsNormal, 1, 5}, {vxbsPressed, 3, 7}, {vxbsHot, 2, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    // The pictures are sized to the radio extent, so the circle fills them and SamePixels compares
    // nothing else.
    TPainterPicture unchecked(size.cx, size.cy), checked(size.cx, size.cy);
    for (bool isChecked : {false, true}) {
      TPainterPicture& painted = isChecked ? checked : unchecked;
      TPainterPicture themed(size.cx, size.cy);
      Native().PaintRadioButton(painted.canvas.get(), 0, 0, c.state, isChecked, false, clDefault);
      // The theme draws part 2 of the button class in the expected state, into a picture of the
      // same size.
      vdUxDrawThemeBackground(theme, themed.DC(), 2, isChecked ? c.checked : c.unchecked, &r, nullptr);
      EXPECT_TRUE(SamePixels(painted, themed)) << isChecked;
    }
    // The checked and unchecked pictures must differ, so a painter that draws one look for both
    // states fails here.
    EXPECT_FALSE(SamePixels(unchecked, checked));
  }
}

// A separator whose flag is set is the toolbar's part 5, the other its part
// 6; the shortest thumb measures the gripper (part 8 with the flag, else 9)
// by its height with the flag and its width without; the glyph colour is
// the button's text colour as the theme gives it.
TEST(NativePainterChild, SeparatorThumbAndGlyphColourAreTheThemesParts) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  // Three theme classes are opened, and the test stops if any of them failed to open.
  HTHEME toolBar = vdOpenThemeClass(tcToolBar), scrollBar = vdOpenThemeClass(tcScrollBar),
         button = vdOpenThemeClass(tcButton);
  ASSERT_TRUE(toolBar && scrollBar && button);
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    TPainterPicture painted(64, 40), themed(64, 40);
    Native().PaintSeparator(painted.canvas.get(), kBox, flag);
    const RECT r = kBox;
    // The theme draws part 5 or part 6, in state 1, into the same rect, and the whole pictures are
    // compared.
    vdUxDrawThemeBackground(toolBar, themed.DC(), flag ? 5 : 6, 1, &r, nullptr);
    EXPECT_TRUE(SamePixels(painted, themed));

    // This recomputes the expected minimum thumb length by the rule stated above. It starts from
    // the gripper's minimum size along the flagged axis, raises that to its true size plus 4 when
    // the true size can be read, and keeps it at 8 or more. For example, a minimum height of 6 and
    // a true height of 8 give max(6, 12) = 12.
    SIZE minimum{}, actual{};
    const int gripper = flag ? 8 : 9;
    ASSERT_TRUE(SUCCEEDED(vdUxGetThemePartSizeNoRect(scrollBar, nullptr, gripper, 1, TS_MIN, minimum)));
    int expected = flag ? minimum.cy : minimum.cx;
    if (SUCCEEDED(vdUxGetThemePartSizeNoRect(scrollBar, nullptr, gripper, 1, TS_TRUE, actual)))
      expected = std::max(expected, int(flag ? actual.cy : actual.cx) + 4);
    EXPECT_EQ(Native().ScrollBarMinThumbLength(flag), std::max(8, expected));
  }
  const struct {
    TvxButtonState state;
    int themeState;
  } states[] = {{vxbsDefault, 5}, {vxbsNormal, 1}, {vxbsHot, 2}, {vxbsPressed, 3}, {vxbsDisabled, 4}};
  for (const auto& c : states) {
    COLORREF text = 0;
    // Colour property 3803 is read for part 1 in each theme state. A state for which the theme
    // gives no colour is skipped rather than failed.
    if (SUCCEEDED(vdUxGetThemeColor(button, 1, c.themeState, 3803, &text))) {
      EXPECT_EQ(Native().ButtonGlyphColor(c.state, clRed), TColor(text)) << int(c.state);
    }
  }
}

// A vertical tab is the horizontal one with rows and columns swapped.
TEST(NativePainterChild, VerticalTabIsTheHorizontalOneAcross) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  // The horizontal tab is 40 by 22 and the vertical one 22 by 40.
  constexpr int kLong = 40, kShort = 22;
  for (TvxBorders borders : {int(vxAllBorders), vxpaint::Left | vxpaint::Top | vxpaint::Right})
    for (TvxButtonState s : {vxbsNormal, vxbsPressed}) {
      TPainterPicture flat(kLong, kShort), across(kShort, kLong);
      Native().PaintTab(flat.canvas.get(), TRect(0, 0, kLong, kShort), borders, "", s, false, nullptr, clDefault,
                        clDefault, false);
      // The borders are swapped as left with top and right with bottom. For example,
      // Left|Top|Right becomes Top|Left|Bottom.
      const TvxBorders swapped = ((borders & vxpaint::Left) ? vxpaint::Top : 0) |
                                 ((borders & vxpaint::Top) ? vxpaint::Left : 0) |
                                 ((borders & vxpaint::Right) ? vxpaint::Bottom : 0) |
                                 ((borders & vxpaint::Bottom) ? vxpaint::Right : 0);
      // The vertical tab is drawn in the transposed rect with the flag set.
      Native().PaintTab(across.canvas.get(), TRect(0, 0, kShort, kLong), swapped, "", s, true, nullptr, clDefault,
                        clDefault, false);
      // Every pixel (x, y) of the flat tab is compared with (y, x) of the vertical one, so the
      // transposition must be exact.
      int differing = 0;
      for (int y = 0; y < kShort; ++y)
        for (int x = 0; x < kLong; ++x) differing += flat.At(x, y) != across.At(y, x);
      EXPECT_EQ(differing, 0);
      // The tab must also draw something, so two blank pictures cannot pass.
      EXPECT_LT(flat.Count(RGB(255, 255, 255)), kLong * kShort);
    }
}

// A pressed themed header moves its text one pixel right and down, and
// nothing inverts it.
TEST(NativePainterChild, PressedHeaderShiftsItsText) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  // These hold the text bounds for the normal header (index 0) and the pressed one (index 1).
  TRect textAt[2];
  for (int pressed = 0; pressed < 2; ++pressed) {
    // The bare and captioned headers differ only in their caption, so the pixels that differ
    // between them bound the text.
    TPainterPicture bare(64, 40), captioned(64, 40);
    for (TPainterPicture* picture : {&bare, &captioned})
      Native().PaintHeader(picture->canvas.get(), kBox, kBox, 0, vxAllBorders, pressed ? vxbsPressed : vxbsNormal,
                           taCenter, tlCenter, false, false, picture == &bare ? "" : "Nom", CaptionFont(), clDefault,
                           clBtnFace, nullptr);
    textAt[pressed] = PixelBounds(64, 40, [&](int x, int y) { return bare.At(x, y) != captioned.At(x, y); });
    ASSERT_FALSE(textAt[pressed].IsEmpty());
    // Applying the pressed look to the bare header must change nothing: it must still equal a
    // freshly drawn header without a caption.
    Native().PaintHeaderPressedLook(bare.canvas.get(), kBox);
    TPainterPicture again(64, 40);
    Native().PaintHeader(again.canvas.get(), kBox, kBox, 0, vxAllBorders, pressed ? vxbsPressed : vxbsNormal,
                         taCenter, tlCenter, false, false, "", CaptionFont(), clDefault, clBtnFace, nullptr);
    EXPECT_TRUE(bare.SameAs(again));
  }
  // The pressed text bounds must be the normal ones moved by (1, 1), both right and down.
  EXPECT_EQ(textAt[1], vxShiftedRect(textAt[0], 1, 1));
}

// A disabled themed section draws its text in the colour it is given, as a
// normal one does: the theme's header item has no disabled look.
TEST(NativePainterChild, DisabledHeaderSectionKeepsItsTextColour) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  // Both states are drawn with clBtnText. Each picture must contain that colour and none of
  // clGrayText.
  for (const TvxButtonState state : {vxbsNormal, vxbsDisabled}) {
    TPainterPicture picture(64, 40);
    Native().PaintHeaderSection(picture.canvas.get(), kBox, kBox, 0, vxAllBorders, state, taLeftJustify, tlCenter,
                                false, false, "Nom", CaptionFont(), clBtnText, clBtnFace);
    EXPECT_GT(picture.Count(ColorToRGB(clBtnText)), 0) << int(state);
    EXPECT_EQ(picture.Count(ColorToRGB(clGrayText)), 0) << int(state);
  }
}

// The check box is the theme's own in the theme's states: unchecked normal
// 1, hot 2, pressed 3, disabled 4; checked 5 to 8 in the same order; a
// grayed box in the unchecked states; drawn over the same ground as the
// theme draws it.
TEST(NativePainterChild, CheckBoxStatesAreTheThemesStates) {
  if (!ThemeChildHasVisualStyles()) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  HTHEME theme = vdOpenThemeClass(tcButton);
  ASSERT_TRUE(theme);
  // Both pictures start from this light ground, so the box is compared over the same background
  // the theme draws it on.
  constexpr COLORREF kLightFace = RGB(245, 245, 245);
  const TSize extent = Native().CheckBoxGlyphExtent();
  const TRect box(0, 0, extent.cx, extent.cy);
  const RECT r{0, 0, extent.cx, extent.cy};
  const struct {
    TvxButtonState state;
    int first;
  } cases[] = {{vxbsNormal, 1}, {vxbsHot, 2}, {vxbsPressed, 3}, {vxbsDisabled, 4}};
  for (const auto& c : cases)
    for (const TvxCheckBoxState check : {cbsUnchecked, cbsChecked, cbsGrayed}) {
      SCOPED_TRACE(testing::Message() << "state " << int(c.state) << ", check " << int(check));
      TPainterPicture painted(extent.cx, extent.cy, kLightFace), themed(extent.cx, extent.cy, kLightFace);
      Native().PaintCheckBox(painted.canvas.get(), box, c.state, check);
      // The theme draws part 3 of the button class. Only cbsChecked adds the 4.
      vdUxDrawThemeBackground(theme, themed.DC(), 3, c.first + (check == cbsChecked ? 4 : 0), &r, nullptr);
      EXPECT_TRUE(SamePixels(painted, themed));
    }
}

// The Office11 painter draws scroll bars, navigator buttons and group
// boxes as the native painter while a theme is active, and in its own
// classic look otherwise.
TEST(NativePainterChild, Office11FollowsTheTheme) {
  // This runs in both child processes. It reads whether the child has visual styles, and the theme
  // classes' usability must agree with that.
  if (!std::getenv("QE_THEME_CHILD")) GTEST_SKIP() << "runs as a child process";
  TvxFoundationModules modules;
  const bool themed = ThemeChildHasVisualStyles();
  ASSERT_EQ(vdThemeClassesUsable(vdThemeClassBit(tcButton) | vdThemeClassBit(tcScrollBar)), themed);
  const auto& office = TvxOffice11LookAndFeelPainter::Painter();
  const auto& ultraFlat = TvxUltraFlatLookAndFeelPainter::Painter();
  // The static_cast gives both arms of the conditional one type. Scroll bars are expected from the
  // native painter when themed and from the standard one otherwise. Group boxes are expected from
  // the native painter or the ultra-flat one.
  const TvxCustomLookAndFeelPainter& scrollBarLook = themed ? static_cast<const TvxCustomLookAndFeelPainter&>(Native())
                                                            : Standard();
  const TvxCustomLookAndFeelPainter& groupBoxLook = themed ? static_cast<const TvxCustomLookAndFeelPainter&>(Native())
                                                           : ultraFlat;
  std::vector<DrawCase> cases;
  for (TvxButtonState s : kStates) {
    // Four scroll bar parts are drawn vertically in each state, along with a navigator button per
    // state.
    for (TvxScrollBarPart part : {sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp})
      cases.push_back({"PaintScrollBarElement", [s, part](auto& p, TvxCanvas* c) {
                         p.PaintScrollBarElement(c, false, kBox, part, s);
                       }});
    cases.push_back(
        {"PaintNavigatorPushButton", [s](auto& p, TvxCanvas* c) { p.PaintNavigatorPushButton(c, kBox, s); }});
  }
  for (int state : {0, 1})
    cases.push_back({"PaintGroupBoxFrame", [state](auto& p, TvxCanvas* c) {
                       p.PaintGroupBoxFrame(c, kBox, state, vxgcpTop, vxAllBorders);
                     }});
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected painter is chosen by the case's name. Navigator buttons always expect the
    // native painter, group boxes groupBoxLook, and scroll bars scrollBarLook.
    const bool groupBox = std::strcmp(c.name, "PaintGroupBoxFrame") == 0;
    const bool navigator = std::strcmp(c.name, "PaintNavigatorPushButton") == 0;
    const TvxCustomLookAndFeelPainter& expected = navigator ? Native() : groupBox ? groupBoxLook : scrollBarLook;
    TPainterPicture drawn(64, 40), wanted(64, 40);
    c.draw(office, drawn.canvas.get());
    c.draw(expected, wanted.canvas.get());
    EXPECT_TRUE(SamePixels(drawn, wanted));
  }
  // The themed group box is not the classic one drawn by chance.
  TPainterPicture themedBox(64, 40), classicBox(64, 40);
  office.PaintGroupBoxFrame(themedBox.canvas.get(), kBox, 0, vxgcpTop, vxAllBorders);
  ultraFlat.PaintGroupBoxFrame(classicBox.canvas.get(), kBox, 0, vxgcpTop, vxAllBorders);
  // The Office11 and ultra-flat frames must differ under the theme and match without it. The match
  // above therefore cannot come from the two looks happening to coincide.
  EXPECT_EQ(SamePixels(themedBox, classicBox), !themed);

  // Themed, the caption colour must be the native painter's. Unthemed, it must be the base
  // TvxCustomLookAndFeelPainter answer called on the ultra-flat painter, which bypasses any
  // override the ultra-flat painter has.
  for (bool enabled : {false, true})
    EXPECT_EQ(office.GroupBoxCaptionTextColor(enabled, vxgcpTop),
              themed ? Native().GroupBoxCaptionTextColor(enabled, vxgcpTop)
                     : ultraFlat.TvxCustomLookAndFeelPainter::GroupBoxCaptionTextColor(enabled, vxgcpTop));
}

// Every NativePainterChild test runs in a child process with visual styles off, and the run must
// end with 0. The child tests skip when they run outside such a process.
TEST(NativePainter, WithoutThemeAnswersAsTheStandardPainter) {
  EXPECT_EQ(RunWithVisualStyles("NativePainterChild.*", false), 0);
}

// The same child tests run again with visual styles on, and that run must also end with 0.
TEST(NativePainter, DrawsEveryThemedFamily) { EXPECT_EQ(RunWithVisualStyles("NativePainterChild.*", true), 0); }

}  // namespace
