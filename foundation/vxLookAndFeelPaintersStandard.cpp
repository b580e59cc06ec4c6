// The standard painter (raised and sunken 3-D edges two pixels wide) and
// the flat painter (the same parts with one-pixel edges).
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"

using namespace vxpaint;

namespace {

// A strip of a tab's outline; both painters draw the same.
void PaintTabEdgeStrip(TvxCanvas* canvas, const TRect& rect, TvxBorder edge, TvxBorders tabBorders, bool vertical) {
  // A tab edge is shortened where it meets other edges, and single highlight pixels are set at the
  // freed corners. For a vertical tab with Top 0, Bottom 20 and both top and bottom borders, the
  // left strip runs from 2 to 18, and highlight pixels go at (Left+1, 1) and (Left+1, 18).
  TRect r = rect;
  const bool hasTop = tabBorders & Top, hasBottom = tabBorders & Bottom, hasLeft = tabBorders & Left;
  TColor color;
  if (vertical) {
    if (edge == bLeft) {
      r.Top += hasTop ? 2 : 1;
      r.Bottom -= hasBottom ? 2 : 1;
      canvas->PutPixel(r.Left + 1, r.Top - 1, clBtnHighlight);
      canvas->PutPixel(r.Left + 1, r.Bottom, clBtnHighlight);
    } else if ((edge == bTop || edge == bBottom) && hasLeft) {
      ++r.Left;
    }
    // Only the bottom strip of a vertical tab is drawn in shadow; every other strip is drawn in
    // highlight.
    color = edge == bBottom ? clBtnShadow : clBtnHighlight;
  } else {
    if (edge == bLeft || edge == bRight) {
      // In a horizontal tab the side strips start two pixels lower under a top border and lose one
      // pixel at the bottom when there is a bottom border.
      if (hasTop) r.Top += 2;
      if (hasBottom) --r.Bottom;
    } else if (edge == bTop) {
      // The top strip loses a pixel at each end, and the highlight pixels one row down at those
      // columns round off its corners.
      ++r.Left;
      --r.Right;
      canvas->PutPixel(r.Left - 1, r.Top + 1, clBtnHighlight);
      canvas->PutPixel(r.Right, r.Top + 1, clBtnHighlight);
    }
    color = edge == bRight ? clBtnShadow : clBtnHighlight;
  }
  canvas->FillAreaWithColor(r, color);
}

// Raised edges on all sides, then face-coloured pixels on the second and second-to-last rows of a
// column that adjoins another header section. These soften the join; the right column also takes a
// highlight pixel at its top.
void PaintHeaderCorners(TvxCanvas* canvas, const TRect& r, TvxBorders neighbours) {
  canvas->DrawEdge3D(r, false, false, vxAllBorders);
  if (neighbours & Left) {
    canvas->PutPixel(r.Left, r.Top + 1, clBtnFace);
    canvas->PutPixel(r.Left, r.Bottom - 2, clBtnFace);
  }
  if (neighbours & Right) {
    canvas->PutPixel(r.Right - 1, r.Top, clBtnHighlight);
    canvas->PutPixel(r.Right - 1, r.Top + 1, clBtnFace);
    canvas->PutPixel(r.Right - 1, r.Bottom - 2, clBtnFace);
  }
}

void PaintFilterDropDown(const TvxCustomLookAndFeelPainter& painter, TvxCanvas* canvas, const TRect& rect,
                         TvxButtonState state, bool filterActive) {
  // The same flag is passed for both edge arguments, so the edge looks pressed only in the pressed
  // state.
  canvas->DrawEdge3D(rect, state == vxbsPressed, state == vxbsPressed, vxAllBorders);
  const TRect inner = Inset(rect);
  canvas->FillAreaWithColor(inner, clBtnFace);
  // The small arrow turns blue while a filter is active, so an active filter shows even when the
  // button is not pressed.
  painter.PaintSmallArrow(canvas, inner, filterActive ? clBlue : clBtnText);
}

// Page areas take the shared pattern brush, straight on the device context;
// the canvas's brush is left solid, without a bitmap.
void PaintScrollBarPage(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) {
  const RECT r = rect;
  // Pattern 1 is used for the pressed state and pattern 0 for every other state. The brush comes
  // from the shared resources and is made on first use.
  FillRect(canvas->DeviceContext(), &r, vxScrollBarPatternBrush(state == vxbsPressed ? 1 : 0));
  canvas->BrushObject()->SetBitmap(nullptr);
  canvas->BrushObject()->SetStyle(bsSolid);
}

}  // namespace

