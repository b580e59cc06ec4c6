// The native-theme painter. Each themed operation opens its theme class and
// draws or measures a part in a state; without a handle it falls back to
// the standard painter (or the base where the standard look adds nothing).
// Theme part and state numbers are the system's visual-styles numbers.
#include "foundation/vxLookAndFeelPaintersNative.h"

#include <algorithm>

#include "foundation/vdOffice11.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"

namespace {

using namespace vxpaint;
using Base = TvxCustomLookAndFeelPainter;
using Standard = TvxStandardLookAndFeelPainter;

// Theme colour properties.
constexpr int kFillColor = 204;
constexpr int kBorderColor = 3801;
constexpr int kTextColor = 3803;

// A null handle from here makes every caller below take its non-themed path.
HTHEME Theme(TvdThemeClass cls) { return vdOpenThemeClass(cls); }

// A push button's state: default 5, normal 1, hot 2, pressed 3, disabled 4.
int MappedState(TvxButtonState state) {
  static const int states[] = {5, 1, 2, 3, 4};
  // The table is indexed by the state's value. For example, hot maps to 2 and disabled to 4.
  return states[state];
}

// The four-state parts: the default state draws as normal.
int FourState(TvxButtonState state) { return state == vxbsDefault ? 1 : MappedState(state); }

// The whole rect is drawn with no clipping rectangle passed to the theme.
void Draw(HTHEME theme, TvxCanvas* canvas, int part, int state, const TRect& rect) {
  const RECT r = rect;
  vdUxDrawThemeBackground(theme, canvas->DeviceContext(), part, state, &r, nullptr);
}

TRect ContentRect(HTHEME theme, int part, int state, const TRect& bounds) {
  const RECT b = bounds;
  // content starts as the bounds, so a failing call returns the bounds unchanged.
  RECT content = b;
  vdUxGetThemeBackgroundContentRect(theme, nullptr, part, state, &b, &content);
  return TRect(content);
}

// The insets of a part's content inside a 100 x 100 rectangle.
TRect ContentInsets(HTHEME theme, int part, int state) {
  // The insets come from a 100 by 100 square. Content of (3,3,97,97) gives insets (3,3,3,3). A
  // failed call gives all zeros.
  const TRect content = ContentRect(theme, part, state, TRect(0, 0, 100, 100));
  return TRect(content.Left, content.Top, 100 - content.Right, 100 - content.Bottom);
}

bool ThemeColor(TvdThemeClass cls, int part, int state, int prop, TColor& color) {
  HTHEME theme = Theme(cls);
  COLORREF value = 0;
  // On a missing theme or a failure, color is left untouched and false is returned. Callers start
  // from clNone and then use their fallback.
  if (!theme || FAILED(vdUxGetThemeColor(theme, part, state, prop, &value))) return false;
  color = TColor(value);
  return true;
}

// The colour the theme paints a button's face with in a state, read from
// the middle of a face drawn off screen: a theme's fill colour property
// need not be what its pictures show.
TColor DrawnButtonFaceColor(HTHEME theme, int state) {
  TvxBitmap face(TvxBitmap::CreateSized, 40, 24);
  TvxCanvas* canvas = face.VxCanvas();
  // The face is filled with button-face first, so any transparent parts of the drawn face blend
  // with that colour. The sample at (20,12) is the centre of the 40 by 24 bitmap.
  canvas->FillAreaWithColor(face.GetFullRect(), clBtnFace);
  Draw(theme, canvas, 1, state, face.GetFullRect());
  return TColor(GetPixel(canvas->DeviceContext(), 20, 12));
}

bool PartDefined(HTHEME theme, int part, int state) {
  // The entry point is looked up at run time. If it is absent, the part counts as undefined.
  auto isDefined = reinterpret_cast<decltype(&IsThemePartDefined)>(vdUxEntry(uxIsThemePartDefined));
  return isDefined && isDefined(theme, part, state);
}

bool TrueSize(HTHEME theme, int part, int state, TSize& size) {
  SIZE s{};
  // A null theme or a failed call returns false and leaves size as it was.
  if (!theme || FAILED(vdUxGetThemePartSizeNoRect(theme, nullptr, part, state, TS_TRUE, s))) return false;
  size = {s.cx, s.cy};
  return true;
}

// Check boxes and radio buttons: unchecked 1-4, checked 5-8.
int CheckState(TvxButtonState state, bool checked) { return FourState(state) + (checked ? 4 : 0); }

// A header item: hot 2, pressed 3, every other state normal 1.
int HeaderState(TvxButtonState state) { return state == vxbsHot ? 2 : state == vxbsPressed ? 3 : 1; }

// The track-bar thumb by tick side (first, second, both) and orientation.
int ThumbPart(bool horizontal, int shape) {
  static const int vertical[] = {7, 8, 6}, flat[] = {5, 4, 3};
  // shape indexes the tables directly. A horizontal thumb with shape 1 uses part 4, and a vertical
  // one uses part 8.
  return (horizontal ? flat : vertical)[shape];
}

// Draws with a theme part into a 32-bit copy of the canvas area turned by
// a rotation (and flip), then turns it back and puts it in place: the
// theme's horizontal parts drawn across. With the flip, every turn undoes
// itself.
template <typename DrawTurned>
void DrawTurnedPart(TvxCanvas* canvas, const TRect& rect, TvxRotation rotation, bool flip, DrawTurned draw) {
  // An empty rect returns before any bitmap is made.
  if (rect.IsEmpty()) return;
  TvxBitmap bitmap(TvxBitmap::CreateForRectAndFormat, rect, pf32bit);
  // The current canvas pixels are copied in first, so partially transparent theme parts blend with
  // what is already there.
  bitmap.VxCanvas()->CopyAreaFrom(bitmap.GetFullRect(), canvas->Canvas(), rect);
  bitmap.RotatePixels(rotation, flip);
  draw(bitmap.VxCanvas(), bitmap.GetFullRect());
  // Without a flip the inverse rotation undoes the turn. With the flip, the same rotation applied
  // again undoes it.
  bitmap.RotatePixels(flip ? rotation : vxInverseRotation(rotation), flip);
  // The result overwrites rect on the original canvas.
  canvas->CopyAreaFrom(rect, bitmap.Canvas(), bitmap.GetFullRect());
}

}  // namespace

