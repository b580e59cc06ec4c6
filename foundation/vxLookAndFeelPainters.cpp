// The painter interface's own implementations, family by family across this
// file and its two siblings (Areas, Parts): neutral sizes and colours, empty
// frames, and the composite operations that call the frame, bounds and
// content operations of the painter they run on, so that a descendant
// changes a single step. A few parts (arrows, check marks, the clock face,
// the progress text, track-bar thumbs, splitter grips, the print-preview
// page) are drawn by the base itself. This file holds the first families:
// colours, backgrounds and borders, buttons, expand buttons, check boxes.
#include "foundation/vxLookAndFeelPainters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/vdOffice11.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"
#include "foundation/vxLookAndFeelPaintersRadio.h"

// Styles other than flat, ultra-flat and Office 11 all map to the standard kind.
TvxLookAndFeelKind vxKindOfPainterStyle(TvxLookAndFeelStyle style) {
  switch (style) {
    case lfsFlat: return lfFlat;
    case lfsUltraFlat: return lfUltraFlat;
    case lfsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

// taLeftJustify, and any value not listed, gives left alignment.
TvxTextFlags vxHorzAlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return vxtfAlignRight;
    case taCenter: return vxtfAlignHCenter;
    default: return vxtfAlignLeft;
  }
}

// tlTop, and any value not listed, gives top alignment.
TvxTextFlags vxVertAlignmentFlags(TTextLayout alignment) {
  switch (alignment) {
    case tlBottom: return vxtfAlignBottom;
    case tlCenter: return vxtfAlignVCenter;
    default: return vxtfAlignTop;
  }
}

using namespace vxpaint;

// The single shared base painter is built on the first call; the function-local static is
// initialised once even with concurrent callers, and every call returns the same object.
const TvxCustomLookAndFeelPainter& TvxCustomLookAndFeelPainter::Painter() {
  static const TvxCustomLookAndFeelPainter painter;
  return painter;
}

// --- Colours (TvxPainterColors) ------------------------------------------------------------------

TvxLookAndFeelStyle TvxPainterColors::StyleId() const { return lfsStandard; }
bool TvxPainterColors::RedrawsOnResize() const { return false; }
TColor TvxPainterColors::ContentColor() const { return clWindow; }
// Even and odd rows both follow ContentColor, so the base paints no striping, and a descendant
// that overrides ContentColor alone recolours both.
TColor TvxPainterColors::ContentEvenColor() const { return ContentColor(); }
TColor TvxPainterColors::ContentOddColor() const { return ContentColor(); }
TColor TvxPainterColors::ContentTextColor() const { return clWindowText; }

// The bool is mapped onto the colour kind, so a descendant overrides only the kind-based method
// and both entry points follow.
TColor TvxPainterColors::EditorBackgroundColorForState(bool disabled) const {
  return EditorBackgroundColor(disabled ? eckDisabled : eckNormal);
}

// The base has no editor colour of its own and answers clDefault for every kind.
TColor TvxPainterColors::EditorBackgroundColor(TvxEditorColorKind) const { return clDefault; }

TColor TvxPainterColors::EditorTextColorForState(bool disabled) const {
  return EditorTextColor(disabled ? eckDisabled : eckNormal);
}