// --- Standard -------------------------------------------------------------------------------

const TvxStandardLookAndFeelPainter& TvxStandardLookAndFeelPainter::Painter() {
  // A single const instance per painter class, built on first call and shared by every caller.
  static const TvxStandardLookAndFeelPainter painter;
  return painter;
}

TvxLookAndFeelStyle TvxStandardLookAndFeelPainter::StyleId() const { return lfsStandard; }
TColor TvxStandardLookAndFeelPainter::SchedulerAccentColor() const { return clWindow; }
// Two pixels, matching the two nested rings that PaintBorder draws.
int TvxStandardLookAndFeelPainter::BorderWidth() const { return 2; }

void TvxStandardLookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  // Shadow and highlight outside, dark shadow and light inside: together they form the two-pixel
  // sunken border.
  Ring(canvas, rect, clBtnShadow, clBtnHighlight);
  Ring(canvas, Inset(rect), cl3DDkShadow, cl3DLight);
}

void TvxStandardLookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  // The band is BorderWidth (2) thick and centred in rect. With right-exclusive edges, a vertical
  // band 10..12 becomes 10..11 in shadow, and its copy shifted by (1,1) fills 11..12 in highlight,
  // which gives a dark line beside a light one.
  TRect band = CenteredBand(rect, BorderWidth(), vertical);
  --band.Right;
  --band.Bottom;
  canvas->FillAreaWithColor(band, clBtnShadow);
  canvas->FillAreaWithColor(vxShiftedRect(band, 1, 1), clBtnHighlight);
}

int TvxStandardLookAndFeelPainter::ButtonBorderWidth(TvxButtonState state) const {
  // The default button gets one more pixel than the others for the black ring that
  // PaintButtonFrame adds outside its rings.
  return state == vxbsDefault ? 3 : 2;
}

int TvxStandardLookAndFeelPainter::ButtonTextIndent() const { return 1; }
int TvxStandardLookAndFeelPainter::ButtonPressedTextShift() const { return 1; }

void TvxStandardLookAndFeelPainter::PaintButtonFrame(TvxCanvas* canvas, const TRect& rect,
                                                     TvxButtonState state) const {
  TRect r = rect;
  // The black outer ring marks the pressed and default buttons; the rings after it are drawn
  // inside it.
  if (state == vxbsPressed || state == vxbsDefault) {
    canvas->DrawTwoToneBorders(r, clBlack, clBlack, vxAllBorders, 1);
    r = Inset(r);
  }
  if (state == vxbsPressed) {
    // Pressed means black plus one shadow ring: two pixels, matching ButtonBorderWidth. The early
    // return skips the raised rings.
    Ring(canvas, r, clBtnShadow, clBtnShadow);
    return;
  }
  // Raised rings: two pixels for the normal state, or three with the default state's black ring.
  Ring(canvas, r, clBtnHighlight, cl3DDkShadow);
  Ring(canvas, Inset(r), cl3DLight, clBtnShadow);
}

void TvxStandardLookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                      TColor fillColor) const {
  // The outer rect gets its left/top and its right/bottom edges in separate calls, with the middle
  // flag differing between them. The inner rect then gets a right/bottom edge before losing that
  // pixel column and row to the fill.
  canvas->DrawEdge3D(rect, false, false, Left | Top);
  canvas->DrawEdge3D(rect, false, true, Right | Bottom);
  TRect r = Inset(rect);
  canvas->DrawEdge3D(r, false, false, Right | Bottom);
  --r.Right;
  --r.Bottom;
  // clDefault means the button face colour.
  canvas->FillAreaWithColor(r, fillColor == clDefault ? clBtnFace : fillColor);
  PaintExpandButtonCross(canvas, r, expanded, clBtnText);
  // Excluded from the clip so that later painting of the surrounding area does not paint over the
  // button.
  canvas->ExcludeRectFromClip(rect);
}