const TvxWinXPLookAndFeelPainter& TvxWinXPLookAndFeelPainter::Painter() {
  // One shared painter is built on first use and then returned every time.
  static const TvxWinXPLookAndFeelPainter painter;
  return painter;
}

// The button is a tab turned on its side: the next button's tab faces
// left, the previous one's right.
void TvxWinXPLookAndFeelPainter::PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect,
                                                                const TRect& arrowRect, bool isNext,
                                                                TvxButtonState state) const {
  HTHEME theme = Theme(tcTab);
  if (!theme) return Base::PaintSchedulerNavigationButton(canvas, rect, arrowRect, isNext, state);
  // The tab part is turned −90 degrees for next and +90 for previous. The arrow is then painted on
  // the unturned canvas in the button's glyph colour.
  DrawTurnedPart(canvas, rect, isNext ? raMinus90 : raPlus90, false,
                 [&](TvxCanvas* turned, const TRect& all) { Draw(theme, turned, 1, FourState(state), all); });
  PaintSchedulerNavigationArrow(canvas, arrowRect, isNext, ButtonGlyphColor(state, clDefault));
}

TvxLookAndFeelStyle TvxWinXPLookAndFeelPainter::StyleId() const { return lfsNative; }

// Resizing needs a redraw only while theme classes can be used.
bool TvxWinXPLookAndFeelPainter::RedrawsOnResize() const { return vdThemeClassesUsable(0); }

TColor TvxWinXPLookAndFeelPainter::SchedulerFrameColor() const {
  TColor color = clNone;
  // The scheduler frame takes the combo box border colour when the theme has one.
  return ThemeColor(tcComboBox, 1, 1, kBorderColor, color) ? color : Base::SchedulerFrameColor();
}

// The standard look's window-coloured accent gives way to the base's own
// while a theme draws.
TColor TvxWinXPLookAndFeelPainter::SchedulerAccentColor() const {
  return vdThemeClassesUsable(0) ? Base::SchedulerAccentColor() : Standard::SchedulerAccentColor();
}

// --- Arrows, borders, buttons ------------------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintArrowButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                  TvxArrowDirection direction, bool framed) const {
  HTHEME theme = Theme(tcScrollBar);
  if (!theme) return Base::PaintArrowButton(canvas, rect, state, direction, framed);
  // Default and normal share the first step. Each direction owns four consecutive states, so a
  // direction value of 1 when hot gives state 1 + 4 + 1 = 6. The framed flag is ignored when
  // themed.
  static const int steps[] = {0, 0, 1, 2, 3};
  Draw(theme, canvas, 1, 1 + 4 * direction + steps[state], rect);
}

void TvxWinXPLookAndFeelPainter::PaintArrowButtonFace(TvxCanvas* canvas, const TRect& rect,
                                                      TvxButtonState state) const {
  HTHEME theme = Theme(tcButton);
  if (!theme) return Base::PaintArrowButtonFace(canvas, rect, state);
  Draw(theme, canvas, 1, MappedState(state), rect);
}

// The themed list-view border is one pixel wide.
int TvxWinXPLookAndFeelPainter::BorderWidth() const { return Theme(tcListView) ? 1 : Standard::BorderWidth(); }

void TvxWinXPLookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  HTHEME theme = Theme(tcListView);
  if (!theme) return Standard::PaintBorder(canvas, rect);
  HDC dc = canvas->DeviceContext();
  const int saved = SaveDC(dc);
  // Clipping out everything but a one-pixel ring lets the whole list-view part be drawn while only
  // its outer edge lands. RestoreDC then puts the original clip back.
  ExcludeClipRect(dc, rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  Draw(theme, canvas, 5, 0, rect);
  RestoreDC(dc, saved);
}

void TvxWinXPLookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  HTHEME theme = Theme(tcToolBar);
  if (!theme) return Standard::PaintSeparator(canvas, rect, vertical);
  // Vertical and horizontal separators use different toolbar parts, both in state 1.
  Draw(theme, canvas, vertical ? 5 : 6, 1, rect);
}

// A button part with transparent edges lets its content reach one pixel
// further on every side.
TRect TvxWinXPLookAndFeelPainter::GroupedButtonContentBounds(const TRect& rect, int buttonCount,
                                                             int buttonIndex) const {
  const TRect bounds = Base::GroupedButtonContentBounds(rect, buttonCount, buttonIndex);
  HTHEME theme = Theme(tcButton);
  return theme && vdUxIsThemeBackgroundPartiallyTransparent(theme, 1, 1) ? vxInflatedRect(bounds, 1, 1) : bounds;
}

int TvxWinXPLookAndFeelPainter::ButtonBorderWidth(TvxButtonState state) const {
  HTHEME theme = Theme(tcButton);
  // Without a theme, the standard width of the state asked for: a default
  // button keeps its thicker frame.
  if (!theme) return Standard::ButtonBorderWidth(state);
  // The border width is the left content inset of the button part in the mapped state.
  return ContentInsets(theme, 1, MappedState(state)).Left;
}

TColor TvxWinXPLookAndFeelPainter::ButtonFaceColor(TvxButtonState state) const {
  TColor color = clNone;
  return ThemeColor(tcButton, 1, MappedState(state), kFillColor, color) ? color : Base::ButtonFaceColor(state);
}

TRect TvxWinXPLookAndFeelPainter::ButtonFocusBounds(TvxCanvas* canvas, const TRect& rect) const {
  HTHEME theme = Theme(tcButton);
  if (!theme) return Base::ButtonFocusBounds(canvas, rect);
  // Focus bounds are the theme's content rect of a normal button.
  return ContentRect(theme, 1, 1, rect);
}

