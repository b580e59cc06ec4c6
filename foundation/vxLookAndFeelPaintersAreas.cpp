// The painter interface, continued: headers, footers, the other grid areas
// (group-by area, group rows, filter, row indicators), scroll bars and size
// grips, and tabs.
#include <algorithm>

#include "foundation/vdOffice11.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"

using namespace vxpaint;

// --- Headers and header sections (TvxPainterHeaders) ---------------------------------------------

void TvxPainterHeaders::PaintHeader(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                    TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                    TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                    bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                    TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground, bool,
                                    bool) const {
  // The frame goes on first and the content then fills HeaderContentBounds, which shrinks each
  // side named in borders by HeaderBorderWidth. The base width is 0, so here the content covers
  // the whole bounds. The two trailing flags are not used by this base version. The final false
  // passed to PaintContent differs from the footer cell, which passes true.
  PaintHeaderFrame(canvas, bounds, neighbours, borders);
  PaintContent(canvas, HeaderContentBounds(bounds, borders), textBounds, state, horzAlignment, vertAlignment,
               multiLine, endEllipsis, text, font, textColor, backgroundColor, onDrawBackground, false);
}

void TvxPainterHeaders::PaintHeaderPlain(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds,
                                         TvxBorders neighbours, TvxBorders borders, TvxButtonState state,
                                         TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                         bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                         TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground) const {
  // This form has no trailing flags and always passes both of them to PaintHeader as false.
  PaintHeader(canvas, bounds, textBounds, neighbours, borders, state, horzAlignment, vertAlignment, multiLine,
              endEllipsis, text, font, textColor, backgroundColor, onDrawBackground, false, false);
}

// The base draws no header frame, which agrees with HeaderBorderWidth returning 0.
void TvxPainterHeaders::PaintHeaderFrame(TvxCanvas*, const TRect&, TvxBorders, TvxBorders) const {}

// Inverting the area is the base's only sign that a header is pressed.
void TvxPainterHeaders::PaintHeaderPressedLook(TvxCanvas* canvas, const TRect& rect) const { canvas->InvertArea(rect); }

// The intptr_t section data is ignored here. The frame is painted first, and then the content
// inside the section border, whose width may depend on state.
void TvxPainterHeaders::PaintHeaderSection(TvxCanvas* canvas, const TRect& bounds, const TRect& textAreaBounds,
                                           intptr_t, TvxBorders borders, TvxButtonState state, TAlignment horzAlignment,
                                           TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                                           const String& text, TFont* font, TColor textColor,
                                           TColor backgroundColor) const {
  PaintHeaderSectionFrame(canvas, bounds, borders, state);
  PaintHeaderSectionContent(canvas, HeaderSectionContentBounds(bounds, state), textAreaBounds, state, horzAlignment,
                            vertAlignment, multiLine, endEllipsis, text, font, textColor, backgroundColor);
}

// The base section frame draws nothing. The 1-pixel section border still insets the content.
void TvxPainterHeaders::PaintHeaderSectionFrame(TvxCanvas*, const TRect&, TvxBorders, TvxButtonState) const {}

void TvxPainterHeaders::PaintHeaderSectionContent(TvxCanvas* canvas, const TRect& rect, const TRect& textAreaBounds,
                                                  TvxButtonState state, TAlignment horzAlignment,
                                                  TTextLayout vertAlignment, bool multiLine, bool endEllipsis,
                                                  const String& text, TFont* font, TColor textColor,
                                                  TColor backgroundColor) const {
  // The background fills the whole content rect. The text then goes into textAreaBounds, shifted
  // when the section is pressed.
  canvas->FillAreaWithColor(rect, backgroundColor);
  PaintHeaderSectionText(canvas, HeaderSectionTextBounds(textAreaBounds, state), state, horzAlignment,
                         vertAlignment, multiLine, endEllipsis, text, font, textColor);
}

