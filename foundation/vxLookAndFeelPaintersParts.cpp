// The painter interface, completed: editor buttons and the calculator, group
// boxes and panels, progress bars, track bars, splitters, the layout view and
// control, print preview, the calendar with its clock face, and the
// scheduler.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "platform/ColorContrast.h"
#include "foundation/vdCore.h"
#include "foundation/vxGraphicsBitmaps.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxLookAndFeelPainters.h"
#include "foundation/vxLookAndFeelPaintersCommon.h"

using namespace vxpaint;

namespace {

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3; the clock face
// plots every point through it.
TPoint RoundedPoint(double x, double y) { return {int(std::lround(x)), int(std::lround(y))}; }

// The ink of inverted text on one pixel of ground: the ground's inverse
// where that can be read on it, else that inverse moved toward black or
// white until it can (the inverse of a middle grey is the same grey).
// Pixels are 0xAARRGGBB, alpha dropped.
uint32_t InvertedInkOn(uint32_t ground) {
  // The alpha byte is dropped so the inverse below stays within 24 bits; a ground of 0x102030 has
  // the inverse 0xEFDFCF.
  ground &= 0xFFFFFF;
  return colorcontrast::ReadableOn(ground, ground, ~ground & 0xFFFFFF, colorcontrast::kLegible);
}

// Inverted text: the glyphs are written white on black into a mask the size
// of the text rectangle; under each glyph pixel the canvas takes the ink of
// its own colour (InvertedInkOn), blended by the mask's level for the
// smoothed edges. The text is thus readable over the filled and the empty
// part alike, and every pixel outside the glyphs stays as it was.
void WriteInvertedText(TvxCanvas* canvas, const String& text, const TRect& textRect, TPoint origin) {
  // With no width or height there is no pixel to change, so the function returns before making any
  // bitmap.
  if (textRect.Width() <= 0 || textRect.Height() <= 0) return;
  // Both bitmaps take the text rectangle's size, so pixel i of the mask and pixel i of the ground
  // sit at the same canvas point.
  TvxBitmap32 mask(TvxBitmap32::CreateForRect, textRect, false), ground(TvxBitmap32::CreateForRect, textRect, false);
  TCanvas* maskCanvas = mask.Canvas();
  // The black fill makes every pixel without glyph ink read as level 0, which the blend loop
  // skips.
  maskCanvas->Brush()->SetColor(clBlack);
  maskCanvas->FillRect(mask.GetFullRect());
  // The mask font is copied from the canvas so the glyphs land where the caller's own text output
  // would put them.
  maskCanvas->Font()->Assign(canvas->FontObject());
  maskCanvas->Font()->SetColor(clWhite);
  maskCanvas->Brush()->SetStyle(bsClear);
  // origin is in canvas coordinates, and subtracting the rectangle's top-left puts it into mask
  // coordinates. For example, origin (105, 40) in a rect starting at (100, 38) writes at (5, 2).
  maskCanvas->TextOut(origin.X - textRect.Left, origin.Y - textRect.Top, text);
  // Copies what is on the canvas under the text now, filled and empty part alike, so each glyph
  // pixel is blended against its real ground.
  BitBlt(ground.Canvas()->Handle(), 0, 0, textRect.Width(), textRect.Height(), canvas->DeviceContext(),
         textRect.Left, textRect.Top, SRCCOPY);
  std::vector<uint32_t> glyphs, pixels;
  mask.ReadPixels(glyphs);
  ground.ReadPixels(pixels);
  // Both vectors come from bitmaps of one size; if their lengths still differ, nothing is written
  // back and the canvas stays as it was.
  if (glyphs.size() != pixels.size()) return;
  std::map<uint32_t, uint32_t> inks;  // a bar has few colours; each is measured once
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The level comes from bits 8 to 15 of the mask pixel: 255 under a solid glyph pixel, less on
    // smoothed edges, 0 outside.
    const uint32_t level = glyphs[i] >> 8 & 0xFF;
    if (level == 0) continue;
    const uint32_t back = pixels[i] & 0xFFFFFF;
    const auto known = inks.find(back);
    // On a miss, inks[back] is assigned and the assignment's value is used, so later pixels of the
    // same colour skip InvertedInkOn.
    const uint32_t ink = known != inks.end() ? known->second : inks[back] = InvertedInkOn(back);
    // level / 255.0 turns the byte into a weight from 0 to 1 for Mix, so an edge pixel at level
    // 128 passes about 0.5 and a full glyph pixel passes 1.0.
    pixels[i] = colorcontrast::Mix(back, ink, level / 255.0);
  }
  // Written back before the blit, so the canvas receives the blended pixels; ground pixels outside
  // the glyphs are still the copied canvas values.
  ground.WritePixels(pixels);
  BitBlt(canvas->DeviceContext(), textRect.Left, textRect.Top, textRect.Width(), textRect.Height(),
         ground.Canvas()->Handle(), 0, 0, SRCCOPY);
}

}  // namespace

// --- Editor buttons, container frames, navigator, calculator (TvxPainterEditors) -----------------

void TvxPainterEditors::PaintEditButton(TvxCanvas*, const TRect&, int, TvxButtonState, int) const {}
int TvxPainterEditors::EditButtonTextIndent() const { return 0; }
TSize TvxPainterEditors::EditButtonExtent() const { return {0, 0}; }
TColor TvxPainterEditors::EditButtonCaptionColor() const { return clDefault; }
TColor TvxPainterEditors::ContainerFrameColor(bool) const { return clDefault; }

// Draws through PaintPushButton with an empty caption and default colours, so a painter that
// overrides PaintPushButton changes navigator buttons as well.
void TvxPainterEditors::PaintNavigatorPushButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state) const {
  PaintPushButton(canvas, rect, "", state, true, clDefault, clDefault, false);
}