// As with the background, every kind gives clDefault.
TColor TvxPainterColors::EditorTextColor(TvxEditorColorKind) const { return clDefault; }
TColor TvxPainterColors::FilterPanelColor() const { return clBtnShadow; }
TColor TvxPainterColors::FilterPanelTextColor() const { return clBtnHighlight; }
TColor TvxPainterColors::GridFixedLineColor() const { return clBtnText; }
TColor TvxPainterColors::HeaderAreaColor() const { return clBtnFace; }
TColor TvxPainterColors::HeaderAreaTextColor() const { return clBtnText; }
TColor TvxPainterColors::GridBackgroundColor() const { return clBtnFace; }
TColor TvxPainterColors::GridLineColor() const { return clBtnShadow; }
TColor TvxPainterColors::GroupByPanelColor() const { return clBtnShadow; }
TColor TvxPainterColors::GroupByPanelTextColor() const { return clBtnFace; }
TColor TvxPainterColors::GroupRowColor() const { return clBtnFace; }
TColor TvxPainterColors::GroupRowTextColor() const { return clBtnText; }
TColor TvxPainterColors::HeaderBackgroundColor() const { return clBtnShadow; }
TColor TvxPainterColors::HeaderBackgroundTextColor() const { return clBtnFace; }
TColor TvxPainterColors::HeaderColor() const { return clBtnFace; }
TColor TvxPainterColors::HeaderTextColor() const { return clBtnText; }
TColor TvxPainterColors::HyperLinkTextColor() const { return clBlue; }
TColor TvxPainterColors::AuxiliaryColor() const { return clBtnFace; }
TColor TvxPainterColors::AuxiliaryTextColor() const { return clBtnText; }
TColor TvxPainterColors::AlternateLinkTextColor() const { return clBlue; }
// The fixed line follows GridLineColor, so overriding that recolours both.
TColor TvxPainterColors::VerticalGridFixedLineColor() const { return GridLineColor(); }
TColor TvxPainterColors::VerticalGridBackgroundColor() const { return clBtnFace; }
// The band border follows VerticalGridLineColor, clBlack here, so both change together in a
// descendant.
TColor TvxPainterColors::VerticalGridBandBorderColor() const { return VerticalGridLineColor(); }
// Categories and row headers take the header colour, so one override of HeaderColor recolours all
// three.
TColor TvxPainterColors::VerticalGridCategoryColor() const { return HeaderColor(); }
TColor TvxPainterColors::VerticalGridCategoryTextColor() const { return clDefault; }
TColor TvxPainterColors::VerticalGridRowHeaderColor() const { return HeaderColor(); }
TColor TvxPainterColors::VerticalGridRowHeaderTextColor() const { return HeaderTextColor(); }
TColor TvxPainterColors::VerticalGridLineColor() const { return clBlack; }
TColor TvxPainterColors::SelectionColor() const { return clHighlight; }
TColor TvxPainterColors::SelectionTextColor() const { return clHighlightText; }
TColor TvxPainterColors::CardSeparatorColor() const { return clBtnFace; }
TColor TvxPainterColors::FaceToneColor() const { return clBtnFace; }
TColor TvxPainterColors::FaceToneTextColor() const { return clBtnText; }
TColor TvxPainterColors::WindowToneColor() const { return clWindow; }
TColor TvxPainterColors::FaceToneAltColor() const { return clBtnFace; }
TColor TvxPainterColors::WhiteToneColor() const { return clWhite; }
TColor TvxPainterColors::BlackToneColor() const { return clBlack; }
TColor TvxPainterColors::BlackToneTextColor() const { return clBlack; }
TColor TvxPainterColors::BlackToneLineColor() const { return clBlack; }
TColor TvxPainterColors::SilverToneColor() const { return 0xCFCFCF; }
TColor TvxPainterColors::WhiteToneAltColor() const { return clWhite; }
TColor TvxPainterColors::ShadowToneColor() const { return clBtnShadow; }
TColor TvxPainterColors::SkyToneColor() const { return 0xF0CAA6; }
TColor TvxPainterColors::NavyToneColor() const { return clNavy; }
TColor TvxPainterColors::ShadowToneAltColor() const { return clBtnShadow; }
TColor TvxPainterColors::ShadowToneLineColor() const { return clBtnShadow; }

// --- Backgrounds, borders and arrows (TvxPainterFrames) ------------------------------------------

void TvxPainterFrames::PaintBackground(TvxCanvas* canvas, const TRect& rect, bool transparent, TColor color,
                                       TBitmap* bitmap) const {
  // An opaque background is filled with color. A transparent one is tiled with bitmap when given,
  // and otherwise nothing is painted, leaving what is already on the canvas.
  if (!transparent)
    canvas->FillAreaWithColor(rect, color);
  else if (bitmap)
    canvas->FillAreaWithBitmap(rect, bitmap, false);
}

void TvxPainterFrames::PaintFormClientArea(TvxCanvas* canvas, const TRect& rect) const {
  canvas->FillAreaWithColor(rect, clBtnFace);
}