void TvxPainterHeaders::PaintHeaderSectionText(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                               TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                               bool endEllipsis, const String& text, TFont* font,
                                               TColor textColor) const {
  // Empty text returns before the brush style is touched, so nothing has to be restored.
  if (text.empty()) return;
  // A clear brush keeps OutputText from filling behind the glyphs. The solid style is set back at
  // the end.
  canvas->BrushObject()->SetStyle(bsClear);
  // The font's own colour is passed here, but both branches below overwrite it.
  UseFont(canvas, font, canvas->FontObject()->Color());
  const TvxTextFlags flags = ContentTextFlags(horzAlignment, vertAlignment, multiLine, endEllipsis);
  // Disabled text is embossed. It is first drawn in the highlight colour one pixel down and right,
  // and then in the shadow colour in place, so a light edge shows below and right of the grey
  // text.
  if (state == vxbsDisabled) {
    canvas->FontObject()->SetColor(clBtnHighlight);
    canvas->OutputText(text, vxShiftedRect(rect, 1, 1), flags);
    canvas->FontObject()->SetColor(clBtnShadow);
  } else {
    canvas->FontObject()->SetColor(textColor);
  }
  // This draws the single pass for enabled text, or the shadow pass for disabled text.
  canvas->OutputText(text, rect, flags);
  canvas->BrushObject()->SetStyle(bsSolid);
}

// Both ends get a band of bandWidth filled from viewParams, and the middle is filled with color.
// For example, Left 0, Right 100 and bandWidth 10 give bands 0–10 and 90–100 and a coloured 10–90.
void TvxPainterHeaders::PaintHeaderStrip(TvxCanvas* canvas, const TRect& rect, int bandWidth, TColor color,
                                         const TvxAreaViewParams& viewParams) const {
  FillFromViewParams(canvas, vxRectWithWidth(rect, bandWidth), viewParams);
  FillFromViewParams(canvas, vxRectWithRightAndWidth(rect, rect.Right, bandWidth), viewParams);
  canvas->FillAreaWithColor(vxRectWithHorzBounds(rect, rect.Left + bandWidth, rect.Right - bandWidth), color);
}

void TvxPainterHeaders::PaintSortMark(TvxCanvas*, const TRect&, bool) const {}
// Whatever the neighbours are, the base header owns every border.
TvxBorders TvxPainterHeaders::HeaderOwnBorders(TvxBorders) const { return vxAllBorders; }
int TvxPainterHeaders::HeaderBorderWidth() const { return 0; }

TRect TvxPainterHeaders::HeaderOuterBounds(const TRect& rect, TvxBorders neighbours, TvxBorders borders) const {
  // A negative width grows the rect outward on the sides in borders that are not the header's own.
  // In the base, the own borders are all of them and the width is 0, so the rect comes back
  // unchanged.
  return ShrinkSides(rect, borders & ~HeaderOwnBorders(neighbours), -HeaderBorderWidth());
}

TRect TvxPainterHeaders::HeaderContentBounds(const TRect& rect, TvxBorders borders) const {
  return ShrinkSides(rect, borders, HeaderBorderWidth());
}

bool TvxPainterHeaders::HeaderIsOpaque() const { return true; }
bool TvxPainterHeaders::HeaderElementIsOpaque() const { return HeaderIsOpaque(); }

// The height is the text, plus a border above and below, plus 4 pixels of padding. A 13-pixel text
// with the base border width 0 gives 17.
int TvxPainterHeaders::HeaderHeightForText(int textHeight) const { return textHeight + 2 * HeaderBorderWidth() + 4; }

int TvxPainterHeaders::HeaderSectionBorderWidth(TvxButtonState) const { return 1; }

TRect TvxPainterHeaders::HeaderSectionTextBounds(const TRect& bounds, TvxButtonState state) const {
  // Pressed text moves one pixel right and down.
  return state == vxbsPressed ? vxShiftedRect(bounds, 1, 1) : bounds;
}

TRect TvxPainterHeaders::HeaderSectionContentBounds(const TRect& rect, TvxButtonState state) const {
  const int w = HeaderSectionBorderWidth(state);
  // The content is inset on all four sides. With the base width 1, (0,0,100,20) becomes
  // (1,1,99,19).
  return vxInflatedRect(rect, -w, -w);
}

int TvxPainterHeaders::HeaderWidthForText(TvxCanvas* canvas, TvxBorders borders, const String& text,
                                          TFont* font) const {
  // A left border adds its width and a right one takes it away again.
  if (font) canvas->AssignFontObject(font);
  // Any font given stays assigned to the canvas after measuring. For example, a 50-pixel text with
  // border width 2 and only a Left border gives 50+4+2 = 56. With both Left and Right it gives 54.
  int width = canvas->MeasureTextWidth(text) + 4;
  if (borders & Left) width += HeaderBorderWidth();
  if (borders & Right) width -= HeaderBorderWidth();
  return width;
}

