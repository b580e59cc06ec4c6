// The ultra-flat and Office11 painters: one-pixel frames and light
// selection fills, then the XP colour scheme's colours, gradients and grip
// dots on top of them.
#include "foundation/vxLookAndFeelPaintersOffice11.h"

#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"
#include "foundation/vxLookAndFeelPaintersNative.h"

using namespace vxpaint;

namespace {

// A default button's frame is doubled in the window frame colour; the
// others are one pixel: text-coloured at rest, then the painter's disabled
// and hot-or-pressed colours.
void PaintButtonFrameInColors(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, TColor disabled,
                              TColor hotOrPressed) {
  // Every state other than default, normal and disabled falls to the last branch, so hot and
  // pressed buttons share one frame colour.
  switch (state) {
    case vxbsDefault:
      Frame(canvas, rect, clWindowFrame);
      Frame(canvas, Inset(rect), clWindowFrame);
      break;
    case vxbsNormal:
      Frame(canvas, rect, clBtnText);
      break;
    case vxbsDisabled:
      Frame(canvas, rect, disabled);
      break;
    default:
      Frame(canvas, rect, hotOrPressed);
      break;
  }
}

// The sides a scheduler navigation button is framed on: all but the one
// that faces the dates.
TvxBorders NavigationButtonSides(bool isNext) { return isNext ? (Left | Top | Bottom) : (Top | Right | Bottom); }

// A column of one colour from row top to row bottom, both included.
void FillColumn(TvxCanvas* canvas, int x, int top, int bottom, TColor color) {
  // The right and bottom of the filled rect are exclusive, so one is added to include the last
  // row: top 5, bottom 5 fills the single pixel {x, 5, x + 1, 6}. A bottom above the top draws
  // nothing.
  if (bottom >= top) canvas->FillAreaWithColor({x, top, x + 1, bottom + 1}, color);
}

}  // namespace

// --- Ultra-flat --------------------------------------------------------------------------

const TvxUltraFlatLookAndFeelPainter& TvxUltraFlatLookAndFeelPainter::Painter() {
  // A function-local static: one painter is built on the first call and every caller shares it
  // through the const reference.
  static const TvxUltraFlatLookAndFeelPainter painter;
  return painter;
}

// Only the resting state gets the shadow colour; every other state, disabled included, gets the
// highlight.
TColor TvxUltraFlatLookAndFeelPainter::ButtonFrameColor(TvxButtonState state) const {
  return state == vxbsNormal ? clBtnShadow : clHighlight;
}
// Also the colour of the non-dark tab edges and of the tab strip background below.
TColor TvxUltraFlatLookAndFeelPainter::HotButtonFrameColor() const { return clBtnShadow; }
TColor TvxUltraFlatLookAndFeelPainter::PlainButtonFrameColor() const { return clBtnText; }
TColor TvxUltraFlatLookAndFeelPainter::HighlightFrameColor() const { return clHighlight; }

void TvxUltraFlatLookAndFeelPainter::PaintFooterPanel(TvxCanvas* canvas, const TRect& rect,
                                                      TvxBorders borders) const {
  // Only the sides named in borders are drawn, each as thick as FooterSeparatorHeight; the footer
  // frame passes Right and Bottom.
  canvas->DrawFrameSides(rect, FooterSeparatorColor(), FooterSeparatorHeight(), borders, false);
}

void TvxUltraFlatLookAndFeelPainter::PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect,
                                                                    const TRect& arrowRect, bool isNext,
                                                                    TvxButtonState state) const {
  canvas->FillAreaWithColor(rect, clBtnFace);
  // Only the hot state gets the hot frame colour; pressed buttons keep the plain text-coloured
  // frame.
  const TColor frame = state == vxbsHot ? HotButtonFrameColor() : PlainButtonFrameColor();
  // Both tones are the same colour, so this is a single-colour border on the three sides away from
  // the dates.
  canvas->DrawTwoToneBorders(rect, frame, frame, NavigationButtonSides(isNext), 1);
  // Through this painter's ButtonGlyphColor, a pressed button's arrow takes the highlight text
  // colour.
  PaintSchedulerNavigationArrow(canvas, arrowRect, isNext, ButtonGlyphColor(state, clDefault));
}

TvxLookAndFeelStyle TvxUltraFlatLookAndFeelPainter::StyleId() const { return lfsUltraFlat; }
TColor TvxUltraFlatLookAndFeelPainter::SchedulerFrameColor() const { return clBtnShadow; }
// Also the thickness PaintSeparator gives its line.
int TvxUltraFlatLookAndFeelPainter::BorderWidth() const { return 1; }

void TvxUltraFlatLookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, clBtnShadow);
}

void TvxUltraFlatLookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  // A band BorderWidth thick, centred across the rect, gives a one-pixel shadow line; vertical
  // picks the axis it runs along.
  canvas->FillAreaWithColor(CenteredBand(rect, BorderWidth(), vertical), clBtnShadow);
}

int TvxUltraFlatLookAndFeelPainter::ButtonBorderWidth(TvxButtonState state) const {
  // Two for the default button, matching the doubled frame that PaintButtonFrameInColors draws for
  // it.
  return state == vxbsDefault ? 2 : 1;
}

// Hot and pressed use the flat-button colours; every other state takes the base painter's face.
TColor TvxUltraFlatLookAndFeelPainter::ButtonFaceColor(TvxButtonState state) const {
  if (state == vxbsHot) return vxHotFlatButtonColor();
  if (state == vxbsPressed) return vxPressedFlatButtonColor();
  return TvxCustomLookAndFeelPainter::ButtonFaceColor(state);
}