// The callback may paint the background itself; only when there is none, or it returns false, is
// bounds filled with backgroundColor. Empty text stops after the background. The button state and
// the last flag are not used here.
void TvxPainterFrames::PaintContent(TvxCanvas* canvas, const TRect& bounds, const TRect& textBounds, TvxButtonState,
                                    TAlignment horzAlignment, TTextLayout vertAlignment, bool multiLine,
                                    bool endEllipsis, const String& text, TFont* font, TColor textColor,
                                    TColor backgroundColor, const TvxDrawBackgroundEvent& onDrawBackground,
                                    bool) const {
  if (!onDrawBackground || !onDrawBackground(canvas, bounds)) canvas->FillAreaWithColor(bounds, backgroundColor);
  if (text.empty()) return;
  UseFont(canvas, font, textColor);
  {
    TransparentText transparent(canvas);
    canvas->OutputText(text, textBounds, ContentTextFlags(horzAlignment, vertAlignment, multiLine, endEllipsis));
  }
  // Whatever text output left behind, the brush is set back to solid so later fills on this canvas
  // are opaque.
  canvas->BrushObject()->SetStyle(bsSolid);
}

// The base has no border: zero width, and PaintBorder paints nothing.
int TvxPainterFrames::BorderWidth() const { return 0; }
void TvxPainterFrames::PaintBorder(TvxCanvas*, const TRect&) const {}
int TvxPainterFrames::SpareEdgeWidth() const { return 1; }
void TvxPainterFrames::PaintSeparator(TvxCanvas*, const TRect&, bool) const {}

// The band keeps the rectangle's extent along its length and is thickness wide across it, starting
// thickness / 2 before the centre. Thickness 3 gives centre - 1 to centre + 2, and thickness 4
// gives centre - 2 to centre + 2.
TRect TvxPainterFrames::CenteredBand(const TRect& rect, int thickness, bool vertical) const {
  const TPoint centre = vxRectCenterPoint(rect);
  TRect band = rect;
  if (vertical) {
    band.Left = centre.X - thickness / 2;
    band.Right = band.Left + thickness;
  } else {
    band.Top = centre.Y - thickness / 2;
    band.Bottom = band.Top + thickness;
  }
  return band;
}

// clDefault stands for the system shadow and highlight. A vertical line uses the left and right
// edges of rect, a horizontal one the top and bottom, each 1 pixel wide.
void TvxPainterFrames::PaintLabelLine(TvxCanvas* canvas, const TRect& rect, TColor darkColor, TColor lightColor,
                                      bool vertical) const {
  if (darkColor == clDefault) darkColor = clBtnShadow;
  if (lightColor == clDefault) lightColor = clBtnHighlight;
  canvas->DrawTwoToneBorders(rect, darkColor, lightColor, vertical ? (Left | Right) : (Top | Bottom), 1);
}

int TvxPainterFrames::LabelLineWidth() const { return 2; }
TvxEditPopupBorderStyle TvxPainterFrames::PreferredPopupBorderStyle() const { return epbsSingle; }

void TvxPainterFrames::PaintArrow(TvxCanvas* canvas, const TRect& rect, TvxArrowDirection direction,
                                  TColor color) const {
  TPoint points[3];
  CalcArrowTriangle(rect, points, direction, true);
  FillPolygonInColor(canvas, points, 3, color);
}

// The width is half the rectangle, made odd so the apex has a middle pixel. A 16-pixel-wide rect
// gives width 8 -> 9, height 9 / 2 + 1 = 5, x = (0 + 16 - 9) / 2 = 3, and points (3,y), (11,y) and
// (7,y+4), a triangle pointing down.
void TvxPainterFrames::PaintSmallArrow(TvxCanvas* canvas, const TRect& rect, TColor color) const {
  int width = rect.Width() / 2;
  if (width % 2 == 0) ++width;
  const int height = width / 2 + 1;
  const int x = (rect.Left + rect.Right - width) / 2;
  const int y = HalfRounded(rect.Top + rect.Bottom - height);
  const TPoint points[3] = {{x, y}, {x + width - 1, y}, {x + width / 2, y + height - 1}};
  FillPolygonInColor(canvas, points, 3, color);
}