int TvxPainterHeaders::HeaderExtraIndent() const { return 0; }
// The sort-mark area is always 16 wide and as tall as the mark. In the base the mark is 0 by 0.
TPoint TvxPainterHeaders::SortMarkAreaExtent() const { return {16, SortMarkExtent().Y}; }
TPoint TvxPainterHeaders::SortMarkExtent() const { return {0, 0}; }

// An outlined triangle of SortMarkExtent, its apex up (ascending) or down,
// centred in rect, drawn as one pen path that starts in the first colour:
// the right edge and the base's corner first, then (the pen in the second
// colour, for a descending mark before the base, for an ascending one
// after it) the left edge. So the right edge is always in the first
// colour, the left in the second, and the base in the first when
// ascending and in the second when descending. An even width has its apex
// two pixels wide, one of each colour.
void TvxPainterHeaders::PaintSortTriangle(TvxCanvas* canvas, const TRect& rect, TColor secondColor, TColor firstColor,
                                          bool ascending) const {
  const TPoint size = SortMarkExtent();
  const int w = size.X, h = size.Y, s = ascending ? 1 : -1;
  const bool even = w % 2 == 0;
  // For an even width the apex pair sits one pixel left of centre. With width 8 and centre 10, x
  // is 9 and the right apex pixel is 9+4-3 = 10.
  const int x = (rect.Left + rect.Right) / 2 - (even ? 1 : 0);
  // half is the horizontal reach of each edge from the apex. Width 7 gives 3, and width 8 also
  // gives 3, because the even apex takes the extra pixel.
  const int half = w / 2 - (even ? 1 : 0);
  // y is the apex row and is centred on h rows. With Top 0, Bottom 10 and h 4, an ascending mark
  // has its apex at 3 and its base at 6. A descending mark has its apex at 6 and its base at 3.
  const int y = ascending ? (rect.Top + rect.Bottom - h) / 2 : (rect.Top + rect.Bottom + h) / 2 - 1;
  const int base = y + (h - 1) * s;
  TPen* pen = canvas->PenObject();
  pen->SetColor(firstColor);
  // The path starts one row above the base on the right edge, so the right edge is drawn before
  // the base corner is reached.
  canvas->MovePenTo(x + w / 2, y + (h - 2) * s);
  canvas->DrawLineTo(x + w / 2 - half, y);
  canvas->DrawLineTo(x + w / 2, base);
  if (!ascending) pen->SetColor(secondColor);
  canvas->DrawLineTo(x - half, base);
  if (ascending) pen->SetColor(secondColor);
  canvas->DrawLineTo(x, y);
  canvas->DrawLineTo(x - half, y + (h - (w & 1)) * s);
}

// --- Footers (TvxPainterFooters) -----------------------------------------------------------------

void TvxPainterFooters::PaintFooterPanel(TvxCanvas* canvas, const TRect& rect, TvxBorders) const {
  // A separator strip of FooterSeparatorHeight across the top comes first, and the frame takes the
  // rest. The borders argument is ignored.
  const int separator = FooterSeparatorHeight();
  PaintFooterSeparator(canvas, vxRectWithHeight(rect, separator));
  PaintFooterFrame(canvas, vxRectWithVertBounds(rect, rect.Top + separator, rect.Bottom));
}

int TvxPainterFooters::FooterBorderWidth() const { return 0; }
int TvxPainterFooters::FooterCellBorderWidth() const { return 0; }
int TvxPainterFooters::FooterCellSpacing() const { return 0; }
bool TvxPainterFooters::FooterCellsPaintedFirst() const { return true; }
TColor TvxPainterFooters::FooterSeparatorColor() const { return clBtnShadow; }
int TvxPainterFooters::FooterSeparatorHeight() const { return 1; }

TRect TvxPainterFooters::FooterCellContentBounds(const TRect& rect) const {
  const int w = FooterCellBorderWidth();
  // With cell border width w, (0,0,80,20) and w=1 become (1,1,79,19). The text bounds add 2 more
  // on each side, giving (3,3,77,17).
  return vxInflatedRect(rect, -w, -w);
}