void TvxPainterEditors::PaintNavigatorButtonGlyph(TvxCanvas* canvas, TvxImageList* images, int imageIndex, int,
                                                  const TRect& rect, bool enabled, bool) const {
  // Only the enabled flag is used, selecting the normal or disabled drawing mode; the unnamed int
  // and the trailing bool are ignored.
  vxDrawGlyphOrImage(canvas->DeviceContext(), rect, rect, false, clNone, nullptr, false,
                     enabled ? vxgdmNormal : vxgdmDisabled, imageIndex, images, nullptr);
}

TSize TvxPainterEditors::NavigatorButtonGlyphExtent() const { return {0, 0}; }

// The tests run in order, each assuming the earlier ones failed. Kind 20 passes none of 2, 6 and
// 18 and stops at 22, giving red. Any negative kind lands in the first range, and kinds above 26
// get blue.
TColor TvxPainterEditors::CalculatorButtonTextColor(int buttonKind) const {
  if (buttonKind <= 2) return clMaroon;
  if (buttonKind <= 6) return clRed;
  if (buttonKind <= 18) return clBlue;
  if (buttonKind <= 22) return clRed;
  if (buttonKind <= 25) return clNavy;
  return buttonKind == 26 ? clRed : clBlue;
}

TColor TvxPainterEditors::CalculatorBackgroundColor() const { return clBtnFace; }

// --- Group boxes and panels (TvxPainterGroupBoxes) -----------------------------------------------

void TvxPainterGroupBoxes::PaintGroupBoxContent(TvxCanvas*, const TRect&, TRect) const {}
void TvxPainterGroupBoxes::PaintGroupBoxCaption(TvxCanvas*, const TRect&, int) const {}
void TvxPainterGroupBoxes::PaintGroupBoxBorder(TvxCanvas*, const TRect&, int, TvxBorders) const {}

// Forwards the state, the expanded flag and the rotation unchanged to PaintChevronButton.
void TvxPainterGroupBoxes::PaintGroupBoxExpandButton(TvxCanvas* canvas, const TRect& rect, TvxButtonState state,
                                                     bool expanded, TvxRotation rotation) const {
  PaintChevronButton(canvas, rect, state, expanded, rotation);
}

// Draws no frame, and GroupBoxFrameWidths reports zero widths to match.
void TvxPainterGroupBoxes::PaintGroupBoxFrame(TvxCanvas*, const TRect&, int, int, TvxBorders) const {}
TRect TvxPainterGroupBoxes::GroupBoxFrameWidths(bool, int) const { return {}; }

// Disabled captions take the button-shadow colour; the caption position is ignored.
TColor TvxPainterGroupBoxes::GroupBoxCaptionTextColor(bool enabled, int) const {
  return enabled ? clWindowText : clBtnShadow;
}

bool TvxPainterGroupBoxes::GroupBoxNeedsParentBackground(bool, int) const { return false; }

// The control and both colours are ignored. The rect goes in as both bounds and content of
// PaintGroupBoxContent, which draws nothing in this class.
void TvxPainterGroupBoxes::PaintGroupBoxBackground(TvxCanvas* canvas, TWinControl*, const TRect& rect, TColor,
                                                   TColor) const {
  PaintGroupBoxContent(canvas, rect, rect);
}

void TvxPainterGroupBoxes::PaintGroupPanelBorder(TvxCanvas*, const TRect&) const {}

void TvxPainterGroupBoxes::PaintGroupBoxCaptionForPosition(TvxCanvas* canvas, const TRect& rect,
                                                           int captionPosition) const {
  PaintGroupBoxCaption(canvas, rect, captionPosition);
}

void TvxPainterGroupBoxes::PaintGroupPanel(TvxCanvas* canvas, const TRect& rect, bool) const {
  canvas->FillAreaWithColor(rect, clBtnFace);
}

TRect TvxPainterGroupBoxes::GroupPanelContentOffsets() const { return {}; }
// Asks for the caption colour of an enabled, top-captioned box, so panel text follows any override
// of that method.
TColor TvxPainterGroupBoxes::GroupPanelTextColor() const { return GroupBoxCaptionTextColor(true, vxgcpTop); }

// --- Progress bars (TvxPainterProgressBars) ------------------------------------------------------

void TvxPainterProgressBars::PaintProgressBarFrame(TvxCanvas*, const TRect&, bool) const {}
void TvxPainterProgressBars::PaintProgressBarChunk(TvxCanvas*, const TRect&, bool) const {}