TRect TvxUltraFlatLookAndFeelPainter::ButtonFocusBounds(TvxCanvas*, const TRect& rect) const {
  // The focus rectangle sits three pixels inside the button. When that inset leaves nothing, as on
  // a button too small to hold it, the whole rect is used.
  const TRect inner = Inset(rect, 3);
  return inner.IsEmpty() ? rect : inner;
}

TRect TvxUltraFlatLookAndFeelPainter::ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const {
  // Widths in Left, Top, Right, Bottom order. The outer side of a group gets one more pixel: with
  // three buttons, index 0 gives (2,2,1,2), index 1 gives (1,2,1,2) and index 2 gives (1,2,2,2). A
  // lone button gets only the left increment, because of the else.
  TRect widths(1, 2, 1, 2);
  if (buttonIndex == 0)
    ++widths.Left;
  else if (buttonIndex == buttonCount - 1)
    ++widths.Right;
  return widths;
}

int TvxUltraFlatLookAndFeelPainter::ButtonTextIndent() const { return 2; }
// Text does not move when a button is pressed.
int TvxUltraFlatLookAndFeelPainter::ButtonPressedTextShift() const { return 0; }

TColor TvxUltraFlatLookAndFeelPainter::ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const {
  // Pressed glyphs are drawn in the highlight text colour. Every other state takes the base
  // painter's choice.
  if (state == vxbsPressed) return clHighlightText;
  return TvxCustomLookAndFeelPainter::ButtonGlyphColor(state, defaultColor);
}

// Glyphs are always drawn in their normal state, whatever the button's state.
TvxButtonState TvxUltraFlatLookAndFeelPainter::ButtonGlyphState(TvxButtonState) const { return vxbsNormal; }

void TvxUltraFlatLookAndFeelPainter::PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                      int buttonCount, int buttonIndex, TColor frameColor) const {
  // A lone button is both first and last, so it is trimmed on both outer sides.
  const bool first = buttonIndex == 0, last = buttonIndex == buttonCount - 1;
  // Top and bottom always lose a pixel. The left loses one only on the first button and the right
  // only on the last, so inner buttons meet edge to edge.
  TRect r = vxInflatedRectBy(rect, first ? -1 : 0, -1, last ? -1 : 0, -1);
  // Resting and disabled buttons get a full frame and keep their face inside it.
  if (state == vxbsNormal || state == vxbsDisabled) {
    Frame(canvas, r, frameColor);
    r = Inset(r);
  } else {
    // Hot and pressed buttons touch their neighbours with a highlight line.
    const TColor line = HighlightFrameColor();
    if (!first) {
      // The one-pixel column at the left of r, shared with the previous button.
      canvas->FillAreaWithColor(vxRectWithWidth(r, 1), line);
      ++r.Left;
    }
    if (!last) {
      // The one-pixel column ending at r's right edge, facing the next button.
      canvas->FillAreaWithColor(vxRectWithRightAndWidth(r, r.Right, 1), line);
      --r.Right;
    }
  }
  // The face fills only what the frame or side lines left, so it never covers them.
  canvas->FillAreaWithColor(r, ButtonFaceColor(state));
}

void TvxUltraFlatLookAndFeelPainter::PaintButtonFrame(TvxCanvas* canvas, const TRect& rect,
                                                      TvxButtonState state) const {
  // Ultra-flat frames disabled buttons in the shadow colour and hot or pressed ones in the
  // highlight colour.
  PaintButtonFrameInColors(canvas, rect, state, clBtnShadow, clHighlight);
}

void TvxUltraFlatLookAndFeelPainter::PaintFlatButtonFrame(TvxCanvas* canvas, const TRect& rect, bool pressed,
                                                          bool hot) const {
  // Pressed wins over hot: a button that is both gets the text-coloured frame.
  Frame(canvas, rect, pressed ? clBtnText : hot ? HighlightFrameColor() : clBtnShadow);
}

void TvxUltraFlatLookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                       TColor fillColor) const {
  Frame(canvas, rect, clBtnShadow);
  const TRect inner = Inset(rect);
  // clDefault asks for the button face colour; any other fill colour is used as given.
  canvas->FillAreaWithColor(inner, fillColor == clDefault ? clBtnFace : fillColor);
  PaintExpandButtonCross(canvas, inner, expanded, clBtnText);
  // Removing the box from the clip region keeps later painting on this canvas from drawing over
  // it.
  canvas->ExcludeRectFromClip(rect);
}

int TvxUltraFlatLookAndFeelPainter::ExpandButtonExtent() const { return 11; }
bool TvxUltraFlatLookAndFeelPainter::CanHotTrackButtons() const { return true; }

void TvxUltraFlatLookAndFeelPainter::PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect,
                                                        TvxButtonState state) const {
  Frame(canvas, rect, clBtnText);
  // The inner ring takes the state's check box face colour, so the face reaches the text-coloured
  // outer line.
  Frame(canvas, Inset(rect), CheckBoxFaceColor(state));
}