TRect TvxWinXPLookAndFeelPainter::ButtonGroupBorderWidths(int buttonCount, int buttonIndex) const {
  HTHEME theme = Theme(tcButton);
  if (!theme) return Base::ButtonGroupBorderWidths(buttonCount, buttonIndex);
  const TRect insets = ContentInsets(theme, 1, 1);
  // Shifting the insets by −1,−1 takes one pixel off each inset, for example (3,3,3,3) to
  // (2,2,2,2). This matches the one-pixel inflation in GroupedButtonContentBounds.
  return vdUxIsThemeBackgroundPartiallyTransparent(theme, 1, 1) ? vxShiftedRect(insets, -1, -1) : insets;
}

// Themed buttons indent text by 2 and do not move it when pressed.
int TvxWinXPLookAndFeelPainter::ButtonTextIndent() const { return 2; }

int TvxWinXPLookAndFeelPainter::ButtonPressedTextShift() const { return 0; }

TColor TvxWinXPLookAndFeelPainter::ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const {
  TColor color = clNone;
  return ThemeColor(tcButton, 1, MappedState(state), kTextColor, color) ? color
                                                                         : Base::ButtonGlyphColor(state, defaultColor);
}

void TvxWinXPLookAndFeelPainter::PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption,
                                                 TvxButtonState state, bool drawFrame, TColor faceColor,
                                                 TColor textColor, bool wordWrap, bool isToolButton) const {
  // Tool buttons use the toolbar class and other buttons the button class, for the face and the
  // text colour alike.
  const TvdThemeClass themeClass = isToolButton ? tcToolBar : tcButton;
  HTHEME theme = Theme(themeClass);
  if (!theme)
    return Base::PaintPushButton(canvas, rect, caption, state, drawFrame, faceColor, textColor, wordWrap,
                                 isToolButton);
  // The face is drawn even with no caption. drawFrame, faceColor, textColor and wordWrap play no
  // part once a theme is present.
  Draw(theme, canvas, 1, MappedState(state), rect);
  if (caption.empty()) return;
  // A theme may put its light text on a face too light to read it on at
  // all: the caption then takes the nearest colour that reads, in the same
  // place. A disabled caption is meant to be faint.
  TColor themeText = clNone;
  if (state != vxbsDisabled && ThemeColor(themeClass, 1, MappedState(state), kTextColor, themeText)) {
    // The face colour is sampled from an off-screen drawing in the same state, not taken from the
    // fill colour property.
    const TColor readable = vxReadableTextColor(themeText, DrawnButtonFaceColor(theme, MappedState(state)));
    // Only when the readable colour differs does the caption go through PaintPushButtonCaption.
    // Otherwise the theme draws its own text below.
    if (readable != themeText) return PaintPushButtonCaption(canvas, rect, caption, state, readable, false);
  }
  const RECT r = rect;
  SetBkMode(canvas->DeviceContext(), TRANSPARENT);
  // The theme draws the caption centred on a single line over the face, with a transparent
  // background.
  vdUxDrawThemeTextAnsi(theme, canvas->DeviceContext(), 1, MappedState(state), caption,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &r);
}

// --- Expand and group toggle buttons ----------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                   TColor fillColor) const {
  HTHEME theme = Theme(tcTreeView);
  if (!theme) return Standard::PaintExpandButton(canvas, rect, expanded, fillColor);
  // Tree-view part 2 draws the expander, state 2 when expanded and 1 when collapsed. The fill
  // colour is ignored.
  Draw(theme, canvas, 2, expanded ? 2 : 1, rect);
  // Excluding the button from the clip keeps anything painted later on this device context off it.
  ExcludeClipRect(canvas->DeviceContext(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

bool TvxWinXPLookAndFeelPainter::ExpandButtonPaintedFirst() const { return false; }

void TvxWinXPLookAndFeelPainter::PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                        TvxButtonState state) const {
  HTHEME theme = Theme(tcExplorerBar);
  if (!theme) return Standard::PaintGroupToggleButton(canvas, rect, expanded, state);
  // The explorer-bar part depends on expanded. State 2 is for hot, 3 for pressed, and 1 for every
  // other state.
  Draw(theme, canvas, expanded ? 6 : 7, state == vxbsHot ? 2 : state == vxbsPressed ? 3 : 1, rect);
}

void TvxWinXPLookAndFeelPainter::PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                        TColor frameColor, TColor fillColor) const {
  if (!Theme(tcTreeView)) return Base::PaintSmallExpandButton(canvas, rect, expanded, frameColor, fillColor);
  // A themed small expander is the full-size themed one, so frame and fill colours are not used.
  PaintExpandButton(canvas, rect, expanded, clDefault);
}

int TvxWinXPLookAndFeelPainter::ExpandButtonExtent() const {
  TSize size;
  // The width comes from the true size of the expanded state of the expander part.
  return TrueSize(Theme(tcTreeView), 2, 2, size) ? size.cx : Standard::ExpandButtonExtent();
}

int TvxWinXPLookAndFeelPainter::GroupToggleButtonExtent() const {
  TSize size;
  return TrueSize(Theme(tcExplorerBar), 7, 1, size) ? size.cx : Base::GroupToggleButtonExtent();
}

bool TvxWinXPLookAndFeelPainter::CanHotTrackButtons() const { return true; }

// The point must fall on what the part draws, not on its transparent
// corners.
bool TvxWinXPLookAndFeelPainter::IsPointOnGroupToggleButton(const TRect& rect, const TPoint& point) const {
  HTHEME theme = Theme(tcExplorerBar);
  HRGN region = nullptr;
  const RECT r = rect;
  // This falls back to the base test on no theme, a failed call, or a null region.
  if (!theme || FAILED(vdUxGetThemeBackgroundRegion(theme, nullptr, 7, 2, &r, &region)) || !region)
    return Base::IsPointOnGroupToggleButton(rect, point);
  const bool inside = PtInRegion(region, point.X, point.Y) != FALSE;
  // The region handle belongs to this method and is deleted after the test.
  DeleteObject(region);
  return inside;
}