void TvxPainterProgressBars::PaintProgressBarText(TvxCanvas* canvas, bool vertical, bool solid, const String& text,
                                                  const TRect& textRect, int, const TRect& filledRect,
                                                  TColor textColor) const {
  // Declared first so that it covers every change below on every return path.
  SavedCanvasState savedState(canvas);
  // Vertical bars turn the text by 270 degrees, which is why the origin takes textRect.Right
  // rather than Left for them.
  if (vertical) canvas->ApplyFontAngle(270);
  // A bar that is not solid always discards the caller's colour; with the base colours the
  // fallback is clWindowText.
  if (textColor == clDefault || !solid) textColor = ProgressBarDefaultTextColor();
  canvas->FontObject()->SetColor(textColor);
  canvas->BrushObject()->SetStyle(bsClear);
  const TPoint origin(vertical ? textRect.Right : textRect.Left, textRect.Top);
  TCanvas* platform = canvas->Canvas();
  // Solid bars need one pass: the text is written once at the origin in the chosen colour.
  if (solid) {
    platform->TextOut(origin.X, origin.Y, text);
    return;
  }
  // A clDefault colour for the filled part, which the base class returns, selects per-pixel
  // inverted text instead of two colour passes.
  if (ProgressBarTextColor(true) == clDefault) {
    WriteInvertedText(canvas, text, textRect, origin);
    return;
  }
  TRect overlap;
  // Text that does not reach the filled part needs only the empty-part colour, so one pass is
  // enough.
  if (!vxIntersectRects(overlap, textRect, filledRect)) {
    platform->TextOut(origin.X, origin.Y, text);
    return;
  }
  // Two passes. The overlap's pixels are saved, the whole text goes out in the empty-part colour,
  // and the saved pixels are copied back to erase it inside the overlap. The text is then written
  // again, clipped to the overlap, in the filled-part colour. Restoring before the clipped pass
  // keeps the two colours from stacking.
  TvxBitmap saved(TvxBitmap::CreateForRect, overlap);
  saved.Canvas()->CopyRect(saved.GetFullRect(), platform, overlap);
  canvas->FontObject()->SetColor(ProgressBarTextColor(false));
  platform->TextOut(origin.X, origin.Y, text);
  platform->CopyRect(overlap, saved.Canvas(), saved.GetFullRect());
  // The overlap clip is set under savedClip, so it does not outlive this call.
  SavedClip savedClip(canvas);
  canvas->IntersectClipWithRect(overlap);
  canvas->FontObject()->SetColor(ProgressBarTextColor(true));
  platform->TextOut(origin.X, origin.Y, text);
}

TRect TvxPainterProgressBars::ProgressBarFrameWidths(bool) const { return {}; }
TColor TvxPainterProgressBars::ProgressBarDefaultTextColor() const { return ProgressBarTextColor(false); }

// The true case returns clDefault, which is what sends non-solid text down the inverted path in
// PaintProgressBarText.
TColor TvxPainterProgressBars::ProgressBarTextColor(bool overFilledPart) const {
  return overFilledPart ? clDefault : clWindowText;
}

// --- Track bars (TvxPainterTrackBars) ------------------------------------------------------------

void TvxPainterTrackBars::CorrectTrackBarThumbBounds(TvxCanvas*, TRect& rect, bool, int) const {
  // Grows the thumb by one pixel to the right and down; the canvas, the flag and the int are not
  // used.
  ++rect.Right;
  ++rect.Bottom;
}

void TvxPainterTrackBars::PaintTrackBarTrack(TvxCanvas* canvas, const TRect& rect, const TRect&, bool, bool, bool,
                                             TColor color) const {
  // The fill goes first so the border hook draws over it.
  canvas->FillAreaWithColor(rect, color);
  PaintTrackBarTrackBorder(canvas, rect);
}

void TvxPainterTrackBars::PaintTrackBarTrackBorder(TvxCanvas*, const TRect&) const {}

void TvxPainterTrackBars::PaintTrackBarThumb(TvxCanvas* canvas, const TRect& rect, TvxButtonState, bool horizontal,
                                             int shape, TColor color) const {
  // Pen and brush both take the thumb colour so the pentagon's outline matches its fill.
  canvas->PenObject()->SetColor(color);
  canvas->BrushObject()->SetStyle(bsSolid);
  canvas->BrushObject()->SetColor(color);
  // A box thumb is a plain fill with its edge hook drawn over it; every other shape is a pentagon.
  if (shape == vxtsBox) {
    canvas->FillAreaWithColor(rect, color);
    PaintTrackBarBoxThumbEdge(canvas, rect);
    return;
  }
  // A pentagon with its point on the tick side; its three edge polylines
  // go to PaintTrackBarPointedThumbEdge.
  const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
  // a is half the thumb's width (horizontal) or height (vertical), rounded down. A thumb 11 wide
  // gives a = 5, and the slanted sides span a pixels each way towards the point.
  const int a = horizontal ? (R - L) / 2 : (B - T) / 2;
  TPoint light[4], inner[4], outer[4], fill[5];
  // The counts are 3 light and 4 dark points for pointed-top thumbs, and 4 and 3 otherwise; the
  // arrays hold 4 to fit either.
  int lightCount = 3, darkCount = 4;
  // Four cases: vxtsPointedTop points up (horizontal) or left (vertical); other shapes point down
  // (horizontal) or right (vertical). For L=0, T=0, R=11, B=20 pointed up, the light edge runs
  // (0,19), (0,4), (5,-1), so the apex sits one row above the rect.
  if (shape == vxtsPointedTop && horizontal) {
    std::copy_n(std::initializer_list<TPoint>{{L, B - 1}, {L, T + a - 1}, {L + a, T - 1}}.begin(), 3, light);
    std::copy_n(std::initializer_list<TPoint>{{L + a, T}, {R - 1, T + a - 1}, {R - 1, B - 2}, {L, B - 2}}.begin(), 4,
                inner);
    std::copy_n(std::initializer_list<TPoint>{{L + a, T - 1}, {R, T + a - 1}, {R, B - 1}, {L, B - 1}}.begin(), 4,
                outer);
    std::copy_n(std::initializer_list<TPoint>{
                    {R - 1, B - 2}, {L + 1, B - 2}, {L + 1, T + a - 1}, {L + a, T}, {R - 1, T + a - 1}}.begin(),
                5, fill);
  } else if (shape == vxtsPointedTop) {
    std::copy_n(std::initializer_list<TPoint>{{R - 1, T}, {L + a - 1, T}, {L - 1, T + a}}.begin(), 3, light);
    std::copy_n(std::initializer_list<TPoint>{{L, T + a}, {L + a - 1, B - 1}, {R - 2, B - 1}, {R - 2, T}}.begin(), 4,
                inner);
    std::copy_n(std::initializer_list<TPoint>{{L - 1, T + a}, {L + a - 1, B}, {R - 1, B}, {R - 1, T}}.begin(), 4,
                outer);
    std::copy_n(std::initializer_list<TPoint>{
                    {R - 2, B - 1}, {R - 2, T + 1}, {L + a - 1, T + 1}, {L, T + a}, {L + a - 1, B - 1}}.begin(),
                5, fill);
  } else if (horizontal) {
    lightCount = 4;
    darkCount = 3;
    std::copy_n(std::initializer_list<TPoint>{{R, T}, {L, T}, {L, B - a}, {L + a, B}}.begin(), 4, light);
    std::copy_n(std::initializer_list<TPoint>{{L + a, B - 1}, {R - 1, B - a}, {R - 1, T}}.begin(), 3, inner);
    std::copy_n(std::initializer_list<TPoint>{{L + a, B}, {R, B - a}, {R, T}}.begin(), 3, outer);
    std::copy_n(std::initializer_list<TPoint>{
                    {R - 1, T + 1}, {L + 1, T + 1}, {L + 1, B - a}, {L + a, B - 1}, {R - 1, B - a}}.begin(),
                5, fill);
  } else {
    lightCount = 4;
    darkCount = 3;
    std::copy_n(std::initializer_list<TPoint>{{L, B}, {L, T}, {R - a, T}, {R, T + a}}.begin(), 4, light);
    std::copy_n(std::initializer_list<TPoint>{{R - 1, T + a}, {R - a, B - 1}, {L, B - 1}}.begin(), 3, inner);
    std::copy_n(std::initializer_list<TPoint>{{R, T + a}, {R - a, B}, {L, B}}.begin(), 3, outer);
    std::copy_n(std::initializer_list<TPoint>{
                    {L + 1, B - 1}, {L + 1, T + 1}, {R - a, T + 1}, {R - 1, T + a}, {R - a, B - 1}}.begin(),
                5, fill);
  }
  // The fill pentagon lies one pixel inside the edges and goes first, so the edge polylines drawn
  // after it are not covered.
  canvas->DrawPolygonShape(fill, 5);
  PaintTrackBarPointedThumbEdge(canvas, {light, size_t(lightCount)}, {inner, size_t(darkCount)},
                                {outer, size_t(darkCount)});
}