void TvxUltraFlatLookAndFeelPainter::PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds,
                                                      const TRect& textBounds, TvxBorders neighbours,
                                                      TvxBorders borders, TvxButtonState state,
                                                      TAlignment horzAlignment, TTextLayout vertAlignment,
                                                      bool multiLine, bool endEllipsis, const String& text,
                                                      TFont* font, TColor textColor, TColor backgroundColor,
                                                      const TvxDrawBackgroundEvent& onDrawBackground) const {
  // Content goes first with the text bounds inset; the frame is then drawn inside the bounds so
  // the fill cannot cover it.
  PaintContent(canvas, bounds, Inset(textBounds), state, horzAlignment, vertAlignment, multiLine, endEllipsis, text,
               font, textColor, backgroundColor, onDrawBackground);
  PaintHeaderFrame(canvas, Inset(bounds), neighbours, borders);
}

void TvxUltraFlatLookAndFeelPainter::PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders,
                                                      TvxBorders borders) const {
  // Right and Bottom are always drawn, while Left and Top only when borders asks for them;
  // neighbours is ignored here.
  canvas->DrawTwoToneBorders(rect, clBtnText, clBtnText, TvxBorders((borders & (Left | Top)) | Right | Bottom), 1);
}

void TvxUltraFlatLookAndFeelPainter::PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect,
                                                             TvxBorders borders, TvxButtonState state) const {
  // Disabled sections get a shadow frame; every other state gets black.
  const TColor color = state == vxbsDisabled ? clBtnShadow : clBlack;
  canvas->DrawTwoToneBorders(rect, color, color, borders, 1);
}

void TvxUltraFlatLookAndFeelPainter::PaintHeaderSectionContent(
    TvxCanvas* canvas, const TRect& rect, const TRect& textAreaBounds, TvxButtonState state,
    TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine, bool endEllipsis, const String& text,
    TFont* font, TColor textColor, TColor backgroundColor) const {
  // Hot, pressed and disabled sections take the button face; a resting section keeps the caller's
  // background colour.
  const bool lit = state == vxbsHot || state == vxbsPressed || state == vxbsDisabled;
  canvas->FillAreaWithColor(rect, lit ? ButtonFaceColor(state) : backgroundColor);
  // The canvas font colour is set before the text is written.
  canvas->FontObject()->SetColor(textColor);
  // The text stays where it is when pressed: no pressed shift here.
  PaintHeaderSectionText(canvas, textAreaBounds, state, horzAlignment, vertAlignment, multiLine, endEllipsis, text,
                         font, textColor);
}

void TvxUltraFlatLookAndFeelPainter::PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const {
  // Both tones are the shadow colour, so the triangle is drawn in one colour.
  PaintSortTriangle(canvas, rect, clBtnShadow, clBtnShadow, ascending);
}

TvxBorders TvxUltraFlatLookAndFeelPainter::HeaderOwnBorders(TvxBorders neighbours) const {
  // Starts from the base painter's borders, then drops Left and Top where a neighbour lies there.
  // PaintHeaderFrame always draws Right and Bottom, so the neighbour's line already divides them.
  TvxBorders own = TvxCustomLookAndFeelPainter::HeaderOwnBorders(neighbours);
  if (neighbours & Left) own &= TvxBorders(~Left);
  if (neighbours & Top) own &= TvxBorders(~Top);
  return own;
}

int TvxUltraFlatLookAndFeelPainter::HeaderBorderWidth() const { return 1; }
// Seven pixels wide, eight high.
TPoint TvxUltraFlatLookAndFeelPainter::SortMarkExtent() const { return {7, 8}; }
// The int argument is ignored; every record draws only its right and bottom borders.
TvxBorders TvxUltraFlatLookAndFeelPainter::LayoutViewRecordBorders(int) const { return Right | Bottom; }
int TvxUltraFlatLookAndFeelPainter::FooterBorderWidth() const { return 1; }
int TvxUltraFlatLookAndFeelPainter::FooterCellBorderWidth() const { return 1; }
int TvxUltraFlatLookAndFeelPainter::FooterCellSpacing() const { return 2; }

void TvxUltraFlatLookAndFeelPainter::PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const {
  // The footer frame is only the right and bottom separator lines.
  PaintFooterPanel(canvas, rect, Right | Bottom);
}

void TvxUltraFlatLookAndFeelPainter::PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, FooterSeparatorColor());
}

void TvxUltraFlatLookAndFeelPainter::PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect,
                                                               TvxButtonState state, bool filterActive) const {
  Frame(canvas, rect, ButtonFrameColor(state));
  const TRect inner = Inset(rect);
  canvas->FillAreaWithColor(inner, ButtonFaceColor(state));
  // An active filter turns the arrow blue; otherwise the arrow takes the state's glyph colour.
  PaintSmallArrow(canvas, inner, filterActive ? clBlue : ButtonGlyphColor(state, clDefault));
}

TPoint TvxUltraFlatLookAndFeelPainter::FilterCloseButtonExtent() const {
  // The base painter's width, but one pixel taller.
  const TPoint size = TvxCustomLookAndFeelPainter::FilterCloseButtonExtent();
  return {size.X, size.Y + 1};
}

void TvxUltraFlatLookAndFeelPainter::PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge,
                                                  TvxBorders, bool vertical) const {
  // The edge away from the light (right of a horizontal tab, bottom of a
  // vertical one) is dark; the others take the hot frame colour.
  if (edge == (vertical ? bBottom : bRight)) {
    // On a horizontal tab the dark right edge stops TabEdgeWidth pixels short of the bottom, one
    // pixel here; on a vertical tab the dark bottom edge takes the whole rect.
    const TRect r = vertical ? rect : vxInflatedRectBy(rect, 0, 0, 0, -TabEdgeWidth(vertical));
    canvas->FillAreaWithColor(r, PlainButtonFrameColor());
  } else {
    canvas->FillAreaWithColor(rect, HotButtonFrameColor());
  }
}