void TvxPainterFrames::CalcArrowTriangle(const TRect& rect, TPoint (&points)[3], TvxArrowDirection direction,
                                         bool proportional, int size) {
  TRect r = rect;
  // Proportional mode trims the longer side equally from both ends to a square. A 20 x 10 rect
  // loses 5 pixels left and right and becomes 10 x 10. A height exceeding width is trimmed
  // vertically the same way.
  if (proportional) {
    const int difference = r.Width() - r.Height();
    if (difference > 0)
      r = vxInflatedRect(r, -(difference / 2), 0);
    else
      r = vxInflatedRect(r, 0, -(-difference / 2));
  }
  const bool vertical = direction == adUp || direction == adDown;
  // A positive size overrides the default of a quarter of the cross extent, rounded up. Width 10
  // gives (10 - 1) / 4 + 1 = 3. The base is span = 2 * s - 1 pixels, and the triangle is s rows
  // deep.
  const int s = size > 0 ? size : (vertical ? (r.Width() - 1) / 4 + 1 : (r.Height() - 1) / 4 + 1);
  const int span = 2 * s - 1;
  if (vertical) {
    // With L = 5, R = 15 and s = 3: span is 5, the base runs from x = 7 to 11, and the apex is at
    // x = (5 + 15 - 1) / 2 = 9, so the tip sits over the base's middle pixel.
    const int x = (r.Left + r.Right - span) / 2, apexX = (r.Left + r.Right - 1) / 2;
    const int y = HalfRounded(r.Top + r.Bottom - s);
    if (direction == adUp) {
      points[0] = {apexX, y};
      points[1] = {x, y + s - 1};
      points[2] = {x + span - 1, y + s - 1};
    } else {
      points[0] = {x, y};
      points[1] = {x + span - 1, y};
      points[2] = {apexX, y + s - 1};
    }
  } else {
    const int y = (r.Top + r.Bottom - span) / 2, apexY = (r.Top + r.Bottom - 1) / 2;
    const int x = HalfRounded(r.Left + r.Right - s);
    if (direction == adLeft) {
      points[0] = {x, apexY};
      points[1] = {x + s - 1, y};
      points[2] = {x + s - 1, y + span - 1};
    } else {
      points[0] = {x, y};
      points[1] = {x, y + span - 1};
      points[2] = {x + s - 1, apexY};
    }
  }
}

// --- Push and arrow buttons (TvxPainterButtons) --------------------------------------------------

TRect TvxPainterButtons::GroupedButtonContentBounds(const TRect& rect, int, int) const { return rect; }
int TvxPainterButtons::ButtonBorderWidth(TvxButtonState) const { return 0; }
TColor TvxPainterButtons::ButtonFaceColor(TvxButtonState) const { return clBtnFace; }

// Inset by 4 pixels on every side unless that leaves nothing: a 6 x 6 button would shrink to
// negative size, so the whole rect is returned instead.
TRect TvxPainterButtons::ButtonFocusBounds(TvxCanvas*, const TRect& rect) const {
  const TRect inner = vxInflatedRect(rect, -4, -4);
  return inner.IsEmpty() ? rect : inner;
}

// All four sides take the normal state's border width, 0 in the base.
TRect TvxPainterButtons::ButtonGroupBorderWidths(int, int) const {
  const int w = ButtonBorderWidth(vxbsNormal);
  return {w, w, w, w};
}

int TvxPainterButtons::ButtonTextIndent() const { return 0; }
int TvxPainterButtons::ButtonPressedTextShift() const { return 0; }

// A disabled glyph is always the shadow colour, ignoring defaultColor; otherwise clDefault means
// the button text colour.
TColor TvxPainterButtons::ButtonGlyphColor(TvxButtonState state, TColor defaultColor) const {
  if (state == vxbsDisabled) return clBtnShadow;
  return defaultColor == clDefault ? clBtnText : defaultColor;
}

TvxButtonState TvxPainterButtons::ButtonGlyphState(TvxButtonState state) const { return state; }

// The frame is painted first and the face is filled only inside the border width. In the base the
// width is 0 and the frame paints nothing, so the face fills the whole rect. clDefault as face
// colour asks ButtonFaceColor for the state. The last flag is unused.
void TvxPainterButtons::PaintPushButton(TvxCanvas* canvas, const TRect& rect, const String& caption,
                                        TvxButtonState state, bool drawFrame, TColor faceColor, TColor textColor,
                                        bool wordWrap, bool) const {
  TRect r = rect;
  if (drawFrame) {
    PaintButtonFrame(canvas, r, state);
    const int w = ButtonBorderWidth(state);
    r = vxInflatedRect(r, -w, -w);
  }
  const TColor face = faceColor == clDefault ? ButtonFaceColor(state) : faceColor;
  canvas->FillAreaWithColor(r, face);
  // A caption's own colour (a calculator key's pure red) is fixed while the
  // face comes from the system's scheme: where the two cannot be read
  // together at all, the caption moves until it reads. A disabled caption
  // is embossed in the system's shades.
  if (!caption.empty() && state != vxbsDisabled)
    textColor = vxReadableTextColor(textColor == clDefault ? ButtonGlyphColor(state, clDefault) : textColor, face);
  PaintPushButtonCaption(canvas, r, caption, state, textColor, wordWrap);
}