void TvxPainterTrackBars::PaintTrackBarPointedThumbEdge(TvxCanvas*, std::span<const TPoint>, std::span<const TPoint>,
                                                        std::span<const TPoint>) const {}

void TvxPainterTrackBars::PaintTrackBarBoxThumbEdge(TvxCanvas*, const TRect&) const {}
TSize TvxPainterTrackBars::TrackBarThumbExtent(bool) const { return {0, 0}; }
TColor TvxPainterTrackBars::TrackBarTickMarkColor(bool) const { return clDefault; }
int TvxPainterTrackBars::TrackBarTrackThickness() const { return 0; }

// --- Splitters (TvxPainterSplitters) -------------------------------------------------------------

TColor TvxPainterSplitters::SplitterGripHighlightColor(bool) const { return clWhite; }
TColor TvxPainterSplitters::SplitterGripShadowColor(bool) const { return clBtnShadow; }

void TvxPainterSplitters::PaintSplitter(TvxCanvas* canvas, const TRect& rect, bool highlighted, bool,
                                        bool horizontal) const {
  // The grip is a one-pixel line along the splitter with four single-pixel
  // gaps around its middle: a long line, three 2-pixel dashes, a long line.
  // It loses its last pixel so that the highlight copy, one pixel down and
  // right, stays inside the splitter.
  const TSize size = SplitterExtent(horizontal);
  // With the base extent of 2 across, the highlight copy is drawn.
  const bool wide = (horizontal ? size.cy : size.cx) > 1;
  TRect grip = rect;
  if (horizontal) {
    // The grip sits on the middle row, rounded up: a height of 2 puts it on the top row, a height
    // of 5 two rows down.
    grip.Top = rect.Top + (rect.Height() - 1) / 2;
    grip.Bottom = grip.Top + 1;
    --grip.Right;
  } else {
    grip.Left = rect.Left + (rect.Width() - 1) / 2;
    grip.Right = grip.Left + 1;
    --grip.Bottom;
  }
  const int start = horizontal ? grip.Left : grip.Top, end = horizontal ? grip.Right : grip.Bottom;
  const int middle = (start + end) / 2;
  // For a grip from 0 to 99 the middle is 49 and the cuts fall at 44, 47, 50 and 53. That leaves
  // pieces 0-44, 45-47, 48-50, 51-53 and 54-99: a 44-pixel line, three 2-pixel dashes and a
  // 45-pixel line.
  const int gaps[4] = {middle - 5, middle - 2, middle + 1, middle + 4};
  auto drawGrip = [&](int offset, TColor color) {
    int from = start;
    for (int g : gaps) {
      // Clamping keeps each cut within the grip when the splitter is shorter than the cut pattern.
      g = std::clamp(g, start, end);
      const TRect piece = horizontal ? TRect(from, grip.Top, g, grip.Bottom) : TRect(grip.Left, from, grip.Right, g);
      canvas->FillAreaWithColor(vxShiftedRect(piece, offset, offset), color);
      // Steps over the one-pixel cut, never past the grip's end.
      from = std::min(g + 1, end);
    }
    const TRect last = horizontal ? TRect(from, grip.Top, end, grip.Bottom) : TRect(grip.Left, from, grip.Right, end);
    canvas->FillAreaWithColor(vxShiftedRect(last, offset, offset), color);
  };
  // The shadow copy goes first; the highlight copy, shifted by one pixel in both directions, is
  // drawn after it.
  drawGrip(0, SplitterGripShadowColor(highlighted));
  if (wide) drawGrip(1, SplitterGripHighlightColor(highlighted));
}