void TvxUltraFlatLookAndFeelPainter::PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect,
                                                             TvxBorders borders, bool vertical) const {
  // Only the given sides of the strip are drawn, each TabEdgeWidth thick in the hot frame colour.
  canvas->DrawFrameSides(rect, HotButtonFrameColor(), TabEdgeWidth(vertical), borders, false);
}

int TvxUltraFlatLookAndFeelPainter::TabEdgeWidth(bool) const { return 1; }

void TvxUltraFlatLookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                           TvxScrollBarPart part, TvxButtonState state) const {
  // Page areas are delegated to the flat painter's singleton, so both styles draw them alike.
  if (part == sbpPageUp || part == sbpPageDown) {
    // A page area is the shared pattern, whoever draws it.
    TvxFlatLookAndFeelPainter::Painter().PaintScrollBarElement(canvas, horizontal, rect, part, state);
    return;
  }
  // Empty rects and sbpNone draw nothing, and neither does a disabled thumb, which leaves its
  // track showing.
  if (rect.IsEmpty() || part == sbpNone || (part == sbpThumbnail && state == vxbsDisabled)) return;
  // Hot is drawn as normal, so scroll bar parts show no hot tracking.
  if (state == vxbsHot) state = vxbsNormal;
  // Each part is a push button with an empty caption and default colours.
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
  // Arrow parts get a glyph on top, its direction from the orientation and part; the thumb gets
  // none.
  if (part != sbpThumbnail) PaintArrowGlyph(canvas, rect, state, ScrollBarArrowDirection(horizontal, part));
}

void TvxUltraFlatLookAndFeelPainter::PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect,
                                                              TvxButtonState state) const {
  PaintPushButton(canvas, rect, "", state, state == vxbsHot || state == vxbsPressed, clDefault, clDefault, false);
}

void TvxUltraFlatLookAndFeelPainter::PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect,
                                                                const TvxAreaViewParams& viewParams,
                                                                bool horizontal) const {
  // The scheduler frame colour serves as both tones of the splitter's edge ring.
  const TColor line = SchedulerFrameColor();
  // FillFromViewParams fills the ring's result from the view parameters.
  FillFromViewParams(canvas, SplitterEdgeRing(canvas, rect, horizontal, line, line), viewParams);
}

void TvxUltraFlatLookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state, int,
                                                        TvxBorders borders) const {
  // A state of 1 frames the group box in the highlight colour; any other value uses the shadow
  // colour.
  canvas->DrawFrameSides(rect, state == 1 ? clHighlight : clBtnShadow, 1, borders, true);
}

void TvxUltraFlatLookAndFeelPainter::PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, clWindowText);
}

void TvxUltraFlatLookAndFeelPainter::PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                                                   std::span<const TPoint>,
                                                                   std::span<const TPoint> outerDark) const {
  // The inner dark points are ignored, and the light and outer dark lines share one colour, so the
  // thumb gets a single outline.
  PaintPolyline(canvas, light, clWindowText);
  PaintPolyline(canvas, outerDark, clWindowText);
}

void TvxUltraFlatLookAndFeelPainter::PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, clWindowText);
}

TColor TvxUltraFlatLookAndFeelPainter::SplitterGripShadowColor(bool highlighted) const {
  // A highlighted grip uses the highlight colour instead of the shadow.
  return highlighted ? clHighlight : clBtnShadow;
}

TSize TvxUltraFlatLookAndFeelPainter::SplitterExtent(bool horizontal) const {
  TSize size = TvxCustomLookAndFeelPainter::SplitterExtent(horizontal);
  (horizontal ? size.cy : size.cx) = 1;
  return size;
}

void TvxUltraFlatLookAndFeelPainter::PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const {
  // ColorToRGB turns a system colour into an RGB value so its channels can be read.
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  // Moves a channel a third of the way to white with integer division: 0 becomes 85, 128 becomes
  // 170 and 255 stays 255. The result never exceeds 255, so the byte cannot wrap.
  auto lighten = [](int c) { return uint8_t(c + (255 - c) / 3); };
  canvas->FillAreaWithColor(
      rect, RGBColor(lighten(GetRValue(shadow)), lighten(GetGValue(shadow)), lighten(GetBValue(shadow))));
}

// --- Office11 -------------------------------------------------------------------------

const TvxOffice11LookAndFeelPainter& TvxOffice11LookAndFeelPainter::Painter() {
  // One shared instance, built on first use, as for the ultra-flat painter.
  static const TvxOffice11LookAndFeelPainter painter;
  return painter;
}

TColor TvxOffice11LookAndFeelPainter::BackgroundGradientEndColor() const { return vdOffice11GradientEndColor; }
TColor TvxOffice11LookAndFeelPainter::DarkEdgeColor() const { return vdOffice11DarkLineColor; }
TColor TvxOffice11LookAndFeelPainter::LightEdgeColor() const { return vdOffice11LightLineColor; }
TColor TvxOffice11LookAndFeelPainter::BackgroundGradientMiddleColor() const {
  // The mix of the gradient's begin and end colours at 50. It is the resting top of PaintContent's
  // fill and also HeaderColor.
  return vdMixColors(vdOffice11GradientBeginColor, vdOffice11GradientEndColor, 50);
}