// A plain button is a framed push button with no caption and default colours; the two indexes and
// the colour are ignored.
void TvxPainterButtons::PaintPlainButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, int, int,
                                         TColor) const {
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
}

void TvxPainterButtons::PaintButtonFrame(TvxCanvas*, const TRect&, TvxButtonState) const {}
void TvxPainterButtons::PaintFlatButtonFrame(TvxCanvas*, const TRect&, bool, bool) const {}

// A framed button gets face and frame, an unframed one only the face colour. The arrow is not
// proportional, so it is sized from the whole rect.
void TvxPainterButtons::PaintArrowButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                         TvxArrowDirection direction, bool framed) const {
  if (framed)
    PaintArrowButtonFace(canvas, rect, state);
  else
    canvas->FillAreaWithColor(rect, ButtonFaceColor(state));
  TPoint points[3];
  CalcArrowTriangle(rect, points, direction, false);
  FillPolygonInColor(canvas, points, 3, ButtonGlyphColor(state, clDefault));
}

void TvxPainterButtons::PaintArrowButtonFace(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const {
  // The brush is made solid first, so the fill covers the rect even if an earlier step left the
  // brush clear.
  canvas->BrushObject()->SetStyle(bsSolid);
  canvas->FillAreaWithColor(rect, ButtonFaceColor(state));
  PaintButtonFrame(canvas, rect, state);
}

void TvxPainterButtons::PaintArrowGlyph(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                        TvxArrowDirection direction) const {
  TRect r = rect;
  // A pressed arrow moves by the same shift as pressed text, 0 in the base.
  if (state == vxbsPressed) {
    const int shift = ButtonPressedTextShift();
    r = vxShiftedRect(r, shift, shift);
  }
  TPoint points[3];
  CalcArrowTriangle(r, points, direction, true);
  // The highlight copy, one pixel down and right, is painted before the shadow copy on top of it,
  // leaving a light edge below and to the right. Reversing the order would hide the shadow.
  if (state == vxbsDisabled) {
    TPoint embossed[3];
    for (int i = 0; i < 3; ++i) embossed[i] = {points[i].X + 1, points[i].Y + 1};
    FillPolygonInColor(canvas, embossed, 3, clBtnHighlight);
    FillPolygonInColor(canvas, points, 3, clBtnShadow);
  } else {
    FillPolygonInColor(canvas, points, 3, ButtonGlyphColor(state, clDefault));
  }
}

// r is taken by value, so these adjustments stay local. With Top 0 and Bottom 17, the odd height
// trims Bottom to 16. Height 16 is below 18, so Top becomes -1, and the text is centred one pixel
// higher than in the untrimmed rect.
void TvxPainterButtons::PaintPushButtonCaption(TvxCanvas* canvas, TRect r, const String& caption, TvxButtonState state,
                                               TColor textColor, bool wordWrap) const {
  UseFont(canvas, nullptr, textColor == clDefault ? ButtonGlyphColor(state, clDefault) : textColor);
  // The text sits on an even height; a short button lifts it by a pixel
  // so that it does not look low.
  if (r.Height() % 2 != 0) --r.Bottom;
  if (r.Height() < 18) --r.Top;
  if (state == vxbsPressed) {
    const int shift = ButtonPressedTextShift();
    r = vxShiftedRect(r, shift, shift);
  }
  if (!caption.empty()) {
    TransparentText transparent(canvas);
    canvas->OutputText(caption, r,
                       TvxTextFlags(vxtfAlignHCenter | vxtfAlignVCenter | vxtfShowPrefix |
                                    (wordWrap ? vxtfWordBreak : vxtfSingleLine)),
                       state != vxbsDisabled);
  }
  // The brush is set to solid even when there was no caption to output.
  canvas->BrushObject()->SetStyle(bsSolid);
}

// --- Expand, chevron and group toggle buttons (TvxPainterExpandButtons) --------------------------

void TvxPainterExpandButtons::PaintExpandButton(TvxCanvas*, const TRect&, bool, TColor) const {}

// The mark is drawn in an off-screen bitmap whose sides are swapped for a quarter turn, so after
// RotatePixels it matches rect. A 30 x 16 rect with raPlus90 uses a 16 x 30 bitmap. The result is
// drawn unstretched, with index -1 and no image list.
void TvxPainterExpandButtons::PaintChevronButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                 bool expanded, TvxRotation rotation) const {
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
  const bool quarterTurn = rotation == raPlus90 || rotation == raMinus90;
  TvxBitmap bitmap(TvxBitmap::CreateSized, quarterTurn ? rect.Height() : rect.Width(), quarterTurn ? rect.Width() : rect.Height());
  TvxCanvas* bitmapCanvas = bitmap.VxCanvas();
  bitmapCanvas->FillAreaWithColor(bitmap.GetFullRect(), ButtonFaceColor(state));
  PaintGroupToggleMark(bitmapCanvas, bitmap.GetFullRect(), expanded, state);
  bitmap.RotatePixels(rotation, false);
  vxDrawGlyphOrImage(canvas->DeviceContext(), rect, rect, false, clNone, nullptr, false, vxgdmNormal, -1, nullptr,
                     &bitmap);
}