// The qualified call skips any override and runs the base implementation. Because the object is
// the flat painter, any virtual call made inside that implementation resolves to the flat
// painter's version.
void TvxStandardLookAndFeelPainter::PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                           TvxButtonState state) const {
  // The group button keeps the flat look in the standard painter.
  static_cast<const TvxCustomLookAndFeelPainter&>(TvxFlatLookAndFeelPainter::Painter())
      .TvxCustomLookAndFeelPainter::PaintGroupToggleButton(canvas, rect, expanded, state);
}

// One pixel larger than the flat painter's 11, for the extra inner edge.
int TvxStandardLookAndFeelPainter::ExpandButtonExtent() const { return 12; }
// With no hot tracking, PaintScrollBarElement also draws the hot state as normal.
bool TvxStandardLookAndFeelPainter::CanHotTrackButtons() const { return false; }

void TvxStandardLookAndFeelPainter::PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect,
                                                       TvxButtonState) const {
  // The rings of PaintBorder in reverse order: dark shadow and light outside, shadow and highlight
  // inside.
  Ring(canvas, rect, cl3DDkShadow, cl3DLight);
  Ring(canvas, Inset(rect), clBtnShadow, clBtnHighlight);
}

void TvxStandardLookAndFeelPainter::PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                                                     TvxBorders) const {
  // The second borders argument is not used; only the neighbours decide the corner pixels.
  PaintHeaderCorners(canvas, rect, neighbours);
}

void TvxStandardLookAndFeelPainter::PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect,
                                                            TvxBorders borders, TvxButtonState state) const {
  // Pressed is one flat shadow line on the requested sides, matching HeaderSectionBorderWidth's 1
  // for that state. Other states draw two lines, matching its 2.
  if (state == vxbsPressed) {
    canvas->DrawTwoToneBorders(rect, clBtnShadow, clBtnShadow, borders, 1);
    return;
  }
  canvas->DrawTwoToneBorders(rect, clBtnHighlight, cl3DDkShadow, borders, 1);
  canvas->DrawTwoToneBorders(Inset(rect), cl3DLight, clBtnShadow, borders, 1);
}

void TvxStandardLookAndFeelPainter::PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const {
  PaintSortTriangle(canvas, rect, clBtnShadow, clBtnHighlight, ascending);
}

int TvxStandardLookAndFeelPainter::HeaderBorderWidth() const { return 1; }

int TvxStandardLookAndFeelPainter::HeaderSectionBorderWidth(TvxButtonState state) const {
  return state == vxbsPressed ? 1 : 2;
}

// Width 8 and height 7 for the triangle that PaintSortMark draws.
TPoint TvxStandardLookAndFeelPainter::SortMarkExtent() const { return {8, 7}; }
int TvxStandardLookAndFeelPainter::FooterBorderWidth() const { return 1; }
int TvxStandardLookAndFeelPainter::FooterCellBorderWidth() const { return 1; }
int TvxStandardLookAndFeelPainter::FooterCellSpacing() const { return 1; }

void TvxStandardLookAndFeelPainter::PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const {
  canvas->DrawEdge3D(rect, false, false, vxAllBorders);
}

void TvxStandardLookAndFeelPainter::PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const {
  canvas->DrawEdge3D(rect, true, true, vxAllBorders);
}

void TvxStandardLookAndFeelPainter::PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect,
                                                              TvxButtonState state, bool filterActive) const {
  PaintFilterDropDown(*this, canvas, rect, state, filterActive);
}

void TvxStandardLookAndFeelPainter::PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge,
                                                 TvxBorders tabBorders, bool vertical) const {
  PaintTabEdgeStrip(canvas, rect, edge, tabBorders, vertical);
}

void TvxStandardLookAndFeelPainter::PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                                            bool) const {
  canvas->DrawEdge3D(rect, false, false, borders);
}