TSize TvxPainterSplitters::SplitterExtent(bool horizontal) const { return horizontal ? TSize{17, 2} : TSize{2, 17}; }

// --- Layout view and layout control (TvxPainterLayouts) ------------------------------------------

void TvxPainterLayouts::PaintLayoutViewItem(TvxCanvas* canvas, const TRect& rect, int itemState, bool) const {
  // Selected items take the selection colour, all others the group-row colour.
  canvas->FillAreaWithColor(rect, itemState == vxLayoutViewItemSelected ? SelectionColor() : GroupRowColor());
}

void TvxPainterLayouts::PaintLayoutViewRecordCaption(TvxCanvas* canvas, const TRect& rect, int, int recordState) const {
  // The edge call comes first because it is the one that takes the strips out of the clip; the
  // unnamed caption side is not used.
  PaintLayoutViewRecordEdges(canvas, rect, recordState, vxAllBorders);
  canvas->FillAreaWithColor(rect,
                            recordState == vxLayoutViewRecordSelected ? SelectionColor() : GroupRowColor());
}

void TvxPainterLayouts::PaintLayoutViewRecordEdges(TvxCanvas* canvas, const TRect& rect, int recordState,
                                                   TvxBorders borders) const {
  // The strips leave the clip region, so that the caller's fill keeps them.
  const TColor color = recordState == vxLayoutViewRecordSelected ? SelectionColor() : clBtnShadow;
  canvas->DrawFrameSides(rect, color, 1, borders, true);
}

void TvxPainterLayouts::PaintLayoutViewRecord(TvxCanvas* canvas, const TRect& rect, int, int recordState,
                                              TvxBorders borders) const {
  // Only the edges show the selection here; the body always fills with the group-row colour.
  PaintLayoutViewRecordEdges(canvas, rect, recordState, borders);
  canvas->FillAreaWithColor(rect, GroupRowColor());
}

void TvxPainterLayouts::PaintLayoutViewRecordExpandButton(TvxCanvas*, const TRect&, TvxButtonState, bool) const {}

TRect TvxPainterLayouts::LayoutViewPadding(int) const { return {}; }
TRect TvxPainterLayouts::LayoutViewSpacing(int) const { return {}; }
TvxBorders TvxPainterLayouts::LayoutViewRecordBorders(int) const { return vxAllBorders; }
TColor TvxPainterLayouts::LayoutControlBackgroundColor() const { return clBtnFace; }

void TvxPainterLayouts::PaintLayoutControlBackground(TvxCanvas* canvas, const TRect& rect) const {
  canvas->FillAreaWithColor(rect, LayoutControlBackgroundColor());
}

// --- Print preview (TvxPainterPrintPreview) ------------------------------------------------------

TRect TvxPainterPrintPreview::PrintPreviewPageBorderWidths() const { return {2, 2, 4, 4}; }

void TvxPainterPrintPreview::PaintPrintPreviewBackground(TvxCanvas* canvas, const TRect& rect) const {
  canvas->FillAreaWithColor(rect, clBtnShadow);
}

void TvxPainterPrintPreview::PaintPrintPreviewPage(TvxCanvas* canvas, const TRect& bounds, const TRect& pageRect,
                                                   bool selected, bool fillPage) const {
  // The page, its frame (two pixels when selected) and a shadow two pixels
  // down and right, each clipped out before the next is drawn beneath it.
  SavedClip savedClip(canvas);
  // Worked for bounds (0, 0, 100, 140): r becomes (0, 0, 98, 138), or (1, 1, 97, 137) when not
  // selected. Once the page is excluded, filling r shows only a ring around it. Once r is
  // excluded, the copy shifted by 2 shows only as an L-shaped shadow along the right and bottom.
  TRect r = vxInflatedRectBy(bounds, 0, 0, -2, -2);
  // Without the page fill the page area keeps what is already there, but it is still excluded
  // before the frame is drawn.
  if (fillPage) canvas->FillAreaWithColor(pageRect, clWindow);
  if (!selected) r = vxInflatedRect(r, -1, -1);
  canvas->ExcludeRectFromClip(pageRect);
  canvas->FillAreaWithColor(r, selected ? clHighlight : clWindowText);
  canvas->ExcludeRectFromClip(r);
  canvas->FillAreaWithColor(vxShiftedRect(r, 2, 2), clWindowText);
}

// --- Calendar and clock (TvxPainterCalendars) ----------------------------------------------------

TColor TvxPainterCalendars::CalendarHeaderHighlightTextColor() const {
  // Vista and later get a fixed colour value; older systems get the system highlight-text colour.
  return vdOSFlags().VistaUp ? TColor(0xCC6600) : clHighlightText;
}

TColor TvxPainterCalendars::CalendarContentColor() const {
  // The editor background for the unhighlighted state wins unless it is clDefault, in which case
  // the general content colour is used.
  const TColor editor = EditorBackgroundColorForState(false);
  return editor != clDefault ? editor : ContentColor();
}

TColor TvxPainterCalendars::CalendarHeaderColor() const { return clBtnFace; }

TColor TvxPainterCalendars::CalendarHeaderTextColor(bool highlighted) const {
  return highlighted ? CalendarHeaderHighlightTextColor() : HeaderTextColor();
}