int TvxWinXPLookAndFeelPainter::SmallExpandButtonExtent() const {
  // The small expander is the same size as the themed full one.
  return Theme(tcTreeView) ? ExpandButtonExtent() : Base::SmallExpandButtonExtent();
}

// --- Check boxes and radio buttons -------------------------------------------------------

int TvxWinXPLookAndFeelPainter::CheckBoxFrameWidth() const {
  // A themed check box has no separate frame. PaintCheckBoxFrame below likewise draws only without
  // a theme.
  return Theme(tcButton) ? 0 : Base::CheckBoxFrameWidth();
}

TSize TvxWinXPLookAndFeelPainter::CheckBoxGlyphExtent() const {
  TSize size;
  // The glyph size is taken from the checked normal state.
  return TrueSize(Theme(tcButton), 3, 5, size) ? size : Base::CheckBoxGlyphExtent();
}

void TvxWinXPLookAndFeelPainter::PaintCheckMark(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                bool checked, TColor color) const {
  HTHEME theme = Theme(tcButton);
  if (!theme) return Base::PaintCheckMark(canvas, rect, state, checked, color);
  Draw(theme, canvas, 3, CheckState(state, checked), rect);
}

void TvxWinXPLookAndFeelPainter::PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect,
                                                    TvxButtonState state) const {
  if (!Theme(tcButton)) Standard::PaintCheckBoxFrame(canvas, rect, state);
}

// The radio button checks its class like every other part: without a
// theme it draws the standard glyphs in the standard size.
void TvxWinXPLookAndFeelPainter::PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state,
                                                  bool checked, bool focused, TColor backgroundColor,
                                                  bool highlighted) const {
  HTHEME theme = Theme(tcButton);
  if (!theme)
    return Standard::PaintRadioButton(canvas, x, y, state, checked, focused, backgroundColor, highlighted);
  const TSize size = RadioButtonExtent();
  // x and y are the top-left corner, and the size comes from RadioButtonExtent. focused,
  // backgroundColor and highlighted do not affect the themed glyph.
  Draw(theme, canvas, 2, CheckState(state, checked), TRect(x, y, x + size.cx, y + size.cy));
}

TSize TvxWinXPLookAndFeelPainter::RadioButtonExtent() const {
  TSize size;
  return TrueSize(Theme(tcButton), 2, 1, size) ? size : Standard::RadioButtonExtent();
}

// --- Headers and footers -----------------------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                             TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                             TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                             bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                             TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground,
                                             bool isLast, bool isGroup) const {
  HTHEME theme = Theme(tcHeader);
  if (!theme)
    return Base::PaintHeader(canvas, bounds, textBounds, neighbours, borders, state, horzAlignment, vertAlignment,
                             multiLine, endEllipsis, text, font, textColor, backgroundColor, onDrawBackground, isLast,
                             isGroup);
  // The blue and olive schemes close a row of items with the header's
  // right-hand item.
  const int themeState = HeaderState(state);
  const TvdOffice11Scheme scheme = vdCurrentOffice11Scheme();
  // Only the last item in the normal state takes part 3. Hot and pressed last items keep part 1.
  const bool rowEnd = isLast && themeState == 1 && (scheme == vdo11Blue || scheme == vdo11Olive);
  const int part = rowEnd ? 3 : 1;
  Draw(theme, canvas, part, themeState, bounds);
  // A pressed item moves its text instead of inverting.
  const TRect textRect = state == vxbsPressed ? vxShiftedRect(textBounds, 1, 1) : textBounds;
  // On the themed path, neighbours, borders, backgroundColor and onDrawBackground are not used.
  PaintThemedText(canvas, theme, part, themeState, font, textColor, text, horzAlignment, vertAlignment, multiLine,
                  endEllipsis, false, textRect);
}

// A pressed item shows itself by its theme state and shifted text, with or
// without a theme: nothing inverts it.
void TvxWinXPLookAndFeelPainter::PaintHeaderPressedLook(TvxCanvas*, const TRect&) const {}

void TvxWinXPLookAndFeelPainter::PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds,
                                                    const TRect& textAreaBounds, intptr_t sectionData,
                                                    TvxBorders borders, TvxButtonState state,
                                                    TAlignment horzAlignment, TTextLayout vertAlignment,
                                                    bool multiLine, bool endEllipsis, const String& text,
                                                    TFont* font, TColor textColor, TColor backgroundColor) const {
  if (!Theme(tcHeader))
    return Standard::PaintHeaderSection(canvas, bounds, textAreaBounds, sectionData, borders, state, horzAlignment,
                                        vertAlignment, multiLine, endEllipsis, text, font, textColor,
                                        backgroundColor);
  // A section's data is the set of its neighbours.
  canvas->FillAreaWithColor(bounds, clBtnFace);
  PaintHeader(canvas, bounds, textAreaBounds, TvxBorders(sectionData), borders, state, horzAlignment, vertAlignment,
              multiLine, endEllipsis, text, font, textColor, backgroundColor, nullptr, false, false);
}

void TvxWinXPLookAndFeelPainter::PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const {
  if (!Theme(tcHeader)) return Standard::PaintSortMark(canvas, rect, ascending);
  // Both the mark and its extent (SortMarkExtent below) come from the ultra-flat painter, so the
  // size asked for matches what is drawn.
  TvxUltraFlatLookAndFeelPainter::Painter().PaintSortMark(canvas, rect, ascending);
}