int TvxStandardLookAndFeelPainter::TabEdgeWidth(bool) const { return 1; }

void TvxStandardLookAndFeelPainter::PaintScrollButtonBorder(TvxCanvas* canvas, const TRect& rect,
                                                            TvxScrollBarPart part, TvxButtonState state) const {
  // Pressed line buttons get a flat shadow ring and a face ring. The thumb and every unpressed
  // part get the raised rings, so the thumb is never drawn pressed.
  if (part != sbpThumbnail && state == vxbsPressed) {
    Ring(canvas, rect, clBtnShadow, clBtnShadow);
    Ring(canvas, Inset(rect), clBtnFace, clBtnFace);
  } else {
    Ring(canvas, rect, clBtnFace, cl3DDkShadow);
    Ring(canvas, Inset(rect), clBtnHighlight, clBtnShadow);
  }
}

void TvxStandardLookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                          TvxScrollBarPart part, TvxButtonState state) const {
  // An empty rect draws nothing; a disabled thumb is left out entirely, so the track shows where
  // it would be.
  if (rect.IsEmpty() || (part == sbpThumbnail && state == vxbsDisabled)) return;
  // This painter does not hot-track, so the hot state is drawn as normal.
  if (state == vxbsHot) state = vxbsNormal;
  switch (part) {
    case sbpLineUp:
    case sbpLineDown: {
      const bool pressed = state == vxbsPressed;
      // When pressed, the arrow's rect moves one pixel right and down and is drawn flat, while the
      // border below is drawn on the unmoved rect. Only the arrow appears to shift.
      const TRect r = pressed ? vxShiftedRect(rect, 1, 1) : rect;
      // For example, a horizontal sbpLineUp gives DFCS_SCROLLLEFT and a vertical sbpLineDown gives
      // DFCS_SCROLLDOWN.
      UINT kind = horizontal ? (part == sbpLineUp ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT)
                             : (part == sbpLineUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
      if (state == vxbsDisabled) kind |= DFCS_INACTIVE;
      if (pressed) kind |= DFCS_FLAT;
      RECT frame = r;
      DrawFrameControl(canvas->DeviceContext(), &frame, DFC_SCROLL, kind);
      PaintScrollButtonBorder(canvas, rect, part, state);
      break;
    }
    case sbpThumbnail: {
      PaintScrollButtonBorder(canvas, rect, part, state);
      // The face is filled inside the two-pixel normal border, so the border rings stay visible.
      canvas->FillAreaWithColor(Inset(rect, ButtonBorderWidth(vxbsNormal)), clBtnFace);
      break;
    }
    case sbpPageUp:
    case sbpPageDown:
      PaintScrollBarPage(canvas, rect, state);
      break;
    // sbpNone and any other part draw nothing.
    default:
      break;
  }
}

void TvxStandardLookAndFeelPainter::PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect,
                                                             const String& text, TvxBorders neighbours,
                                                             const TvxViewParams& viewParams, int sideArrows,
                                                             int arrowSize,
                                                             const TvxDrawBackgroundEvent& onDrawBackground) const {
  TvxBorders frame = vxAllBorders;
  // A side that adjoins another caption loses its black line, so two neighbouring captions do not
  // show a doubled line between them.
  if (neighbours & Left) frame &= ~Left;
  if (neighbours & Right) frame &= ~Right;
  canvas->DrawTwoToneBorders(rect, clBlack, clBlack, frame, 1);
  const TRect inner = HeaderContentBounds(rect, frame);
  // Drawn as a normal, centred header inside the black frame with the view's font and colours; the
  // neighbours still decide the corner pixels.
  PaintHeader(canvas, inner, inner, neighbours, vxAllBorders, vxbsNormal, taCenter, tlCenter, false, false, text,
              viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground);
  // The arrows are placed against the full rect, not against the inner bounds.
  PaintSideArrows(canvas, rect, sideArrows, arrowSize, clWindowText);
}