TColor TvxPainterCalendars::CalendarHolidayTextColor() const { return clRed; }
TColor TvxPainterCalendars::CalendarInactiveDayTextColor() const { return clGrayText; }
TColor TvxPainterCalendars::CalendarSelectedDayColor() const { return clHighlight; }
TColor TvxPainterCalendars::CalendarSelectedDayTextColor() const { return clHighlightText; }
TColor TvxPainterCalendars::CalendarSeparatorColor() const { return clBtnShadow; }
TColor TvxPainterCalendars::CalendarDayColor() const { return clWindow; }
TColor TvxPainterCalendars::CalendarDayTextColor() const { return clWindowText; }
TColor TvxPainterCalendars::CalendarTodayFrameColor() const { return clMaroon; }
TColor TvxPainterCalendars::CalendarTodayTextColor() const { return clNavy; }

void TvxPainterCalendars::PaintHeaderPanelFiller(TvxCanvas* canvas, TRect& rect) const {
  canvas->FillAreaWithColor(rect, CalendarHeaderColor());
  // The edge goes on all four sides; the rect is then shrunk by one pixel so the caller paints
  // inside it.
  canvas->DrawEdge3D(rect, false, false, vxAllBorders);
  rect = vxInflatedRect(rect, -1, -1);
}

void TvxPainterCalendars::PaintClockFace(TvxCanvas* canvas, const TRect& rect, TDateTime time,
                                         TColor backgroundColor) const {
  constexpr double kPi = std::numbers::pi;
  constexpr TColor kFace = clTeal, kLight = clAqua;
  SavedClip savedClip(canvas);
  // For a 100-pixel-wide rect the centre is Left + 50 and rx is 48; the two spare pixels let a
  // mark's 3 x 3 square fit inside.
  const int cx = rect.Left + rect.Width() / 2, cy = rect.Top + rect.Height() / 2;
  const double rx = rect.Width() / 2.0 - 2, ry = rect.Height() / 2.0 - 2;
  TPen* pen = canvas->PenObject();
  // The hour marks first; each leaves the clip so that the fill keeps it.
  for (int i = 0; i < 60; i += 5) {
    const double a = i * 2 * kPi / 60;
    const TPoint p = RoundedPoint(cx + rx * std::cos(a), cy + ry * std::sin(a));
    canvas->PutPixel(p.X, p.Y, kFace);
    pen->SetColor(kLight);
    // The light pen takes the left and top sides, clBtnText the bottom and right, around the teal
    // centre pixel.
    canvas->MovePenTo(p.X - 1, p.Y + 1);
    canvas->DrawLineTo(p.X - 1, p.Y - 1);
    canvas->DrawLineTo(p.X + 1, p.Y - 1);
    pen->SetColor(clBtnText);
    canvas->MovePenTo(p.X, p.Y + 1);
    canvas->DrawLineTo(p.X + 1, p.Y + 1);
    canvas->DrawLineTo(p.X + 1, p.Y - 1);
    // The whole 3 x 3 square leaves the clip, so the background fill below paints around it.
    canvas->ExcludeRectFromClip({p.X - 1, p.Y - 1, p.X + 2, p.Y + 2});
  }
  canvas->FillAreaWithColor(rect, backgroundColor);

  uint16_t hours, minutes, seconds, milliseconds;
  // DecodeTime splits the time of day into its fields; the milliseconds are not used.
  DecodeTime(time, hours, minutes, seconds, milliseconds);
  // Each hand is a kite. The tip and tail lie at fractions of the radii; the two sides sit at
  // width / 2 pixels across, whatever the rect's size.
  auto drawHand = [&](double angle, double width, double tail, double tip) {
    const TPoint kite[4] = {
        RoundedPoint(cx + tip * rx * std::cos(angle), cy + tip * ry * std::sin(angle)),
        RoundedPoint(cx + width / 2 * std::cos(angle + kPi / 2), cy + width / 2 * std::sin(angle + kPi / 2)),
        RoundedPoint(cx + tail * rx * std::cos(angle + kPi), cy + tail * ry * std::sin(angle + kPi)),
        RoundedPoint(cx + width / 2 * std::cos(angle + 3 * kPi / 2), cy + width / 2 * std::sin(angle + 3 * kPi / 2))};
    canvas->BrushObject()->SetStyle(bsSolid);
    canvas->BrushObject()->SetColor(kFace);
    pen->SetColor(kFace);
    canvas->DrawPolygonShape(kite, 4);
  };
  // Seconds since twelve, less 10800 (three hours) because angle 0 points at three o'clock, over
  // 43200 seconds per turn. At 6:00:00 this gives 10800 / 43200, a quarter turn, pointing down.
  drawHand(((hours % 12) * 3600 + minutes * 60 + seconds - 10800) * 2 * kPi / 43200, 9, 0.15, 0.75);
  // The minute hand uses 900 seconds less and 3600 per turn: at 30 minutes the angle is a quarter
  // turn, pointing down.
  drawHand((minutes * 60 + seconds - 900) * 2 * kPi / 3600, 7, 0.2, 0.85);
  // The second hand is a red line to 0.9 of the radii, drawn last so it lies over both hands; at
  // 15 seconds it points right.
  const double a = (seconds - 15) * 2 * kPi / 60;
  pen->SetColor(clRed);
  const TPoint tip = RoundedPoint(cx + 0.9 * rx * std::cos(a), cy + 0.9 * ry * std::sin(a));
  DrawLine(canvas, cx, cy, tip.X, tip.Y);
}

// --- Scheduler (TvxPainterSchedulers) ------------------------------------------------------------