TRect TvxPainterFooters::FooterCellTextBounds(const TRect& rect) const {
  return vxInflatedRect(FooterCellContentBounds(rect), -2, -2);
}

void TvxPainterFooters::PaintFooterCellWithFrame(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                                                 TTextLayout vertAlignment, bool multiLine, const String& text,
                                                 TFont* font, TColor textColor, TColor backgroundColor,
                                                 const TvxDrawBackgroundEvent& onDrawBackground) const {
  PaintFooterCellFrame(canvas, rect);
  PaintFooterCell(canvas, rect, horzAlignment, vertAlignment, multiLine, text, font, textColor, backgroundColor,
                  onDrawBackground);
}

void TvxPainterFooters::PaintFooterCell(TvxCanvas* canvas, const TRect& rect, TAlignment horzAlignment,
                                        TTextLayout vertAlignment, bool multiLine, const String& text, TFont* font,
                                        TColor textColor, TColor backgroundColor,
                                        const TvxDrawBackgroundEvent& onDrawBackground) const {
  // Footer cells paint in the default state and never use an end ellipsis. The content and text
  // bounds both come from the frame's border width.
  PaintContent(canvas, FooterCellContentBounds(rect), FooterCellTextBounds(rect), vxbsDefault, horzAlignment,
               vertAlignment, multiLine, false, text, font, textColor, backgroundColor, onDrawBackground, true);
}

void TvxPainterFooters::PaintFooterFrame(TvxCanvas*, const TRect&) const {}
void TvxPainterFooters::PaintFooterCellFrame(TvxCanvas*, const TRect&) const {}

void TvxPainterFooters::PaintFooterBackground(TvxCanvas* canvas, const TRect& rect,
                                              const TvxAreaViewParams& viewParams) const {
  // An empty rect is skipped so no fill is attempted.
  if (!rect.IsEmpty()) FillFromViewParams(canvas, rect, viewParams);
}

void TvxPainterFooters::PaintFooterSeparator(TvxCanvas* canvas, const TRect& rect) const {
  canvas->FillAreaWithColor(rect, FooterSeparatorColor());
}

// --- Group-by area, group rows, filter, indicators (TvxPainterGridAreas) -------------------------

void TvxPainterGridAreas::PaintGroupByArea(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                                           TBitmap* bitmap) const {
  PaintBackground(canvas, rect, transparent, color, bitmap);
}

// The group-by area takes the header background colours rather than its own.
TColor TvxPainterGridAreas::GroupByAreaColor() const { return HeaderBackgroundColor(); }
TColor TvxPainterGridAreas::GroupByAreaTextColor() const { return HeaderBackgroundTextColor(); }

// Every painter's grid draws its Office11 group rows in the current
// colour scheme's colours.
TColor TvxPainterGridAreas::Office11GroupRowContentColor(bool selected) const {
  return selected ? clWindow : TColor(vdOffice11GroupRowContentColor);
}

TColor TvxPainterGridAreas::Office11GroupRowSeparatorColor() const { return vdOffice11GroupRowSeparatorColor; }

TColor TvxPainterGridAreas::Office11GroupRowTextColor() const { return vdOffice11GroupRowTextColor; }

void TvxPainterGridAreas::PaintFilterCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const {
  PaintButtonFrame(canvas, rect, state);
  // The border width of the normal state is used whatever the state is, so the face keeps one size
  // as the button changes state.
  const int w = ButtonBorderWidth(vxbsNormal);
  const TRect inner = vxInflatedRect(rect, -w, -w);
  canvas->FillAreaWithColor(inner, ButtonFaceColor(state));
  // The cross is drawn inside the face in the glyph colour of the state. A pressed cross is
  // shifted by one pixel.
  PaintButtonCross(canvas, inner, ButtonGlyphColor(state, clDefault), ButtonGlyphState(state));
}

void TvxPainterGridAreas::PaintFilterDropDownButton(TvxCanvas*, const TRect&, TvxButtonState, bool) const {}

void TvxPainterGridAreas::PaintFilterPanel(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                                           TBitmap* bitmap) const {
  PaintBackground(canvas, rect, transparent, color, bitmap);
}