int TvxWinXPLookAndFeelPainter::HeaderBorderWidth() const {
  HTHEME theme = Theme(tcHeader);
  if (!theme) return Standard::HeaderBorderWidth();
  const TRect insets = ContentInsets(theme, 1, 1);
  // The width is the mean of the left and top insets, never below 1. Insets (4,2) give 3, (2,0)
  // give 1, and (0,0) give 1.
  return std::max(1, (insets.Left + insets.Top) / 2);
}

// A themed section has one border width in every state; the base's content
// bounds inset by it.
int TvxWinXPLookAndFeelPainter::HeaderSectionBorderWidth(TvxButtonState state) const {
  return Theme(tcHeader) ? HeaderBorderWidth() : Standard::HeaderSectionBorderWidth(state);
}

int TvxWinXPLookAndFeelPainter::HeaderExtraIndent() const {
  // Themed headers indent content by one extra pixel.
  return Theme(tcHeader) ? 1 : Standard::HeaderExtraIndent();
}

TPoint TvxWinXPLookAndFeelPainter::SortMarkExtent() const {
  return Theme(tcHeader) ? TvxUltraFlatLookAndFeelPainter::Painter().SortMarkExtent() : Standard::SortMarkExtent();
}

// The caption of a layout-view record is a tab, on its side when the
// caption is at the left or right.
void TvxWinXPLookAndFeelPainter::PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int captionSide,
                                                              int recordState) const {
  if (!Theme(tcTab)) return Standard::PaintLayoutViewRecordCaption(canvas, rect, captionSide, recordState);
  PaintLayoutViewRecordEdges(canvas, rect, recordState, vxAllBorders);
  // The tab carries no text. The record state is used as the button state, and any non-zero
  // caption side makes the tab vertical.
  PaintTab(canvas, rect, vxAllBorders, "", TvxButtonState(recordState), captionSide != 0, nullptr, clDefault,
           clDefault, false);
}

int TvxWinXPLookAndFeelPainter::FooterBorderWidth() const {
  // A themed footer has a one-pixel border. Its cells take the track-bar insets and one pixel of
  // spacing.
  return Theme(tcEdit) ? 1 : Standard::FooterBorderWidth();
}

int TvxWinXPLookAndFeelPainter::FooterCellBorderWidth() const {
  HTHEME theme = Theme(tcTrackBar);
  return theme ? ContentInsets(theme, 1, 1).Left : Standard::FooterCellBorderWidth();
}

int TvxWinXPLookAndFeelPainter::FooterCellSpacing() const {
  return Theme(tcTrackBar) ? 1 : Standard::FooterCellSpacing();
}

// Themed footer cells are not painted before the rest.
bool TvxWinXPLookAndFeelPainter::FooterCellsPaintedFirst() const { return false; }

void TvxWinXPLookAndFeelPainter::PaintFooterCellWithFrame(TvxCanvas* canvas, const TRect& rect,
                                                          TAlignment horzAlignment, TTextLayout vertAlignment,
                                                          bool multiLine, const String& text, TFont* font,
                                                          TColor textColor, TColor backgroundColor,
                                                          const TvxDrawBackgroundEvent& onDrawBackground) const {
  HTHEME theme = Theme(tcTrackBar);
  if (!theme)
    return Base::PaintFooterCellWithFrame(canvas, rect, horzAlignment, vertAlignment, multiLine, text, font,
                                          textColor, backgroundColor, onDrawBackground);
  // The cell face is track-bar part 1, state 1. The text then goes inside FooterCellTextBounds,
  // which uses the same track-bar insets.
  Draw(theme, canvas, 1, 1, rect);
  // backgroundColor and onDrawBackground are not used once the themed face is drawn.
  PaintThemedText(canvas, theme, 1, 1, font, textColor, text, horzAlignment, vertAlignment, multiLine, false, false,
                  FooterCellTextBounds(rect));
}

void TvxWinXPLookAndFeelPainter::PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const {
  HTHEME theme = Theme(tcEdit);
  if (!theme) return Standard::PaintFooterFrame(canvas, rect);
  RECT r = rect;
  // The footer frame is a raised inner edge drawn with the edit theme on all four sides.
  vdUxDrawThemeEdge(theme, canvas->DeviceContext(), 0, 0, &r, BDR_RAISEDINNER, BF_RECT, nullptr);
}

// --- Filter buttons ------------------------------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect,
                                                        TvxButtonState state) const {
  HTHEME theme = Theme(tcWindow);
  if (!theme) return Base::PaintFilterCloseButton(canvas, rect, state);
  // The filter close button is drawn whole from the window theme's part 19. In the themed path, no
  // separate frame or cross is drawn.
  Draw(theme, canvas, 19, FourState(state), rect);
}

void TvxWinXPLookAndFeelPainter::PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect,
                                                           TvxButtonState state, bool filterActive) const {
  HTHEME theme = Theme(tcComboBox);
  if (!theme) return Standard::PaintFilterDropDownButton(canvas, rect, state, filterActive);
  // The filter-active flag does not change the themed drop-down button.
  Draw(theme, canvas, 1, FourState(state), rect);
}

TPoint TvxWinXPLookAndFeelPainter::FilterActivateButtonExtent() const {
  TSize size;
  // The activate button has the size of a checked check-box glyph.
  return TrueSize(Theme(tcButton), 3, 5, size) ? TPoint(size.cx, size.cy) : Base::FilterActivateButtonExtent();
}

TPoint TvxWinXPLookAndFeelPainter::FilterCloseButtonExtent() const {
  TSize size;
  // The close button area is 4 pixels wider and taller than the part, so a 13 by 13 part gives 17
  // by 17.
  return TrueSize(Theme(tcWindow), 19, 1, size) ? TPoint(size.cx + 4, size.cy + 4)
                                                : Base::FilterCloseButtonExtent();
}

// --- Tabs and indicators ------------------------------------------------------------------