TColor TvxPainterSchedulers::SchedulerContentColor() const { return clWindow; }
TColor TvxPainterSchedulers::SchedulerContentTextColor() const { return clWindowText; }
TColor TvxPainterSchedulers::SchedulerFrameColor() const { return 0x9D9DA1; }
TColor TvxPainterSchedulers::SchedulerBackgroundColor() const { return clBtnFace; }
TColor TvxPainterSchedulers::SchedulerNavigatorColor() const { return clBtnFace; }
TColor TvxPainterSchedulers::SchedulerAccentColor() const { return 0xD5FFFF; }
TColor TvxPainterSchedulers::TimeRulerColor() const { return HeaderColor(); }
TColor TvxPainterSchedulers::TimeRulerTextColor() const { return HeaderTextColor(); }
TColor TvxPainterSchedulers::TimeGridHeaderTextColor() const { return clBlack; }
TColor TvxPainterSchedulers::TimeGridHeaderColor() const { return clBtnFace; }
TColor TvxPainterSchedulers::TimeGridHeaderAlternateTextColor() const { return clBtnText; }
TColor TvxPainterSchedulers::TimeGridBackgroundColor() const { return clWhite; }
TColor TvxPainterSchedulers::SelectedAppointmentTextColor() const { return SelectionTextColor(); }
TColor TvxPainterSchedulers::AppointmentTextColor() const { return clWindowText; }

void TvxPainterSchedulers::PaintSchedulerDayCaption(TvxCanvas* canvas, const TRect& rect, const String& text,
                                                    TvxBorders neighbours, const TvxViewParams& viewParams,
                                                    int sideArrows, int arrowSize,
                                                    const TvxDrawBackgroundEvent& onDrawBackground) const {
  // The caption reuses PaintHeader in the normal state, with centred single-line text and the rect
  // as its own text bounds; the side arrows then go over it in clWindowText.
  PaintHeader(canvas, rect, rect, neighbours, HeaderOwnBorders(neighbours), vxbsNormal, taCenter, tlCenter, false,
              false, text, viewParams.Font, viewParams.TextColor, viewParams.Color, onDrawBackground);
  PaintSideArrows(canvas, rect, sideArrows, arrowSize, clWindowText);
}

void TvxPainterSchedulers::PaintSchedulerOutline(TvxCanvas* canvas, const TRect& rect) const {
  PaintBorder(canvas, rect);
}

void TvxPainterSchedulers::PaintSchedulerNavigationButton(TvxCanvas* canvas, const TRect& rect, const TRect& arrowRect,
                                                          bool isNext, TvxButtonState state) const {
  // A next button draws its left, top and bottom edges and leaves the right open; a previous
  // button is the mirror of that.
  const TvxBorders sides = isNext ? (Left | Top | Bottom) : (Top | Right | Bottom);
  canvas->FillAreaWithColor(rect, clBtnFace);
  // The outer line is button shadow on all drawn sides.
  canvas->DrawTwoToneBorders(rect, clBtnShadow, clBtnShadow, sides, 1);
  // The inner ring is one pixel in from the top, bottom and drawn side. Pressed buttons draw it
  // with shadow and highlight; others use highlight and face.
  TRect r = vxInflatedRect(rect, 0, -1);
  if (isNext)
    ++r.Left;
  else
    --r.Right;
  if (state == vxbsPressed)
    canvas->DrawTwoToneBorders(r, clBtnShadow, clBtnHighlight, sides, 1);
  else
    canvas->DrawTwoToneBorders(r, clBtnHighlight, clBtnFace, sides, 1);
  // The arrow takes ButtonGlyphColor with clDefault as default, so the painter's glyph colour rule
  // applies here as well.
  PaintSchedulerNavigationArrow(canvas, arrowRect, isNext, ButtonGlyphColor(state, clDefault));
}

void TvxPainterSchedulers::PaintSchedulerNavigationButtonContent(TvxCanvas* canvas, const TRect& rect, bool isNext,
                                                                 TvxButtonState state, const String& text,
                                                                 const TRect& textRect, const TRect& arrowRect) const {
  PaintSchedulerNavigationButton(canvas, rect, arrowRect, isNext, state);
  // The first query, with clDefault as default, only tests whether the text is hidden (clNone);
  // the second, with the font colour as default, picks the colour used.
  if (textRect.IsEmpty() || SchedulerNavigationButtonTextColor(isNext, state, clDefault) == clNone) return;
  const TColor color = SchedulerNavigationButtonTextColor(isNext, state, canvas->FontObject()->Color());
  // The text is turned by +90 degrees and centred on one line in textRect.
  vxDrawRotatedText(canvas, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, color, raPlus90);
}

void TvxPainterSchedulers::PaintSchedulerNavigationArrow(TvxCanvas* canvas, const TRect& rect, bool isNext,
                                                         TColor color) const {
  // Two cells of 2 x 1 walk from the base corners towards the point, which
  // a one-pixel column closes.
  canvas->ApplyBrushColor(color);
  const int step = isNext ? 1 : -1;
  // n is half the height rounded up. A 7-pixel-high rect gives n = 4, and the two walks cover rows
  // 0 to 3 and 6 to 3, meeting on the middle row.
  const int n = (rect.Height() + 1) / 2;
  // A previous arrow starts at Right - 2 so its 2-pixel cells end on the rect's right edge, then
  // walks left.
  int x = isNext ? rect.Left : rect.Right - 2;
  int top = rect.Top, bottom = rect.Bottom - 1;
  for (int i = 0; i < n; ++i) {
    canvas->FillAreaWithColor({x, top, x + 2, top + 1}, clDefault);
    canvas->FillAreaWithColor({x, bottom, x + 2, bottom + 1}, clDefault);
    x += step;
    ++top;
    --bottom;
  }
  const int column = isNext ? rect.Right - 1 : rect.Left;
  canvas->FillAreaWithColor({column, rect.Top, column + 1, rect.Bottom}, clDefault);
}

