// The framed controls' sheet: every frame style (plain, tinted, on single
// sides), every gradient direction, the label effects, and each progress
// bar kind at 0, 37 and 100 percent, with and without visual styles.
#include <memory>

#include "framed/FmBckgnd.h"
#include "framed/FmGrafx.h"
#include "framed/FmLabel.h"
#include "framed/FmPrgres.h"
#include "tools/gallery/FramedSheet.h"
#include "tools/gallery/Gallery.h"

namespace framed_controls_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

// Indexed by the loop counter running from fsNone to fsFlatRounded, so the twelve names must
// follow the frame style enum's order, one name for each value.
const char* const kStyleNames[] = {"None",   "Flat",   "Groove", "Bump",     "Lowered",  "ButtonDown",
                                   "Raised", "ButtonUp", "Status", "Popup", "FlatBold", "FlatRounded"};
// Indexed by the loop counter running from gdDiagonalUp to gdBigSquareBox, so the ten names must
// follow the gradient direction enum's order.
const char* const kDirectionNames[] = {"DiagonalUp", "DiagonalDown", "HorizontalEnd", "HorizontalCenter",
                                       "HorizontalBox", "VerticalEnd", "VerticalCenter", "VerticalBox",
                                       "SquareBox", "BigSquareBox"};

using framed_sheet::UseFont;

// Each style gets a column with four cells: the full frame, the tinted frame, a frame on the left
// and top only, and a frame on the right and bottom only.
void FrameStyles(TForm* page) {
  new TPaintedArea(page, TRect(10, 10, 990, 170), [](TCanvas* c) {
    Caption(c, 0, 0, "Frame styles: all sides, tinted (face colour), left and top only, right and bottom only");
    TCanvasFrameSurface surface(c);
    const TColor tint = RGBColor(150, 185, 230);
    for (int s = fsNone; s <= fsFlatRounded; ++s) {
      // Columns are 81 pixels apart, so the last style (s = 11) starts at 895 and its 70-pixel
      // cell ends at 965, inside the 980-wide area.
      const int x = 4 + s * 81;
      Caption(c, x, 16, kStyleNames[s]);
      const auto style = TFrameStyleEx(s);
      PaintFrameStyle(surface, TRect(x, 32, x + 70, 60), style);
      // The tinted cell is filled with the tint before its frame is drawn, so the frame is seen on
      // the same face colour it was tinted with.
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(tint);
      c->FillRect(TRect(x, 66, x + 70, 94));
      PaintTintedFrameStyle(surface, TRect(x, 66, x + 70, 94), tint, style);
      // The side masks limit the frame to the named sides; the full-frame call above passes no
      // mask.
      PaintFrameStyle(surface, TRect(x, 100, x + 70, 126), style, sdLeft | sdTop);
      PaintFrameStyle(surface, TRect(x, 132, x + 70, 158), style, sdRight | sdBottom);
    }
  });
}

void Gradients(TForm* page) {
  new TPaintedArea(page, TRect(10, 176, 990, 262), [](TCanvas* c) {
    Caption(c, 0, 0, "Gradient directions (start colour white, stop colour the highlight)");
    for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d) {
      // With the ten directions counted from 0, the last one (d = 9) starts at 877 and its
      // 90-pixel cell ends at 967, inside the area.
      const int x = 4 + d * 97;
      Caption(c, x, 16, kDirectionNames[d]);
      PaintTwoColorGradient(c, TRect(x, 32, x + 90, 84), TGradientDirection(d), clWhite, clHighlight, 1);
    }
  });
}

// Every label on the sheet starts from this transparent, bold, dark-blue look and is returned, so
// callers can chain one more setter or keep it to set several.
TFmLabel* Label(TForm* page, int left, int top, const char* caption) {
  auto* l = new TFmLabel(page);
  l->SetParent(page);
  l->SetLeft(left);
  l->SetTop(top);
  l->SetTransparent(true);
  UseFont(l->Font(), -16, fsBold, RGBColor(26, 66, 132));
  l->SetCaption(caption);
  return l;
}