void TvxStandardLookAndFeelPainter::PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect,
                                                               const TvxAreaViewParams& viewParams,
                                                               bool horizontal) const {
  // Each SplitterEdgeRing call returns the rect inside the ring it drew, so the second ring nests
  // in the first and the fill covers only what is left.
  TRect r = SplitterEdgeRing(canvas, rect, horizontal, clBtnFace, cl3DDkShadow);
  r = SplitterEdgeRing(canvas, r, horizontal, clBtnHighlight, clBtnShadow);
  FillFromViewParams(canvas, r, viewParams);
}

void TvxStandardLookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int, int,
                                                       TvxBorders borders) const {
  // The rect is shrunk before drawing, so the highlight copy shifted one pixel right and down is
  // meant to stay inside the caller's rect; the offset pair of lines gives the etched look.
  const TRect r = vxInflatedRectBy(rect, 0, 0, -1, -1);
  canvas->DrawFrameSides(r, clBtnShadow, 1, borders, true);
  canvas->DrawFrameSides(vxShiftedRect(r, 1, 1), clBtnHighlight, 1, borders, true);
}

// The same rings as PaintBorder, so the track reads as a sunken two-pixel well.
void TvxStandardLookAndFeelPainter::PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const {
  Ring(canvas, rect, clBtnShadow, clBtnHighlight);
  Ring(canvas, Inset(rect), cl3DDkShadow, cl3DLight);
}

void TvxStandardLookAndFeelPainter::PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                                                  std::span<const TPoint> innerDark,
                                                                  std::span<const TPoint> outerDark) const {
  // The light line is drawn first and the two dark lines after it, so the dark lines win where the
  // point lists overlap.
  PaintPolyline(canvas, light, clBtnHighlight);
  PaintPolyline(canvas, innerDark, clBtnShadow);
  PaintPolyline(canvas, outerDark, cl3DDkShadow);
}

void TvxStandardLookAndFeelPainter::PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const {
  // The same raised rings as a normal push button's frame.
  Ring(canvas, rect, clBtnHighlight, cl3DDkShadow);
  Ring(canvas, Inset(rect), cl3DLight, clBtnShadow);
}

// --- Flat ---------------------------------------------------------------------------------------

const TvxFlatLookAndFeelPainter& TvxFlatLookAndFeelPainter::Painter() {
  static const TvxFlatLookAndFeelPainter painter;
  return painter;
}

TvxLookAndFeelStyle TvxFlatLookAndFeelPainter::StyleId() const { return lfsFlat; }
int TvxFlatLookAndFeelPainter::BorderWidth() const { return 1; }

void TvxFlatLookAndFeelPainter::PaintBorder(TvxCanvas* canvas, const TRect& rect) const {
  // A single edge call, matching the one-pixel BorderWidth.
  canvas->DrawEdge3D(rect, true, true, vxAllBorders);
}

void TvxFlatLookAndFeelPainter::PaintSeparator(TvxCanvas* canvas, const TRect& rect, bool vertical) const {
  // Run on the standard painter, so the separator keeps its two pixels.
  TvxStandardLookAndFeelPainter::Painter().PaintSeparator(canvas, rect, vertical);
}

// The default button gets two pixels: its black ring plus one raised ring.
int TvxFlatLookAndFeelPainter::ButtonBorderWidth(TvxButtonState state) const { return state == vxbsDefault ? 2 : 1; }
int TvxFlatLookAndFeelPainter::ButtonTextIndent() const { return 1; }
int TvxFlatLookAndFeelPainter::ButtonPressedTextShift() const { return 1; }

void TvxFlatLookAndFeelPainter::PaintButtonFrame(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const {
  if (state == vxbsPressed) {
    // Pressed swaps the colours of the normal ring, so the one-pixel frame reads as sunken.
    Ring(canvas, rect, clBtnShadow, clBtnHighlight);
  } else if (state == vxbsDefault) {
    canvas->DrawTwoToneBorders(rect, clBlack, clBlack, vxAllBorders, 1);
    Ring(canvas, Inset(rect), clBtnHighlight, clBtnShadow);
  } else {
    Ring(canvas, rect, clBtnHighlight, clBtnShadow);
  }
}

void TvxFlatLookAndFeelPainter::PaintExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                  TColor fillColor) const {
  // The frame and fill come from the push-button routine with no text; fillColor is passed on as
  // given, and the cross is drawn inside its border.
  PaintPushButton(canvas, rect, "", vxbsNormal, true, fillColor, clDefault, false);
  PaintExpandButtonCross(canvas, Inset(rect), expanded, clBtnText);
  // Excluded from the clip so that painting the surrounding area afterwards leaves the button as
  // drawn.
  canvas->ExcludeRectFromClip(rect);
}