TPoint TvxPainterGridAreas::FilterActivateButtonExtent() const { return {13, 13}; }
TPoint TvxPainterGridAreas::FilterCloseButtonExtent() const { return {16, 14}; }
// The drop-down button gives only a width. A height of 0 leaves the height to the caller.
TPoint TvxPainterGridAreas::FilterDropDownButtonExtent() const { return {15, 0}; }

void TvxPainterGridAreas::PaintIndicatorCustomizationMark(TvxCanvas* canvas, const TRect& rect, TColor color) const {
  canvas->PenObject()->SetColor(color);
  // The lines run from Left+5 to Left+Width−3. A 20-wide rect gives x from 5 to 17.
  const int width = rect.Width() - 6;
  // The five lines, 2 pixels apart, span 9 rows centred vertically. With Top 0 and Bottom 20, base
  // is 5 and the lines fall at 5, 7, 9, 11 and 13.
  const int base = (rect.Top + rect.Bottom - 9) / 2;
  for (int i = 0; i < 5; ++i) {
    const int y = base + 2 * i;
    canvas->MovePenTo(rect.Left + 5, y);
    canvas->DrawLineTo(rect.Left + 3 + width, y);
    // Only the 1st, 3rd and 5th lines get a dot at Left+3, which leaves a one-pixel gap before the
    // line.
    if (i % 2 == 0) canvas->PutPixel(rect.Left + 3, y, color);
  }
}

void TvxPainterGridAreas::PaintIndicatorImage(TvxCanvas* canvas, const TRect& rect, int indicatorKind) const {
  TvxImageList* images = vxIndicatorImages();
  // Kind 0 means no image, and a missing image list draws nothing. Kind k shows image k−1,
  // centred, so kind 1 shows image 0.
  if (indicatorKind == 0 || !images) return;
  canvas->DrawImageListImage(images, (rect.Left + rect.Right - images->Width()) / 2,
                             (rect.Top + rect.Bottom - images->Height()) / 2, indicatorKind - 1, true);
}

void TvxPainterGridAreas::PaintIndicatorCell(TvxCanvas* canvas, const TRect& rect, int indicatorKind,
                                             TColor backgroundColor,
                                             const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The cell is a header with no neighbours, the own borders for Top|Bottom, no text and no font.
  // The indicator image is then drawn over it.
  PaintHeader(canvas, rect, rect, 0, HeaderOwnBorders(Top | Bottom), vxbsNormal, taLeftJustify, tlTop, false,
              false, "", nullptr, clNone, backgroundColor, onDrawBackground);
  PaintIndicatorImage(canvas, rect, indicatorKind);
}

void TvxPainterGridAreas::PaintIndicatorCellWithColors(TvxCanvas* canvas, const TRect& rect, int indicatorKind,
                                                       TColor backgroundColor,
                                                       const TvxDrawBackgroundEvent& onDrawBackground) const {
  // Same as PaintIndicatorCell, but through the plain header with every border.
  PaintHeaderPlain(canvas, rect, rect, 0, vxAllBorders, vxbsNormal, taLeftJustify, tlTop, false, false, "",
                   nullptr, clNone, backgroundColor, onDrawBackground);
  PaintIndicatorImage(canvas, rect, indicatorKind);
}

bool TvxPainterGridAreas::IndicatorPaintsCellsFirst() const { return true; }

void TvxPainterGridAreas::PaintButtonCross(TvxCanvas* canvas, const TRect& rect, TColor color,
                                           TvxButtonState state) const {
  // The stroke length is half the close button width, forced odd. A width of 16 gives 8, which
  // becomes 7.
  int n = FilterCloseButtonExtent().X / 2;
  if (n % 2 == 0) --n;
  canvas->PenObject()->SetColor(color);
  // Two passes one pixel apart horizontally make each diagonal two pixels thick.
  for (int k = 0; k < 2; ++k) {
    int x = (rect.Left + rect.Right - n) / 2 + k, y = (rect.Top + rect.Bottom - n) / 2;
    if (state == vxbsPressed) ++x, ++y;
    DrawLine(canvas, x, y, x + n, y + n);
    // The second line runs the other diagonal, from the bottom-left up to the top-right of the
    // same n-square.
    DrawLine(canvas, x, y + n - 1, x + n, y - 1);
  }
}