TColor TvxOffice11LookAndFeelPainter::ButtonFrameColor(TvxButtonState state) const {
  // Resting buttons get the dark edge colour; every other state gets the selection frame colour.
  return state == vxbsNormal ? DarkEdgeColor() : vdOffice11SelectionFrameColor;
}
TColor TvxOffice11LookAndFeelPainter::HotButtonFrameColor() const { return DarkEdgeColor(); }
TColor TvxOffice11LookAndFeelPainter::HighlightFrameColor() const { return vdOffice11SelectionFrameColor; }

TColor TvxOffice11LookAndFeelPainter::CalendarHeaderHighlightTextColor() const { return clHighlightText; }

void TvxOffice11LookAndFeelPainter::PaintContent(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                                 TvxButtonState state, TAlignment horzAlignment,
                                                 TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                                                 const String& text, TFont* font, TColor textColor, TColor,
                                                 const TvxDrawBackgroundEvent& onDrawBackground, bool plain) const {
  // The background colour argument is unnamed and ignored; the fill colours come from the scheme.
  const bool hot = state == vxbsHot;
  // A handler that returns true has drawn the background itself, and the scheme fill is skipped.
  if (!onDrawBackground || !onDrawBackground(canvas, bounds)) {
    // A hot item is flat in the gradient's begin colour. A resting one runs from the middle colour
    // to the end colour.
    const TColor top = hot ? TColor(vdOffice11GradientBeginColor) : BackgroundGradientMiddleColor();
    const TColor bottom = hot ? TColor(vdOffice11GradientBeginColor) : BackgroundGradientEndColor();
    if (plain) {
      // Plain content is one solid fill in the top colour, with no gradient.
      canvas->FillAreaWithColor(bounds, top);
    } else {
      // With Top 0 and Bottom 20, rows 0 to 16 are solid and the gradient covers rows 16 to 19, so
      // the two meet without a gap.
      canvas->FillAreaWithColor(vxInflatedRectBy(bounds, 0, 0, 0, -3), top);
      vdFillRectGradient(canvas->DeviceContext(), vxRectWithVertBounds(bounds, bounds.Bottom - 4, bounds.Bottom), top,
                         bottom, false);
    }
  }
  // The text as the base writes it; clNone leaves the background alone.
  TvxCustomLookAndFeelPainter::PaintContent(canvas, bounds, textBounds, state, horzAlignment, vertAlignment,
                                            multiLine, endEllipsis, text, font, textColor, clNone, nullptr);
  if (hot) {
    // The hot line: three pixels over the bottom edge.
    vdFillRectGradient(canvas->DeviceContext(), {bounds.Left - 1, bounds.Bottom - 2, bounds.Right, bounds.Bottom + 1},
                       vdOffice11HotColor1, vdOffice11HotColor2, false);
  }
}

void TvxOffice11LookAndFeelPainter::PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect,
                                                                   const TRect& arrowRect, bool isNext,
                                                                   TvxButtonState state) const {
  // The face follows the state: the hot colour, the pressed colour, or the scheme's face.
  const TColor face = state == vxbsHot       ? vdOffice11HotColor1
                      : state == vxbsPressed ? vdOffice11PressedColor1
                                             : vdOffice11FaceColor;
  canvas->FillAreaWithColor(rect, face);
  // The frame is the scheduler frame colour in every state.
  const TColor frame = vdOffice11SchedulerFrameColor;
  canvas->DrawTwoToneBorders(rect, frame, frame, NavigationButtonSides(isNext), 1);
  PaintSchedulerNavigationArrow(canvas, arrowRect, isNext, ButtonGlyphColor(state, clDefault));
}

TvxLookAndFeelStyle TvxOffice11LookAndFeelPainter::StyleId() const { return lfsOffice11; }
// Returns true: this style asks to be repainted when its control is resized.
bool TvxOffice11LookAndFeelPainter::RedrawsOnResize() const { return true; }
TColor TvxOffice11LookAndFeelPainter::FilterPanelColor() const { return vdOffice11ShadowColor; }
TColor TvxOffice11LookAndFeelPainter::FilterPanelTextColor() const { return vdOffice11LightTextColor; }
TColor TvxOffice11LookAndFeelPainter::HeaderAreaColor() const { return vdOffice11FaceColor; }
// Text over the header area uses the header text colour.
TColor TvxOffice11LookAndFeelPainter::HeaderAreaTextColor() const { return HeaderTextColor(); }
TColor TvxOffice11LookAndFeelPainter::GroupByPanelColor() const { return vdOffice11HeaderShadeColor; }
TColor TvxOffice11LookAndFeelPainter::GroupByPanelTextColor() const { return vdOffice11GradientBeginColor; }
TColor TvxOffice11LookAndFeelPainter::GroupRowColor() const { return vdOffice11GroupRowColor; }
// The header background is the group-by panel's colour.
TColor TvxOffice11LookAndFeelPainter::HeaderBackgroundColor() const { return GroupByPanelColor(); }
// The same middle colour PaintContent uses for a resting header.
TColor TvxOffice11LookAndFeelPainter::HeaderColor() const { return BackgroundGradientMiddleColor(); }
TColor TvxOffice11LookAndFeelPainter::CalendarHeaderColor() const { return vdOffice11FaceColor; }
TColor TvxOffice11LookAndFeelPainter::CalendarSelectedDayColor() const { return vdOffice11SelectedDayColor; }
TColor TvxOffice11LookAndFeelPainter::CalendarSelectedDayTextColor() const { return clWindowText; }
TColor TvxOffice11LookAndFeelPainter::SchedulerFrameColor() const { return vdOffice11SchedulerFrameColor; }
TColor TvxOffice11LookAndFeelPainter::SchedulerBackgroundColor() const { return vdOffice11SchedulerBackgroundColor; }
TColor TvxOffice11LookAndFeelPainter::FaceToneColor() const { return vdOffice11LightFaceColor; }
// The window tone is the same as the face tone.
TColor TvxOffice11LookAndFeelPainter::WindowToneColor() const { return FaceToneColor(); }
TColor TvxOffice11LookAndFeelPainter::TimeGridHeaderColor() const { return vdOffice11FaceColor; }
// The time grid takes the scheduler background.
TColor TvxOffice11LookAndFeelPainter::TimeGridBackgroundColor() const { return SchedulerBackgroundColor(); }