void Labels(TForm* page) {
  new TPaintedArea(page, TRect(10, 268, 990, 284), [](TCanvas* c) {
    Caption(c, 0, 0, "Labels: text styles, frames, disabled, blink phase, URL, ellipsis, rotation, arc");
  });
  // The labels sit on the page itself at page coordinates, below the painted caption strip that
  // ends at 284, not inside it.
  Label(page, 14, 288, "Normal");
  Label(page, 104, 288, "Raised")->SetTextStyle(tsRaised);
  Label(page, 190, 288, "Recessed")->SetTextStyle(tsRecessed);
  TFmLabel* shadow = Label(page, 294, 288, "Shadow");
  shadow->SetTextStyle(tsShadow);
  shadow->SetShadowColor(RGBColor(160, 160, 160));
  TFmLabel* framed = Label(page, 394, 284, "Framed");
  // Transparency goes off so the window colour fills behind the two frames and the text margin.
  framed->SetTransparent(false);
  framed->SetColor(clWindow);
  framed->SetTextMargin(2);
  framed->SetBorderOuter(fsFlatRounded);
  framed->SetBorderInner(fsLowered);
  framed->SetBorderWidth(1);
  Label(page, 494, 288, "Disabled")->SetEnabled(false);
  // A blink colour that reads on the page: the default, the scheme's
  // highlight, is a fill colour and reads at 3:1 there.
  TFmLabel* blink = Label(page, 592, 288, "Blink phase");
  blink->SetBlinkColor(RGBColor(0, 90, 200));
  blink->SetBlinking(true);
  // The blink-phase message with 1 puts the label in the phase named in its caption for the moment
  // the sheet is captured.
  blink->Perform(CM_BLINKPHASE, 1);
  // The URL label is built by hand, not through Label, so it keeps its own font and takes explicit
  // bounds.
  auto* url = new TFmURLLabel(page);
  url->SetParent(page);
  url->SetBounds(714, 290, 120, 16);
  url->SetCaption("www.example.org");
  TFmLabel* ellipsis = Label(page, 850, 288, "A caption condensed at its end");
  ellipsis->SetCondenseCaption(ccAtEnd);
  // The 130-pixel width is narrower than the caption, so the caption has to be condensed at its
  // end.
  ellipsis->SetWidth(130);

  TFmLabel* up = Label(page, 14, 320, "Rotated 90");
  up->SetAngle(90);
  TFmLabel* slanted = Label(page, 60, 320, "Rotated 30");
  slanted->SetAngle(30);
  TFmLabel* down = Label(page, 200, 320, "Rotated 270");
  down->SetAngle(270);
  TFmLabel* arc = Label(page, 250, 320, "TEXT ON AN ARC");
  // AutoSize goes off first so the 150 by 150 box set next is kept for the arc instead of
  // following the caption's size.
  arc->SetAutoSize(false);
  arc->SetBounds(250, 320, 150, 150);
  arc->SetRotation(roCurve);
  arc->SetAngle(80);
  TFmLabel* arcShadow = Label(page, 420, 320, "SHADOWED ARC");
  arcShadow->SetAutoSize(false);
  arcShadow->SetBounds(420, 320, 150, 150);
  arcShadow->SetTextStyle(tsShadow);
  arcShadow->SetRotation(roCurve);
  // This arc turns around the lower centre of its box, unlike the arc beside it, which keeps its
  // default centre point.
  arcShadow->SetCenterPoint(cpLowerCenter);
  arcShadow->SetAngle(70);

  new TPaintedArea(page, TRect(700, 330, 800, 400), [](TCanvas* c) {
    Caption(c, 0, 0, "URL label's cursor");
    // The cursor is looked up by name in the executable's resources; if none is found, hand is
    // null and DrawIconEx draws nothing.
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), "FMCOMMON_HANDCURSOR");
    DrawIconEx(c->Handle(), 30, 20, hand, 32, 32, 0, nullptr, DI_NORMAL);
  });
}

// Every bar takes the same bold 11-pixel black font, so only its style, theming and percent differ
// between cells.
TFmProgressBar* Bar(TForm* page, const TRect& r, TBarStyle style, int percent, bool themed) {
  auto* bar = new TFmProgressBar(page);
  bar->SetParent(page);
  bar->SetBoundsRect(r);
  bar->SetBarStyle(style);
  bar->SetThemeAware(themed);
  UseFont(bar->Font(), -11, fsBold, clBlack);
  // The percent is narrowed to 16 bits; the sheet passes only 0, 37 and 100.
  bar->SetPercent(uint16_t(percent));
  return bar;
}

void ProgressBars(TForm* page) {
  const char* const kinds[] = {"Traditional", "LED", "Gradient"};
  // The painted area's row captions line up with the bars: 476 + 20 = 496 sits beside the first
  // classic row at 494, and 476 + 124 = 600 sits beside the first themed row at 598.
  new TPaintedArea(page, TRect(10, 476, 990, 736), [kinds](TCanvas* c) {
    Caption(c, 0, 0, "Progress bars at 0, 37 and 100 percent: classic frames, then visual styles");
    for (int k = 0; k < 3; ++k) {
      Caption(c, 0, 20 + k * 30, kinds[k]);
      Caption(c, 0, 124 + k * 30, kinds[k]);
    }
    Caption(c, 0, 214, "Installer's bar (rounded frame) and separators");
  });
  const int percents[] = {0, 37, 100};
  // TBarStyle(k) for k from 0 to 2 relies on Traditional, LED and Gradient being the enum's first
  // three values, in the order of kinds.
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < 3; ++p) {
      // With columns 250 apart, the 100 percent bar starts at 590 and ends at 820, which leaves
      // room for the vertical bars at 846 and 890.
      const int x = 90 + p * 250;
      Bar(page, Bounds(x, 494 + k * 30, 230, 22), TBarStyle(k), percents[p], false);
      Bar(page, Bounds(x, 598 + k * 30, 230, 22), TBarStyle(k), percents[p], true);
    }
  // Wide enough for its value text, which stays upright.
  Bar(page, Bounds(846, 494, 32, 200), bsGradient, 37, false);
  Bar(page, Bounds(890, 494, 22, 200), bsLED, 37, false);
  TFmProgressBar* installer = Bar(page, Bounds(10, 704, 489, 17), bsGradient, 37, false);
  installer->SetBorderOuter(fsFlatRounded);
  // The rounded frame and zero interior offset make this bar differ from the plain gradient bars
  // above.
  installer->SetInteriorOffset(0);
  auto* separator = new TFmSeparator(page);
  separator->SetParent(page);
  separator->SetBounds(520, 712, 300, 2);
  separator->SetColor(clBtnFace);
  auto* vertical = new TFmSeparator(page);
  vertical->SetParent(page);
  // The orientation is set before the bounds, so the 2 by 200 box is laid out as a vertical
  // separator.
  vertical->SetOrientation(orVertical);
  vertical->SetBounds(940, 494, 2, 200);
  vertical->SetHighlightLocation(hlLowerRight);
}

// Runs during static initialisation, before main, and registers the builder under "framed" with
// the look left to its default; the builder draws the four sections in page order, top to bottom.
const bool registered = gallery::RegisterSheet("framed", [](TForm* page) {
  FrameStyles(page);
  Gradients(page);
  Labels(page);
  ProgressBars(page);
});

}  // namespace framed_controls_sheet