void TvxPainterSchedulers::CalculateSchedulerNavigationButtonLayout(bool isNext, bool minimal, int textExtent1,
                                                                    int textExtent2, TRect& bounds, TRect& textRect,
                                                                    TRect& arrowRect) const {
  const TvxSchedulerNavigationButtonMetrics metrics = SchedulerNavigationButtonMetrics(isNext);
  const TRect& borders = metrics.Borders;
  // The arrow band is three arrow heights: 21 pixels with the base 7 x 7 arrow.
  const int band = 3 * metrics.ArrowSize.cy;
  // Without text the button shrinks to the band plus top and bottom borders, centred on the old
  // bounds: 21 + 6 + 6 = 33 pixels with the base metrics. The arrow is centred in it.
  if (minimal || !metrics.HasText) {
    textRect = {};
    const int height = band + borders.Top + borders.Bottom;
    bounds.Top = bounds.Top + (bounds.Height() - height) / 2;
    bounds.Bottom = bounds.Top + height;
    arrowRect = vxCenteredRectOfSize(bounds, metrics.ArrowSize);
    return;
  }
  const TRect content = vxRectInsideMargins(bounds, borders);
  // With text, the arrow is centred in the band at the top of the content. The text runs from 5
  // pixels below the band to two arrow heights above the content bottom.
  arrowRect = vxCenteredRectOfSize(vxRectWithHeight(content, band), metrics.ArrowSize);
  textRect = vxRectWithVertBounds(content, content.Top + band + 5, content.Bottom - 2 * metrics.ArrowSize.cy);
  // The text is drawn rotated, so its length is measured against the rect's height; the larger of
  // the two extents decides.
  const int d = std::max(textExtent1, textExtent2) - textRect.Height();
  // When the text is too long by d, the arrow moves up by d and the text rect and bounds grow by d
  // at both ends. A 60-pixel text rect with a 70-pixel extent gives d = 10 and an 80-pixel text
  // rect.
  if (d >= 1) {
    arrowRect = vxShiftedRect(arrowRect, 0, -d);
    textRect = vxInflatedRect(textRect, 0, d);
    bounds = vxInflatedRect(bounds, 0, d);
  }
}

TvxSchedulerNavigationButtonMetrics TvxPainterSchedulers::SchedulerNavigationButtonMetrics(bool isNext) const {
  TvxSchedulerNavigationButtonMetrics metrics;
  // TRect order is left, top, right, bottom. Next buttons keep 2 pixels on the left, previous
  // buttons 2 on the right, and both keep 6 at top and bottom.
  metrics.Borders = isNext ? TRect(2, 6, 0, 6) : TRect(0, 6, 2, 6);
  metrics.HasText = true;
  metrics.ArrowSize = {7, 7};
  return metrics;
}

// By default the navigation text takes the same colour as the button's glyph.
TColor TvxPainterSchedulers::SchedulerNavigationButtonTextColor(bool, TvxButtonState state, TColor defaultColor) const {
  return ButtonGlyphColor(state, defaultColor);
}

void TvxPainterSchedulers::PaintSchedulerEventProgressBar(TvxCanvas* canvas, const TRect& bounds,
                                                          const TRect& progressRect,
                                                          const TvxAreaViewParams& viewParams, bool frameOnly) const {
  constexpr TColor kFrame = clGray;
  // frameOnly draws just the gray one-pixel outline; otherwise the area is filled from viewParams
  // with that frame. In both cases the navy progress part is painted over it.
  if (frameOnly)
    canvas->DrawTwoToneBorders(bounds, kFrame, kFrame, vxAllBorders, 1);
  else
    canvas->FillAreaWithFrame(bounds, viewParams, false, 1, kFrame, vxAllBorders);
  canvas->FillAreaWithColor(progressRect, clNavy);
}

TRect TvxPainterSchedulers::SchedulerEventProgressMargins() const { return {2, 2, 2, 2}; }

void TvxPainterSchedulers::PaintSchedulerSplitterEdge(TvxCanvas*, const TRect&, const TvxAreaViewParams&, bool) const {}

void TvxPainterSchedulers::PaintSideArrows(TvxCanvas* canvas, const TRect& rect, int which, int arrowSize,
                                           TColor color) const {
  TRect r = rect;
  // The arrows stay below the border and one pixel clear of the top and bottom.
  r.Top += BorderWidth();
  r = vxInflatedRect(r, 0, -1);
  int c = r.Height() / 2;
  // c is half the height forced odd, so the point has a single middle row. A height of 20 gives c
  // = 11, top 4 rows down and the point on row top + 5.
  if (c % 2 == 0) ++c;
  const int top = r.Top + (r.Height() - (c + 1)) / 2, middle = top + c / 2;
  canvas->BrushObject()->SetStyle(bsSolid);
  canvas->BrushObject()->SetColor(color);
  canvas->PenObject()->SetColor(color);
  if (which & vxsaLeft) {
    // The left arrow's base is a vertical line arrowSize - 1 in from the left, with its point c /
    // 2 + 1 pixels further left; the right arrow mirrors it from arrowSize in from the right.
    const int x = r.Left + arrowSize - 1;
    const TPoint arrow[3] = {{x, top}, {x, top + c}, {x - (c / 2 + 1), middle}};
    canvas->DrawPolygonShape(arrow, 3);
  }
  if (which & vxsaRight) {
    const int x = r.Right - arrowSize;
    const TPoint arrow[3] = {{x, top}, {x, top + c}, {x + c / 2 + 1, middle}};
    canvas->DrawPolygonShape(arrow, 3);
  }
}