void TvxOffice11LookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, vdOffice11BorderColor);
}

void TvxOffice11LookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  // A two-pixel band centred in the rect, less one pixel on its right and bottom.
  const TRect band = vxInflatedRectBy(CenteredBand(rect, 2, vertical), 0, 0, -1, -1);
  canvas->FillAreaWithColor(band, vdOffice11DarkLineColor);
  // The same band moved one pixel right and down in the light colour, so a light line lies beside
  // the dark one as an etched groove.
  canvas->FillAreaWithColor(vxShiftedRect(band, 1, 1), vdOffice11LightLineColor);
}

TColor TvxOffice11LookAndFeelPainter::ButtonFaceColor(TvxButtonState state) const {
  switch (state) {
    case vxbsHot:
      return vdOffice11HotColor1;
    case vxbsPressed:
      return vdOffice11PressedColor1;
    case vxbsDisabled:
      // Disabled buttons fall back to the system button face; normal and default share the
      // scheme's face.
      return clBtnFace;
    default:
      return vdOffice11FaceColor;
  }
}

TColor TvxOffice11LookAndFeelPainter::ButtonGlyphColor(TvxButtonState state, TColor) const {
  // Only the classic look's pressed face is the highlight's.
  if (state == vxbsPressed && !vdIsOffice11Themed()) return clHighlightText;
  return state == vxbsDisabled ? vdOffice11DisabledGlyphColor : vdOffice11GlyphColor;
}

void TvxOffice11LookAndFeelPainter::PaintButtonFrame(TvxCanvas* canvas, const TRect& rect,
                                                     TvxButtonState state) const {
  // Disabled frames use the disabled glyph colour, and hot or pressed frames use the selection
  // frame colour.
  PaintButtonFrameInColors(canvas, rect, state, vdOffice11DisabledGlyphColor, vdOffice11SelectionFrameColor);
}

void TvxOffice11LookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                      TColor) const {
  HBITMAP box = vdOffice11ExpandButtonBitmap(expanded);
  // Without a bitmap the button is not drawn.
  if (!box) return;
  HDC dc = canvas->DeviceContext();
  // The corners are mixed with what lies below them, after the box is down:
  // written into the shared 8-bit bitmap they would snap to its palette.
  const TColor below = TColor(GetPixel(dc, rect.Left, rect.Top));
  // The colour under the rect's bottom-right pixel, read for the three dark corners.
  const TColor belowFar = TColor(GetPixel(dc, rect.Right - 1, rect.Bottom - 1));
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, box);
  BITMAP info{};
  GetObjectA(box, sizeof(info), &info);
  // The bitmap is copied at its own size from the rect's top-left corner; the rect's size does not
  // scale it.
  BitBlt(dc, rect.Left, rect.Top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  // The previous bitmap is put back before the memory context is deleted.
  SelectObject(source, previous);
  DeleteDC(source);
  // The bitmap's width sets the corner offset on both axes, so the far corners sit width minus one
  // pixels away.
  const int edge = info.bmWidth - 1;
  // The light top-left corner is mixed with the colour below it at 25; the other three corners are
  // mixed with the far sample.
  const TColor light = vdMixColors(vdOffice11ExpandBoxLightCorner, below, 25);
  const TColor dark = vdMixColors(vdOffice11ExpandBoxDarkCorner, belowFar, 25);
  canvas->PutPixel(rect.Left, rect.Top, light);
  canvas->PutPixel(rect.Left + edge, rect.Top + edge, dark);
  canvas->PutPixel(rect.Left, rect.Top + edge, dark);
  canvas->PutPixel(rect.Left + edge, rect.Top, dark);
}

// Returns false for this style.
bool TvxOffice11LookAndFeelPainter::ExpandButtonPaintedFirst() const { return false; }

void TvxOffice11LookAndFeelPainter::PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                           TColor, TColor fillColor) const {
  // The small expand button is the full bitmap button; the small button's own colour argument is
  // ignored.
  PaintExpandButton(canvas, rect, expanded, fillColor);
}

int TvxOffice11LookAndFeelPainter::ExpandButtonExtent() const { return 11; }
// The same 11 pixels as the full button.
int TvxOffice11LookAndFeelPainter::SmallExpandButtonExtent() const { return ExpandButtonExtent(); }

TColor TvxOffice11LookAndFeelPainter::CheckBoxFaceColor(TvxButtonState state) const {
  // Hot, pressed and disabled check boxes take this style's button faces. Other states keep the
  // ultra-flat face.
  if (state == vxbsHot || state == vxbsPressed || state == vxbsDisabled) return ButtonFaceColor(state);
  return TvxUltraFlatLookAndFeelPainter::CheckBoxFaceColor(state);
}