// One pixel smaller than the standard painter's 12, for its single edge.
int TvxFlatLookAndFeelPainter::ExpandButtonExtent() const { return 11; }
bool TvxFlatLookAndFeelPainter::CanHotTrackButtons() const { return false; }

// A sunken edge around the box's face.
void TvxFlatLookAndFeelPainter::PaintCheckBoxFrame(TvxCanvas* canvas, const TRect& rect,
                                                   TvxButtonState state) const {
  canvas->DrawTwoToneBorders(rect, clBtnShadow, clBtnHighlight, vxAllBorders, 1);
  // The inner ring takes the face colour for the state on all sides, so the face reaches up to the
  // one-pixel sunken edge.
  canvas->DrawTwoToneBorders(Inset(rect), CheckBoxFaceColor(state), CheckBoxFaceColor(state), vxAllBorders, 1);
}

void TvxFlatLookAndFeelPainter::PaintHeaderFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders neighbours,
                                                 TvxBorders) const {
  // As in the standard painter, only the neighbours decide the corner pixels.
  PaintHeaderCorners(canvas, rect, neighbours);
}

void TvxFlatLookAndFeelPainter::PaintHeaderSectionFrame(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                                        TvxButtonState state) const {
  // Pressed swaps highlight and shadow; both states draw one line, unlike the standard painter's
  // two for unpressed sections.
  if (state == vxbsPressed)
    canvas->DrawTwoToneBorders(rect, clBtnShadow, clBtnHighlight, borders, 1);
  else
    canvas->DrawTwoToneBorders(rect, clBtnHighlight, clBtnShadow, borders, 1);
}

void TvxFlatLookAndFeelPainter::PaintSortMark(TvxCanvas* canvas, const TRect& rect, bool ascending) const {
  PaintSortTriangle(canvas, rect, clBtnShadow, clBtnHighlight, ascending);
}

int TvxFlatLookAndFeelPainter::HeaderBorderWidth() const { return 1; }
TPoint TvxFlatLookAndFeelPainter::SortMarkExtent() const { return {8, 7}; }
int TvxFlatLookAndFeelPainter::FooterBorderWidth() const { return 1; }
int TvxFlatLookAndFeelPainter::FooterCellBorderWidth() const { return 1; }
int TvxFlatLookAndFeelPainter::FooterCellSpacing() const { return 1; }

void TvxFlatLookAndFeelPainter::PaintFooterFrame(TvxCanvas* canvas, const TRect& rect) const {
  canvas->DrawEdge3D(rect, false, false, vxAllBorders);
}

void TvxFlatLookAndFeelPainter::PaintFooterCellFrame(TvxCanvas* canvas, const TRect& rect) const {
  canvas->DrawEdge3D(rect, true, true, vxAllBorders);
}

void TvxFlatLookAndFeelPainter::PaintFilterDropDownButton(TvxCanvas* canvas, const TRect& rect,
                                                          TvxButtonState state, bool filterActive) const {
  PaintFilterDropDown(*this, canvas, rect, state, filterActive);
}

void TvxFlatLookAndFeelPainter::PaintTabEdge(TvxCanvas* canvas, const TRect& rect, TvxBorder edge,
                                             TvxBorders tabBorders, bool vertical) const {
  PaintTabEdgeStrip(canvas, rect, edge, tabBorders, vertical);
}

void TvxFlatLookAndFeelPainter::PaintTabStripBackground(TvxCanvas* canvas, const TRect& rect, TvxBorders borders,
                                                        bool) const {
  canvas->DrawEdge3D(rect, false, false, borders);
}