bool TvxPainterExpandButtons::ExpandButtonPaintedFirst() const { return true; }

void TvxPainterExpandButtons::PaintGroupToggleButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                     TvxButtonState state) const {
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
  PaintGroupToggleMark(canvas, rect, expanded, state);
}

// The frame uses frameColor for both tones. The inside is filled only when fillColor is not
// clDefault, and the cross is always the button text colour.
void TvxPainterExpandButtons::PaintSmallExpandButton(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                     TColor frameColor, TColor fillColor) const {
  canvas->DrawTwoToneBorders(rect, frameColor, frameColor, vxAllBorders, 1);
  if (fillColor != clDefault) canvas->FillAreaWithColor(vxInflatedRect(rect, -1, -1), fillColor);
  PaintExpandButtonCross(canvas, rect, expanded, clBtnText);
}

int TvxPainterExpandButtons::ExpandButtonExtent() const { return 0; }
int TvxPainterExpandButtons::GroupToggleButtonExtent() const { return 15; }
bool TvxPainterExpandButtons::CanHotTrackButtons() const { return false; }

bool TvxPainterExpandButtons::IsPointOnGroupToggleButton(const TRect& rect, const TPoint& point) const {
  return rect.Contains(point);
}

int TvxPainterExpandButtons::SmallExpandButtonExtent() const { return 9; }

// For an even size the centre falls on the upper-left of the two middle pixels. A 9 x 9 rect at
// the origin gives cx = cy = 4 and half = (9 - 4) / 2 = 2, so the bar covers x 2 to 6 on row 4. A
// collapsed button also gets the matching vertical bar, which turns the minus into a plus.
void TvxPainterExpandButtons::PaintExpandButtonCross(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                     TColor color) const {
  const int cx = (rect.Left + rect.Right - 1) / 2, cy = (rect.Top + rect.Bottom - 1) / 2;
  const int half = (rect.Width() - 4) / 2;
  canvas->FillAreaWithColor({cx - half, cy, cx + half + 1, cy + 1}, color);
  if (!expanded) canvas->FillAreaWithColor({cx, cy - half, cx + 1, cy + half + 1}, color);
}

void TvxPainterExpandButtons::PaintGroupToggleMark(TvxCanvas* canvas, const TRect& rect, bool expanded,
                                                   TvxButtonState state) const {
  // Two double chevrons: strokes seven pixels wide and four high (apex and
  // three-pixel arms) whose top rows lie at r, r + 1, r + 4 and r + 5, the
  // block of those six rows centred.
  constexpr int kArm = 3;
  canvas->PenObject()->SetColor(ButtonGlyphColor(state, clDefault));
  // Example: Top 0 and Bottom 15 give r = 4, so the strokes start on rows 4, 5, 8 and 9, with x =
  // (0 + 15 - 7) / 2 = 4 for a rect 15 wide.
  const int x = (rect.Left + rect.Right - 7) / 2;
  const int r = (rect.Top + rect.Bottom - 6) / 2;
  for (int row : {r, r + 1, r + 4, r + 5}) {
    // Expanded puts the apex on the stroke's top row, so the chevrons point up; collapsed puts it
    // on the bottom row, so they point down.
    const int apexY = expanded ? row : row + kArm, endY = expanded ? row + kArm : row;
    DrawLine(canvas, x, endY, x + kArm, apexY);
    DrawLine(canvas, x + kArm, apexY, x + 2 * kArm + 1, expanded ? endY + 1 : endY - 1);
  }
}