// Sides without a border push the part 2 pixels out, so that its edge there
// falls outside the tab. A vertical tab is the horizontal part drawn
// across: turning a quarter and flipping swaps rows and columns, and so
// swaps left with top and right with bottom.
void TvxWinXPLookAndFeelPainter::PaintTab(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                          const String& text, TvxButtonState state, bool vertical, TFont* font,
                                          TColor textColor, TColor backgroundColor, bool showPrefix) const {
  HTHEME theme = Theme(tcTab);
  if (!theme)
    return Base::PaintTab(canvas, rect, borders, text, state, vertical, font, textColor, backgroundColor,
                          showPrefix);
  const int themeState = FourState(state);
  if (vertical) {
    // Borders are mapped into the turned bitmap's frame. For example, Left|Bottom becomes
    // Top|Right.
    const TvxBorders across = ((borders & Left) ? Top : 0) | ((borders & Top) ? Left : 0) |
                              ((borders & Right) ? Bottom : 0) | ((borders & Bottom) ? Right : 0);
    DrawTurnedPart(canvas, rect, raPlus90, true, [&](TvxCanvas* turned, const TRect& all) {
      // Inside the turned bitmap, each side without a mapped border pushes the part 2 pixels past
      // the bitmap's edge.
      Draw(theme, turned, 1, themeState, ShrinkSides(all, vxAllBorders & ~across, -2));
    });
  } else {
    SavedClip clip(canvas);
    // The clip is narrowed to the tab, so the parts pushed beyond borderless sides are cut off
    // there.
    canvas->IntersectClipWithRect(rect);
    Draw(theme, canvas, 1, themeState, ShrinkSides(rect, vxAllBorders & ~borders, -2));
  }
  TRect textRect = rect;
  // Losing 2 pixels from the bottom lifts centred text by one pixel on a pressed tab. The text is
  // drawn on the unturned canvas even for vertical tabs.
  if (state == vxbsPressed) textRect.Bottom -= 2;
  PaintThemedText(canvas, theme, 1, themeState, font, textColor, text, taCenter, tlCenter, false, false, showPrefix,
                  textRect);
}

void TvxWinXPLookAndFeelPainter::PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge,
                                              TvxBorders tabBorders, bool vertical) const {
  // Themed tabs draw no separate edges.
  if (!Theme(tcTab)) Standard::PaintTabEdge(canvas, rect, edge, tabBorders, vertical);
}

// Only the pane's edge along the strip shows: the pane reaches past every
// other side by its own insets and then some.
void TvxWinXPLookAndFeelPainter::PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                                         bool vertical) const {
  HTHEME theme = Theme(tcTab);
  if (!theme) return Standard::PaintTabStripBackground(canvas, rect, borders, vertical);
  constexpr int kBeyond = 10;
  const TRect insets = ContentInsets(theme, 9, 0);
  TRect pane = rect;
  // Each side without a border is pushed out by its inset plus kBeyond. With insets (1,1,3,3) and
  // only a Bottom border, the pane runs from −11 on the left and top to +13 on the right, with the
  // bottom unchanged.
  if (!(borders & Left)) pane.Left -= insets.Left + kBeyond;
  if (!(borders & Top)) pane.Top -= insets.Top + kBeyond;
  if (!(borders & Right)) pane.Right += insets.Right + kBeyond;
  if (!(borders & Bottom)) pane.Bottom += insets.Bottom + kBeyond;
  SavedClip clip(canvas);
  canvas->IntersectClipWithRect(rect);
  Draw(theme, canvas, 9, 0, pane);
}

bool TvxWinXPLookAndFeelPainter::CanPaintTab(bool vertical) const {
  return Theme(tcTab) ? true : Base::CanPaintTab(vertical);
}

bool TvxWinXPLookAndFeelPainter::HotTracksTabs(bool vertical) const {
  return Theme(tcTab) ? true : Base::HotTracksTabs(vertical);
}

int TvxWinXPLookAndFeelPainter::TabEdgeWidth(bool vertical) const {
  return Theme(tcTab) ? 1 : Standard::TabEdgeWidth(vertical);
}

// Next to themed headers the indicator cell takes the flat look.
void TvxWinXPLookAndFeelPainter::PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind,
                                                    TColor backgroundColor,
                                                    const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The indicator cell is painted entirely by another painter, flat when the header theme opens
  // and standard otherwise.
  const TvxCustomLookAndFeelPainter& look =
      Theme(tcHeader) ? static_cast<const TvxCustomLookAndFeelPainter&>(TvxFlatLookAndFeelPainter::Painter())
                      : Standard::Painter();
  look.PaintIndicatorCell(canvas, rect, indicatorKind, backgroundColor, onDrawBackground);
}

// --- Scroll bars and size grips ------------------------------------------------------------

int TvxWinXPLookAndFeelPainter::ScrollBarMinThumbLength(bool horizontal) const {
  constexpr int kLeast = 8;
  HTHEME theme = Theme(tcScrollBar);
  const int gripper = horizontal ? 8 : 9;
  SIZE minimum{};
  // Gripper parts 8 and 9 are used. With no theme or no minimum size, 8 is the answer.
  if (!theme || FAILED(vdUxGetThemePartSizeNoRect(theme, nullptr, gripper, 1, TS_MIN, minimum))) return kLeast;
  // The gripper's height for the flag, its width without.
  int length = horizontal ? minimum.cy : minimum.cx;
  TSize actual;
  // The true size plus 4 pixels can raise the length. For example, a minimum of 5 and a true size
  // of 8 give 12. The result never drops below 8.
  if (TrueSize(theme, gripper, 1, actual)) length = std::max(length, (horizontal ? actual.cy : actual.cx) + 4);
  return std::max(kLeast, length);
}

void TvxWinXPLookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                       TvxScrollBarPart part, TvxButtonState state) const {
  HTHEME theme = Theme(tcScrollBar);
  if (!theme) return Standard::PaintScrollBarElement(canvas, horizontal, rect, part, state);
  // The empty check comes after the theme check, so the standard painter still receives empty
  // rects.
  if (rect.IsEmpty()) return;
  const int themeState = FourState(state);
  switch (part) {
    case sbpLineUp:
      // Line buttons go through PaintArrowButton, which opens the scroll-bar theme again and maps
      // the state itself.
      PaintArrowButton(canvas, rect, state, horizontal ? adLeft : adUp, false);
      break;
    case sbpLineDown:
      PaintArrowButton(canvas, rect, state, horizontal ? adRight : adDown, false);
      break;
    case sbpThumbnail: {
      Draw(theme, canvas, horizontal ? 2 : 3, themeState, rect);
      // The gripper only when it fits inside the thumb.
      const int gripper = horizontal ? 8 : 9;
      TSize size;
      const int thumbLength = horizontal ? rect.Width() : rect.Height();
      // The gripper is drawn only when its length is smaller than the thumb. A 20-pixel thumb
      // shows an 8-pixel gripper, but a 6-pixel thumb does not.
      if (TrueSize(theme, gripper, themeState, size) && (horizontal ? size.cx : size.cy) < thumbLength)
        Draw(theme, canvas, gripper, themeState, rect);
      break;
    }
    case sbpPageUp:
      // Page areas use parts 4 and 5 when horizontal and 6 and 7 when vertical. Any other part
      // draws nothing.
      Draw(theme, canvas, horizontal ? 4 : 6, themeState, rect);
      break;
    case sbpPageDown:
      Draw(theme, canvas, horizontal ? 5 : 7, themeState, rect);
      break;
    default:
      break;
  }
}

TSize TvxWinXPLookAndFeelPainter::SizeGripExtent() const {
  TSize size;
  // The size grip takes the true size of scroll-bar part 10.
  return TrueSize(Theme(tcScrollBar), 10, 1, size) ? size : Standard::SizeGripExtent();
}

void TvxWinXPLookAndFeelPainter::PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const {
  HTHEME theme = Theme(tcScrollBar);
  if (!theme) return Base::PaintSizeGrip(canvas, rect);
  Draw(theme, canvas, 10, 1, rect);
}

TSize TvxWinXPLookAndFeelPainter::TabCloseButtonExtent() const {
  TSize size;
  // The tab close button takes the window close part's true size, without the 4-pixel margin that
  // the filter close button adds.
  return TrueSize(Theme(tcWindow), 19, 1, size) ? size : Standard::TabCloseButtonExtent();
}

// --- Scheduler parts, navigator buttons, header panel filler ------------------------------

void TvxWinXPLookAndFeelPainter::PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text,
                                                          TvxBorders neighbours, const TvxViewParams& viewParams,
                                                          int sideArrows, int arrowSize,
                                                          const TvxDrawBackgroundEvent& onDrawBackground) const {
  if (!Theme(tcHeader))
    return Standard::PaintSchedulerDayCaption(canvas, rect, text, neighbours, viewParams, sideArrows, arrowSize,
                                              onDrawBackground);
  // The day caption is drawn as a themed header that counts as the last in its row when there is
  // no right neighbour. The side arrows are drawn after it in the window text colour.
  PaintHeader(canvas, rect, rect, neighbours, vxAllBorders, vxbsNormal, taCenter, tlCenter, false, false, text,
              viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground, !(neighbours & Right),
              false);
  PaintSideArrows(canvas, rect, sideArrows, arrowSize, clWindowText);
}

void TvxWinXPLookAndFeelPainter::PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds,
                                                                const TRect& progressRect,
                                                                const TvxAreaViewParams& viewParams,
                                                                bool frameOnly) const {
  HTHEME theme = Theme(tcProgress);
  if (!theme) return Base::PaintSchedulerEventProgressBar(canvas, bounds, progressRect, viewParams, frameOnly);
  // The bar is drawn over bounds and the fill over progressRect, both in state 0. viewParams and
  // frameOnly are ignored.
  Draw(theme, canvas, 1, 0, bounds);
  Draw(theme, canvas, 3, 0, progressRect);
}

// The toolbar's states, one step up: a button at rest shows its hot frame
// and a hot one its checked look.
void TvxWinXPLookAndFeelPainter::PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect,
                                                          TvxButtonState state) const {
  HTHEME theme = Theme(tcToolBar);
  if (!theme) return Base::PaintNavigatorPushButton(canvas, rect, state);
  // Indexed by state, this maps default to 2, normal to 2, hot to 5, pressed to 3 and disabled to
  // 4.
  static const int states[] = {2, 2, 5, 3, 4};
  Draw(theme, canvas, 1, states[state], rect);
}

void TvxWinXPLookAndFeelPainter::PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect,
                                                            const TvxAreaViewParams& viewParams,
                                                            bool horizontal) const {
  TColor color = clNone;
  if (!ThemeColor(tcComboBox, 1, 1, kBorderColor, color))
    return Standard::Painter().PaintSchedulerSplitterEdge(canvas, rect, viewParams, horizontal);
  // SplitterEdgeRing draws the ring in the combo box border colour, and the rect it returns is
  // filled from viewParams.
  FillFromViewParams(canvas, SplitterEdgeRing(canvas, rect, horizontal, color, color), viewParams);
}

TRect TvxWinXPLookAndFeelPainter::SchedulerEventProgressMargins() const {
  // A themed progress bar keeps 3 pixels clear on every side.
  return Theme(tcProgress) ? TRect(3, 3, 3, 3) : Standard::SchedulerEventProgressMargins();
}

// The header's left-hand item part; a theme without one gets a plain item,
// so that the filler never stays unpainted.
void TvxWinXPLookAndFeelPainter::PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const {
  HTHEME theme = Theme(tcHeader);
  if (!theme) return Standard::PaintHeaderPanelFiller(canvas, rect);
  Draw(theme, canvas, PartDefined(theme, 2, 1) ? 2 : 1, 1, rect);
}