int TvxFlatLookAndFeelPainter::TabEdgeWidth(bool) const { return 1; }

void TvxFlatLookAndFeelPainter::PaintScrollBarElement(TvxCanvas* canvas, bool horizontal, const TRect& rect,
                                                      TvxScrollBarPart part, TvxButtonState state) const {
  // As in the standard painter, an empty rect or a disabled thumb draws nothing, and hot is drawn
  // as normal.
  if (rect.IsEmpty() || (part == sbpThumbnail && state == vxbsDisabled)) return;
  if (state == vxbsHot) state = vxbsNormal;
  if (part == sbpPageUp || part == sbpPageDown) {
    PaintScrollBarPage(canvas, rect, state);
    return;
  }
  // Checked after the page parts, so sbpNone reaches neither the button nor the arrow.
  if (part == sbpNone) return;
  // The disabled and pressed states are passed on to the button and, below, to the arrow glyph.
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
  // The arrow sits inside the one-pixel normal border; the thumb gets a plain button with no
  // glyph.
  if (part != sbpThumbnail)
    PaintArrowGlyph(canvas, Inset(rect, ButtonBorderWidth(vxbsNormal)), state,
                    ScrollBarArrowDirection(horizontal, part));
}

void TvxFlatLookAndFeelPainter::PaintSchedulerSplitterEdge(TvxCanvas* canvas, const TRect& rect,
                                                           const TvxAreaViewParams& viewParams,
                                                           bool horizontal) const {
  // A single highlight and shadow ring; the rest of the rect is filled from the view parameters.
  FillFromViewParams(canvas, SplitterEdgeRing(canvas, rect, horizontal, clBtnHighlight, clBtnShadow), viewParams);
}

void TvxFlatLookAndFeelPainter::PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const {
  // The fill covers the whole rect, including the bottom row that the face-coloured line then
  // paints over.
  canvas->FillAreaWithColor(rect, CalendarHeaderColor());
  canvas->DrawTwoToneBorders(rect, clBtnFace, clBtnFace, Bottom, 1);
  // rect is a reference, so the caller receives the area above the line and its later drawing does
  // not cover that line.
  --rect.Bottom;
}

void TvxFlatLookAndFeelPainter::PaintGroupBoxFrame(TvxCanvas* canvas, const TRect& rect, int, int,
                                                   TvxBorders borders) const {
  // Unlike the standard painter, the rect is not shrunk first; the highlight sides are drawn on
  // the inset rect, inside the shadow sides.
  canvas->DrawFrameSides(rect, clBtnShadow, 1, borders, true);
  canvas->DrawFrameSides(Inset(rect), clBtnHighlight, 1, borders, true);
}

void TvxFlatLookAndFeelPainter::PaintTrackBarTrackBorder(TvxCanvas* canvas, const TRect& rect) const {
  Ring(canvas, rect, clBtnShadow, clBtnHighlight);
  // The inner ring in the face colour keeps the track border two pixels deep, with only the outer
  // ring showing an edge.
  Ring(canvas, Inset(rect), clBtnFace, clBtnFace);
}

void TvxFlatLookAndFeelPainter::PaintTrackBarPointedThumbEdge(TvxCanvas* canvas, std::span<const TPoint> light,
                                                              std::span<const TPoint>,
                                                              std::span<const TPoint> outerDark) const {
  // The inner dark list is not drawn; the outer dark line takes the plain shadow colour instead of
  // dark shadow.
  PaintPolyline(canvas, light, clBtnHighlight);
  PaintPolyline(canvas, outerDark, clBtnShadow);
}

void TvxFlatLookAndFeelPainter::PaintTrackBarBoxThumbEdge(TvxCanvas* canvas, const TRect& rect) const {
  // One raised ring, matching the flat painter's one-pixel button frame.
  Ring(canvas, rect, clBtnHighlight, clBtnShadow);
}

TColor TvxFlatLookAndFeelPainter::SplitterGripShadowColor(bool highlighted) const {
  // Highlighted grips take the darker 3-D shadow, so hovering is visible against the plain shadow.
  return highlighted ? cl3DDkShadow : clBtnShadow;
}