// --- Check boxes and radio buttons (TvxPainterCheckBoxes) ----------------------------------------

int TvxPainterCheckBoxes::CheckBoxFrameWidth() const { return 2; }

// Pressed and disabled boxes take the button face, and all other states the window colour.
TColor TvxPainterCheckBoxes::CheckBoxFaceColor(TvxButtonState state) const {
  return state == vxbsPressed || state == vxbsDisabled ? clBtnFace : clWindow;
}

TSize TvxPainterCheckBoxes::CheckBoxGlyphExtent() const { return vxSystemCheckBoxSize(); }

void TvxPainterCheckBoxes::PaintCheckMark(TvxCanvas* canvas, const TRect& rect, TvxButtonState state, bool checked,
                                          TColor color) const {
  // The face is filled only when the canvas brush is solid, so a caller that set a clear brush
  // keeps its own background. An unchecked box stops after the fill.
  if (canvas->BrushObject()->Style() == bsSolid) canvas->FillAreaWithColor(rect, CheckBoxFaceColor(state));
  if (!checked) return;
  const int w = rect.Width() - 2, h = rect.Height() - 4;
  const int cx = (rect.Left + rect.Right) / 2 - 1;
  canvas->PenObject()->SetColor(color);
  // The tick is drawn three times, one row lower each time, to make it three pixels thick. For a
  // 13 x 13 rect at the origin: w = 11, h = 9, cx = 5, and the first pass runs (1,5) to (5,9) to
  // (12,0).
  for (int d = 0; d < 3; ++d) {
    const int y = (rect.Top + rect.Bottom + h) / 2 - 2 + d;
    canvas->MovePenTo(cx - (w / 2 - 1), y - h / 2);
    canvas->DrawLineTo(cx, y);
    canvas->DrawLineTo(cx + w / 2 + 2, y - h);
  }
}

void TvxPainterCheckBoxes::PaintCheckBoxFrame(TvxCanvas*, const TRect&, TvxButtonState) const {}

void TvxPainterCheckBoxes::PaintCheckBoxForState(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                 bool checked) const {
  // The bool picks checked or unchecked; the grayed state is reachable only through PaintCheckBox.
  PaintCheckBox(canvas, rect, state, checked ? cbsChecked : cbsUnchecked);
}

// The mark sits inside the frame, inset by CheckBoxFrameWidth (2 in the base), so a 13 x 13 box
// gives a 9 x 9 mark.
void TvxPainterCheckBoxes::PaintCheckBox(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                         TvxCheckBoxState checkState) const {
  PaintCheckBoxFrame(canvas, rect, state);
  const int w = CheckBoxFrameWidth();
  // Only a checked box has a tick; a grayed one takes the gray text colour
  // all the same.
  const TColor color = state == vxbsDisabled || checkState == cbsGrayed ? clGrayText : clBtnText;
  PaintCheckMark(canvas, vxInflatedRect(rect, -w, -w), state, checkState == cbsChecked, color);
}

void TvxPainterCheckBoxes::PaintCheckBoxForKind(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                bool checked) const {
  // The base paints every kind like a plain check box.
  PaintCheckBoxForState(canvas, rect, state, checked);
}

void TvxPainterCheckBoxes::PaintRadioButton(TvxCanvas* canvas, int x, int y, TvxButtonState state, bool checked,
                                            bool focused, TColor backgroundColor, bool highlighted) const {
  // Radio buttons come from a shared image list, with the painter's style mapped to a
  // look-and-feel kind. RadioButtonExtent reads its size from the same list, so the two always
  // agree.
  vxGetRadioButtonImageList()->PaintGlyph(canvas, x, y, backgroundColor, vxKindOfPainterStyle(StyleId()), state,
                                          checked, focused, highlighted);
}

TSize TvxPainterCheckBoxes::RadioButtonExtent() const { return vxGetRadioButtonImageList()->GlyphExtent(); }