void TvxOffice11LookAndFeelPainter::PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                                TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                                TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                                bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                                TColor backgroundColor, const TvxDrawBackgroundEvent&, bool isLast,
                                                bool) const {
  // The custom background handler and the final flag are dropped: the ultra-flat header runs with
  // no handler and both flags false.
  TvxUltraFlatLookAndFeelPainter::PaintHeader(canvas, bounds, textBounds, neighbours, borders, state, horzAlignment,
                                              vertAlignment, multiLine, endEllipsis, text, font, textColor,
                                              backgroundColor, nullptr, isLast, false);
}

void TvxOffice11LookAndFeelPainter::PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                                                     TvxBorders borders) const {
  // Side lines fade into the header's gradient, so their ends use the gradient colours.
  const TColor middle = BackgroundGradientMiddleColor(), end = BackgroundGradientEndColor();
  const TColor dark = DarkEdgeColor(), light = LightEdgeColor();
  const int top = rect.Top, bottom = rect.Bottom;
  // The top border is one row in the gradient's middle colour.
  if (borders & Top) canvas->FillAreaWithColor(vxRectWithHeight(rect, 1), middle);
  // The bottom border is the last row, dark.
  if (borders & Bottom) canvas->FillAreaWithColor(vxRectWithVertBounds(rect, bottom - 1, bottom), dark);
  // The side lines stop short of the gradient at the bottom; their ends
  // are mixed so that neighbouring headers run into each other.
  if (borders & Left) {
    const int x = rect.Left;
    if (neighbours & Left) {
      // With Top 0 and Bottom 20 and a left neighbour: row 1 takes the middle colour, rows 2 to 16
      // are light, row 17 is mixed and row 18 takes the end colour.
      canvas->PutPixel(x, top + 1, middle);
      FillColumn(canvas, x, top + 2, bottom - 4, light);
      canvas->PutPixel(x, bottom - 3, vdMixColors(middle, end, 25));
    } else {
      // Without a neighbour the light line runs unbroken from row 1 to three rows above the
      // bottom.
      FillColumn(canvas, x, top + 1, bottom - 3, light);
    }
    // Either way, the row two above the bottom takes the gradient's end colour.
    canvas->PutPixel(x, bottom - 2, end);
  }
  if (borders & Right) {
    const int x = rect.Right - 1;
    if (neighbours & Right) {
      // Toward a right neighbour the dark line is broken at its ends just as the left line is.
      canvas->PutPixel(x, top + 1, middle);
      FillColumn(canvas, x, top + 2, bottom - 4, dark);
      canvas->PutPixel(x, bottom - 3, vdMixColors(middle, end, 25));
      canvas->PutPixel(x, bottom - 2, end);
    } else {
      // A free right edge starts at the top row, mixed half with dark, and ends with the end
      // colour mixed with dark.
      canvas->PutPixel(x, top, vdMixColors(middle, dark, 50));
      FillColumn(canvas, x, top + 1, bottom - 3, dark);
      canvas->PutPixel(x, bottom - 2, vdMixColors(end, dark, 50));
    }
  }
}

void TvxOffice11LookAndFeelPainter::PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds,
                                                       const TRect& textAreaBounds, intptr_t sectionData,
                                                       TvxBorders borders, TvxButtonState state,
                                                       TAlignment horzAlignment, TTextLayout vertAlignment,
                                                       bool multiLine, bool endEllipsis, const String& text,
                                                       TFont* font, TColor textColor, TColor backgroundColor) const {
  // The section data carries the neighbour borders. The header is painted with no background
  // handler, and with both flags false.
  PaintHeader(canvas, bounds, textAreaBounds, TvxBorders(sectionData), borders, state, horzAlignment, vertAlignment,
              multiLine, endEllipsis, text, font, textColor, backgroundColor, nullptr, false, false);
  // Pressed sections get their pressed look drawn over the finished header.
  if (state == vxbsPressed) PaintHeaderPressedLook(canvas, bounds);
}

void TvxOffice11LookAndFeelPainter::PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const {
  // The triangle is drawn in the dark and light edge colours.
  PaintSortTriangle(canvas, rect, DarkEdgeColor(), LightEdgeColor(), ascending);
}

// Every header keeps all four borders whatever its neighbours; PaintHeaderFrame joins neighbouring
// headers through the neighbours set instead.
TvxBorders TvxOffice11LookAndFeelPainter::HeaderOwnBorders(TvxBorders) const { return vxAllBorders; }
int TvxOffice11LookAndFeelPainter::HeaderExtraIndent() const { return 1; }

void TvxOffice11LookAndFeelPainter::PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect,
                                                                 int captionSide, int recordState) const {
  // The record edges are drawn first, on all four sides, so the caption fill follows them.
  PaintLayoutViewRecordEdges(canvas, rect, recordState, vxAllBorders);
  // The record state is used as a button state, with no text and no font. A caption side of 0 asks
  // for a plain solid fill; other sides get the gradient.
  PaintContent(canvas, rect, rect, TvxButtonState(recordState), taLeftJustify, tlTop, false, false, "", nullptr,
               clDefault, clDefault, nullptr, captionSide == 0);
}

// Footer separators use the dark edge colour.
TColor TvxOffice11LookAndFeelPainter::FooterSeparatorColor() const { return DarkEdgeColor(); }