// --- Scroll bars and size grips (TvxPainterScrollBars) -------------------------------------------

int TvxPainterScrollBars::ScrollBarMinThumbLength(bool) const { return 8; }

void TvxPainterScrollBars::PaintScrollBarTrack(TvxCanvas* canvas, const TRect& rect, bool horizontal) const {
  // The whole track is painted as the page-up element in the normal state.
  PaintScrollBarElement(canvas, horizontal, rect, sbpPageUp, vxbsNormal);
}

void TvxPainterScrollBars::PaintScrollBarElement(TvxCanvas*, bool, const TRect&, TvxScrollBarPart,
                                                 TvxButtonState) const {}

TSize TvxPainterScrollBars::SizeGripExtent() const {
  // The grip matches the system's vertical scroll bar width and horizontal scroll bar height.
  return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TvxPainterScrollBars::PaintSizeGrip(TvxCanvas* canvas, const TRect& rect) const {
  RECT r = rect;
  // The system draws its standard size-grip frame control directly into the canvas's device
  // context.
  DrawFrameControl(canvas->DeviceContext(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TvxPainterScrollBars::PaintSizeGripAtCorner(TvxCanvas* canvas, const TRect& rect, TColor backgroundColor,
                                                 TvxCorner corner) const {
  // The grip is drawn for the bottom-right corner, then turned and flipped
  // into the asked one.
  TvxBitmap bitmap(TvxBitmap::CreateForRect, rect);
  TvxCanvas* bitmapCanvas = bitmap.VxCanvas();
  // The bitmap takes the canvas's brush so the grip paints with the same brush.
  bitmapCanvas->AssignBrushObject(canvas->BrushObject());
  // With clNone, what is already under rect is copied in, so the grip appears over it. Otherwise
  // the bitmap is filled with the colour.
  if (backgroundColor == clNone)
    bitmapCanvas->CopyAreaFrom(bitmap.GetFullRect(), canvas->Canvas(), rect);
  else
    bitmapCanvas->FillAreaWithColor(bitmap.GetFullRect(), backgroundColor);
  PaintSizeGrip(bitmapCanvas, bitmap.GetFullRect());
  // Bottom-right needs no change. Top-left is a half turn, top-right a flip, and bottom-left a
  // half turn plus a flip.
  const bool halfTurn = corner == coTopLeft || corner == coBottomLeft;
  const bool flip = corner == coTopRight || corner == coBottomLeft;
  bitmap.RotatePixels(halfTurn ? ra180 : raNone, flip);
  canvas->CopyAreaFrom(rect, bitmap.Canvas(), bitmap.GetFullRect());
}

TvxArrowDirection TvxPainterScrollBars::ScrollBarArrowDirection(bool horizontal, TvxScrollBarPart part) {
  static constexpr TvxArrowDirection kDirections[4] = {adUp, adDown, adLeft, adRight};
  // The index is 2 for horizontal plus 1 for anything but sbpLineUp. A horizontal sbpLineDown
  // gives index 3, which is adRight. A vertical sbpLineUp gives 0, which is adUp.
  return kDirections[(horizontal ? 2 : 0) + (part == sbpLineUp ? 0 : 1)];
}

// --- Tabs (TvxPainterTabs) -----------------------------------------------------------------------

void TvxPainterTabs::PaintTab(TvxCanvas*, const TRect&, TvxBorders, const String&, TvxButtonState, bool, TFont*, TColor,
                              TColor, bool) const {}

void TvxPainterTabs::PaintTabEdge(TvxCanvas*, const TRect&, TvxBorder, TvxBorders, bool) const {}
void TvxPainterTabs::PaintTabStripBackground(TvxCanvas*, const TRect&, TvxBorders, bool) const {}
// The base cannot paint tabs, does not hot-track them, and gives them no edge width.
bool TvxPainterTabs::CanPaintTab(bool) const { return false; }
bool TvxPainterTabs::HotTracksTabs(bool) const { return false; }
int TvxPainterTabs::TabEdgeWidth(bool) const { return 0; }
TSize TvxPainterTabs::TabCloseButtonExtent() const { return {14, 14}; }

void TvxPainterTabs::PaintTabCloseButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const {
  // A tab's close button is drawn exactly like the filter panel's close button.
  PaintFilterCloseButton(canvas, rect, state);
}