// --- Group boxes and track bars --------------------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int state,
                                                    int captionPosition, TvxBorders borders) const {
  HTHEME theme = Theme(tcButton);
  if (!theme) return Standard::PaintGroupBoxFrame(canvas, rect, state, captionPosition, borders);
  // State 1 draws the enabled group box and any other state draws part 4's second state.
  // captionPosition and borders are ignored.
  Draw(theme, canvas, 4, state == 1 ? 1 : 2, rect);
}

TColor TvxWinXPLookAndFeelPainter::GroupBoxCaptionTextColor(bool enabled, int captionPosition) const {
  TColor color = clNone;
  // The caption colour is the group box part's text colour, enabled or disabled.
  return ThemeColor(tcButton, 4, enabled ? 1 : 2, kTextColor, color)
             ? color
             : Base::GroupBoxCaptionTextColor(enabled, captionPosition);
}

void TvxWinXPLookAndFeelPainter::PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl* control,
                                                         const TRect& rect, TColor color1, TColor color2) const {
  if (!Theme(tcButton)) return Standard::PaintGroupBoxBackground(canvas, control, rect, color1, color2);
  // An explicit color1 fills the rect. With clDefault, the parent's themed background shows
  // through when there is a control, and otherwise nothing is painted. color2 is not used.
  if (color1 != clDefault)
    canvas->FillAreaWithColor(rect, color1);
  else if (control)
    vxDrawThemeParentBackground(control, canvas, rect);
}

// The thumb takes the size the theme draws it in, centred where it was.
void TvxWinXPLookAndFeelPainter::CorrectTrackBarThumbBounds(TvxCanvas* canvas, TRect& rect, bool horizontal,
                                                            int shape) const {
  HTHEME theme = Theme(tcTrackBar);
  SIZE size{};
  const RECT r = rect;
  if (!theme ||
      FAILED(vdUxGetThemePartSize(theme, canvas->DeviceContext(), ThumbPart(horizontal, shape), 1, &r, TS_DRAW, &size)))
    return Base::CorrectTrackBarThumbBounds(canvas, rect, horizontal, shape);
  // The rect keeps its centre and takes the theme's drawing size for the thumb part.
  rect = vxCenteredRectOfSize(rect, TSize{size.cx, size.cy});
}

void TvxWinXPLookAndFeelPainter::PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect,
                                                    const TRect& selectionRect, bool showSelection, bool enabled,
                                                    bool horizontal, TColor color) const {
  HTHEME theme = Theme(tcTrackBar);
  if (!theme)
    return Base::PaintTrackBarTrack(canvas, rect, selectionRect, showSelection, enabled, horizontal, color);
  // The track uses part 1 when horizontal and 2 when vertical. The selection and colour are not
  // drawn.
  Draw(theme, canvas, horizontal ? 1 : 2, 1, rect);
}

void TvxWinXPLookAndFeelPainter::PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                    bool horizontal, int shape, TColor color) const {
  HTHEME theme = Theme(tcTrackBar);
  if (!theme) return Base::PaintTrackBarThumb(canvas, rect, state, horizontal, shape, color);
  // Indexed by state, this maps default to 2, normal to 1, hot to 2, pressed to 3 and disabled to
  // 5.
  static const int states[] = {2, 1, 2, 3, 5};
  Draw(theme, canvas, ThumbPart(horizontal, shape), states[state], rect);
}

// Splitters draw nothing of their own while a theme draws around them.
void TvxWinXPLookAndFeelPainter::PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool dragging,
                                               bool horizontal) const {
  if (!vdThemeClassesUsable(0)) Standard::PaintSplitter(canvas, rect, highlighted, dragging, horizontal);
}

// --- Text ------------------------------------------------------------------------------------

void TvxWinXPLookAndFeelPainter::PaintThemedText(TvxCanvas* canvas, HTHEME theme, int part, int state, TFont* font,
                                                 TColor color, const String& text, TAlignment horzAlignment,
                                                 TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                                                 bool showPrefix, const TRect& rect) const {
  // Empty text returns before the font or colour is changed.
  if (text.empty()) return;
  // No colour of the caller's own: the button text colour, which the
  // theme's own text colour overrides where it has one.
  if (color == clDefault) color = clBtnText;
  // A given font replaces the canvas font and stays on the canvas after this call.
  if (font) canvas->AssignFontObject(font);
  canvas->FontObject()->SetColor(color);
  TRect bounds = rect;
  if (multiLine) {
    const int placement = vertAlignment == tlBottom ? 1 : vertAlignment == tlCenter ? 2 : 0;
    // Multi-line text is placed vertically here, by adjusting bounds. Placement is 0 for top, 1
    // for bottom and 2 for centre. DT_VCENTER and DT_BOTTOM only take effect with DT_SINGLELINE.
    canvas->PlaceTextVertically(bounds, text, endEllipsis, false, true, showPrefix, true, placement);
  }
  DWORD flags = DT_EDITCONTROL;
  if (horzAlignment == taRightJustify) flags |= DT_RIGHT;
  if (horzAlignment == taCenter) flags |= DT_CENTER;
  if (vertAlignment == tlBottom) flags |= DT_BOTTOM;
  if (vertAlignment == tlCenter) flags |= DT_VCENTER;
  // Multi-line text wraps at word breaks, and everything else stays on one line.
  flags |= multiLine ? DT_WORDBREAK : DT_SINGLELINE;
  if (endEllipsis) flags |= DT_END_ELLIPSIS;
  // Without showPrefix, an ampersand is drawn as itself rather than underlining the next letter.
  if (!showPrefix) flags |= DT_NOPREFIX;
  const RECT r = bounds;
  HDC dc = canvas->DeviceContext();
  // The canvas font is selected into the device context because the theme draws with the context's
  // current font.
  SelectObject(dc, canvas->FontObject()->Handle());
  SetTextColor(dc, ColorToRGB(color));
  SetBkMode(dc, TRANSPARENT);
  vdUxDrawThemeTextAnsi(theme, dc, part, state, text, flags, 0, &r);
}