// Scroll bars, navigator buttons and group boxes take the theme's look
// while a theme is active, so they match the system's own.
void TvxOffice11LookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                          TvxScrollBarPart part, TvxButtonState state) const {
  // The scroll bar theme class opening decides the painter: XP when it opens, standard otherwise.
  if (vdOpenThemeClass(tcScrollBar))
    TvxWinXPLookAndFeelPainter::Painter().PaintScrollBarElement(canvas, horizontal, rect, part, state);
  else
    TvxStandardLookAndFeelPainter::Painter().PaintScrollBarElement(canvas, horizontal, rect, part, state);
}

void TvxOffice11LookAndFeelPainter::PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect,
                                                             TvxButtonState state) const {
  // Navigator buttons always use the XP painter, without checking the theme.
  TvxWinXPLookAndFeelPainter::Painter().PaintNavigatorPushButton(canvas, rect, state);
}

void TvxOffice11LookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state,
                                                       int captionPosition, TvxBorders borders) const {
  // Group box frames check the button theme class: XP when it opens, ultra-flat otherwise.
  if (vdOpenThemeClass(tcButton))
    TvxWinXPLookAndFeelPainter::Painter().PaintGroupBoxFrame(canvas, rect, state, captionPosition, borders);
  else
    TvxUltraFlatLookAndFeelPainter::PaintGroupBoxFrame(canvas, rect, state, captionPosition, borders);
}

TColor TvxOffice11LookAndFeelPainter::GroupBoxCaptionTextColor(bool enabled, int captionPosition) const {
  // The caption colour follows the same button theme check as the frame.
  if (vdOpenThemeClass(tcButton))
    return TvxWinXPLookAndFeelPainter::Painter().GroupBoxCaptionTextColor(enabled, captionPosition);
  return TvxCustomLookAndFeelPainter::GroupBoxCaptionTextColor(enabled, captionPosition);
}

void TvxOffice11LookAndFeelPainter::PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const {
  // Both colours are passed as clDefault.
  vdDrawOffice11SizeGrip(canvas->DeviceContext(), rect, clDefault, clDefault);
}

void TvxOffice11LookAndFeelPainter::PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect,
                                                             const String& text, TvxBorders,
                                                             const TvxViewParams& viewParams, int sideArrows,
                                                             int arrowSize,
                                                             const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The caption as the base draws content: one centred line over the
  // parameters' colour.
  const TRect inner = Inset(rect);
  // Borders are ignored. The text is one centred line inside the rect, in the view parameters'
  // font, text colour and background, and the caller's background handler may draw first.
  TvxCustomLookAndFeelPainter::PaintContent(canvas, inner, inner, vxbsNormal, taCenter, tlCenter, false, false, text,
                                            viewParams.Font, viewParams.TextColor, viewParams.Color,
                                            onDrawBackground);
  // Side arrows use the full rect, not the inset one, in the window text colour.
  PaintSideArrows(canvas, rect, sideArrows, arrowSize, clWindowText);
}

void TvxOffice11LookAndFeelPainter::PaintSchedulerOutline(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, SchedulerFrameColor());
}

void TvxOffice11LookAndFeelPainter::PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const {
  // The rect comes by reference but is not changed; the filler takes the calendar header colour.
  canvas->FillAreaWithColor(rect, CalendarHeaderColor());
}

void TvxOffice11LookAndFeelPainter::PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl* control,
                                                            const TRect& rect, TColor color1, TColor color2) const {
  // With no first colour the parent's themed background is drawn, and only when a control is
  // given; otherwise nothing is drawn.
  if (color1 == clDefault) {
    if (control) vxDrawThemeParentBackground(control, canvas, rect);
  } else if (color2 == clDefault) {
    // One colour gives a solid fill, and two give a gradient from the first to the second.
    canvas->FillAreaWithColor(rect, color1);
  } else {
    vdFillRectGradient(canvas->DeviceContext(), rect, color1, color2, false);
  }
}

void TvxOffice11LookAndFeelPainter::PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, clBtnText);
}

void TvxOffice11LookAndFeelPainter::PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                                                  std::span<const TPoint>,
                                                                  std::span<const TPoint> outerDark) const {
  // As in ultra-flat, the inner dark points are ignored and the remaining lines share one colour.
  PaintPolyline(canvas, light, clBtnText);
  PaintPolyline(canvas, outerDark, clBtnText);
}

void TvxOffice11LookAndFeelPainter::PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const {
  Frame(canvas, rect, clBtnText);
}

// The highlighted flag is ignored; the highlight is always the light line colour.
TColor TvxOffice11LookAndFeelPainter::SplitterGripHighlightColor(bool) const { return vdOffice11LightLineColor; }

TColor TvxOffice11LookAndFeelPainter::SplitterGripShadowColor(bool highlighted) const {
  // A highlighted grip uses the selection frame colour for its shadow.
  return highlighted ? vdOffice11SelectionFrameColor : vdOffice11DarkLineColor;
}

TSize TvxOffice11LookAndFeelPainter::SplitterExtent(bool horizontal) const {
  // Run on the standard class: the splitter gets its two pixels back.
  return static_cast<const TvxCustomLookAndFeelPainter&>(TvxStandardLookAndFeelPainter::Painter())
      .TvxCustomLookAndFeelPainter::SplitterExtent(horizontal);
}

void TvxOffice11LookAndFeelPainter::PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const {
  // The whole layout control background is one gradient from the scheme's begin colour to its end
  // colour.
  vdFillRectGradient(canvas->DeviceContext(), rect, vdOffice11GradientBeginColor, vdOffice11GradientEndColor, false);
}
