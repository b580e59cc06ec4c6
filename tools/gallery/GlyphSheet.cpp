// The glyph sheet: the six looks of the glyph renderer for a glyph with
// per-pixel alpha, one with a mask colour and an image-list image, each
// over a light and a patterned background; and a picture scaled down and
// up by the Lanczos3 resampler beside plain stretching.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxImageList.h"
#include "tools/gallery/Gallery.h"

namespace glyph_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

constexpr int kGlyph = 24;

// A round glyph with soft edges: per-pixel alpha, premultiplied.
TvxBitmap32* AlphaGlyph() {
  // Built on the first call and kept for the program's life, so the painting lambda can ask for it
  // on every repaint and always gets the same bitmap, never a rebuilt one.
  static std::unique_ptr<TvxBitmap32> glyph;
  if (glyph) return glyph.get();
  glyph = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSizedCleared, kGlyph, kGlyph, true);
  // Row-major buffer, index y * kGlyph + x, handed to the bitmap in one WritePixels call once
  // every pixel is set.
  std::vector<uint32_t> pixels(size_t(kGlyph * kGlyph));
  for (int y = 0; y < kGlyph; ++y)
    for (int x = 0; x < kGlyph; ++x) {
      // Distance from the middle of the 24-pixel square, whose pixels run 0 to 23, so the centre
      // lies at 11.5 on both axes.
      const double d = std::hypot(x - 11.5, y - 11.5);
      // Alpha is 1 up to distance 9.5, 0 from 10.5 on, and falls linearly across the one pixel
      // between: d = 10 gives a = 0.5, which makes the soft edge.
      const double a = std::clamp(10.5 - d, 0.0, 1.0);
      // Each colour channel is multiplied by the pixel's alpha (premultiplied), so a half-covered
      // edge pixel carries half of its colour.
      const auto c = [&](double v) { return uint32_t(v * a); };
      // Rows bottom-up: orange at the top, green at the bottom.
      const double t = double(y) / kGlyph;
      // Packs alpha into the top byte, then red, green and blue; red grows and green shrinks with
      // y, which gives the vertical colour change.
      pixels[size_t(y * kGlyph + x)] =
          uint32_t(255 * a) << 24 | c(240 * t + 30) << 16 | c(200 - 60 * t) << 8 | c(40 + 40 * (1 - t));
    }
  glyph->WritePixels(pixels);
  return glyph.get();
}

// A 24-bit glyph on a fuchsia background: a blue frame and a red arrow.
TvxBitmap* MaskedGlyph() {
  // Cached like AlphaGlyph: built once, the same bitmap on every later call.
  static std::unique_ptr<TvxBitmap> glyph;
  if (glyph) return glyph.get();
  // A 24-bit bitmap has no alpha, so only fuchsia, given as the mask colour when drawing or adding
  // to the list, makes any of it transparent.
  glyph = std::make_unique<TvxBitmap>(TvxBitmap::CreateSizedFormat, kGlyph, kGlyph, pf24bit);
  TCanvas* c = glyph->Canvas();
  c->Brush()->SetColor(clFuchsia);
  // Fuchsia covers the whole glyph first; the 3-pixel rim that nothing paints over afterwards
  // stays fuchsia and is masked out.
  c->FillRect(TRect(0, 0, kGlyph, kGlyph));
  c->Brush()->SetColor(RGBColor(30, 60, 170));
  // Blue square from 3 to 21; the cream square from 6 to 18 drawn next leaves a 3-pixel blue
  // frame.
  c->FillRect(TRect(3, 3, 21, 21));
  c->Brush()->SetColor(RGBColor(250, 250, 220));
  c->FillRect(TRect(6, 6, 18, 18));
  c->Brush()->SetColor(RGBColor(210, 20, 20));
  // Pen and brush share the red, so the arrow's outline and fill are one colour.
  c->Pen()->SetColor(RGBColor(210, 20, 20));
  // Seven points: the head runs from (8,12) up to the tip at (12,8) and down to (16,12), then the
  // shaft, columns 11 to 13, goes down to row 16.
  const TPoint arrow[] = {{8, 12}, {12, 8}, {16, 12}, {13, 12}, {13, 16}, {11, 16}, {11, 12}};
  c->Polygon(arrow, 7);
  return glyph.get();
}

TvxImageList* Images() {
  static std::unique_ptr<TvxImageList> list;
  if (list) return list.get();
  // No owner: the unique_ptr alone owns the list.
  list = std::make_unique<TvxImageList>(nullptr);
  // The size is set before adding, so the 24 x 24 masked glyph becomes exactly one image, index 0,
  // which the third row draws.
  list->SetSize(kGlyph, kGlyph);
  list->AddWithMaskColor(MaskedGlyph(), clFuchsia);
  return list.get();
}

// Six-pixel squares alternating white and pale blue, counted from the rectangle's own corner, so
// each cell starts with white at its top left; min clips the last row and column to the rectangle.
void Checkers(TCanvas* c, const TRect& r) {
  for (int y = r.Top; y < r.Bottom; y += 6)
    for (int x = r.Left; x < r.Right; x += 6) {
      // For example, x - r.Left = 6 and y - r.Top = 0 give 1 + 0 = 1, odd, so the square is blue.
      c->Brush()->SetColor(((x - r.Left) / 6 + (y - r.Top) / 6) % 2 ? RGBColor(200, 210, 230) : clWhite);
      c->FillRect(TRect(x, y, std::min(x + 6, r.Right), std::min(y + 6, r.Bottom)));
    }
}

// Three rows (alpha glyph, mask colour, image list) by six modes, each mode shown over the button
// face and over checkers.
void GlyphModes(TForm* page) {
  // The area spans page 10,10 to 990,330; everything drawn inside it uses the area's own
  // coordinates.
  new TPaintedArea(page, TRect(10, 10, 990, 330), [](TCanvas* c) {
    Caption(c, 0, 0, "vxDrawGlyphOrImage: normal, disabled, faded, grayed, lightened, shadowed");
    const char* modes[] = {"normal", "disabled", "faded", "grayed", "lightened", "shadowed"};
    const char* rows[] = {"alpha glyph", "mask colour", "image list"};
    // Each mode column is 140 wide and holds two 56-wide cells, at offsets 0 and 62.
    for (int m = 0; m < 6; ++m) Caption(c, 120 + m * 140, 20, modes[m]);
    for (int row = 0; row < 3; ++row) {
      // Rows are 95 apart and each cell is 80 high, which leaves a 15-pixel gap between rows.
      const int top = 40 + row * 95;
      Caption(c, 0, top + 30, rows[row]);
      for (int m = 0; m < 6; ++m) {
        for (int bg = 0; bg < 2; ++bg) {
          // For example, m = 2 with the checkered background gives a cell whose left edge is 120 +
          // 280 + 62 = 462.
          const TRect dest = Bounds(120 + m * 140 + bg * 62, top, 56, 80);
          if (bg == 0) {
            c->Brush()->SetColor(clBtnFace);
            c->FillRect(dest);
          } else {
            Checkers(c, dest);
          }
          // The glyph is drawn twice per cell: at its own 24 x 24 size, 16 pixels in, and
          // stretched to 40 x 40 below it, from top + 38 to top + 78, still inside the 80-high
          // cell.
          const TRect glyphRect = Bounds(dest.Left + 16, dest.Top + 10, kGlyph, kGlyph);
          const TRect big = Bounds(dest.Left + 4, dest.Top + 38, 40, 40);
          for (const TRect& g : {glyphRect, big}) {
            // The mode index m is passed in the order of the column headings; only the source
            // changes by row: the alpha bitmap with no mask colour, the 24-bit bitmap with
            // fuchsia, or image 0 of the list.
            if (row == 0)
              vxDrawGlyphOrImage(c->Handle(), g, dest, false, clNone, nullptr, true, m, -1, nullptr, AlphaGlyph());
            else if (row == 1)
              vxDrawGlyphOrImage(c->Handle(), g, dest, false, clFuchsia, nullptr, true, m, -1, nullptr, MaskedGlyph());
            else
              vxDrawGlyphOrImage(c->Handle(), g, dest, true, clNone, nullptr, true, m, 0, Images(), nullptr);
          }
        }
      }
    }
  });
}

// A photo-like picture with fine detail: rings and a gradient.
TvxBitmap32* Picture() {
  // Cached once, like the glyphs.
  static std::unique_ptr<TvxBitmap32> picture;
  if (picture) return picture.get();
  picture = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSized, 160, 120);
  std::vector<uint32_t> pixels(160 * 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const double r = std::hypot(x - 80.0, y - 60.0);
      // The rings tighten outward because the phase grows with r squared: its period in r is about
      // 180π / r, some 28 pixels near r = 20 but about 6 near r = 90; red stays between 7 and 247.
      const int ring = int(127 + 120 * std::sin(r * r / 180.0));
      // Opaque; green ramps across, from 0 to 253 at x = 159, and blue runs down, from 0 to 238 at
      // y = 119.
      pixels[size_t(y * 160 + x)] = 0xFF000000u | uint32_t(ring) << 16 | uint32_t(x * 255 / 160) << 8 | uint32_t(y * 2);
    }
  picture->WritePixels(pixels);
  return picture.get();
}

// The source, two shrunk copies and two enlarged copies, side by side, so the resampler can be
// compared with plain stretching.
void Resampling(TForm* page) {
  new TPaintedArea(page, TRect(10, 340, 990, 730), [](TCanvas* c) {
    Caption(c, 0, 0, "vxResampleBitmap: the picture, shrunk to 60 x 45 and enlarged to 320 x 240 (Lanczos3, then plain stretching)");
    TvxBitmap32* source = Picture();
    BitBlt(c->Handle(), 0, 20, 160, 120, source->Canvas()->Handle(), 0, 0, SRCCOPY);
    Caption(c, 0, 145, "source 160 x 120");
    // Four stack bitmaps, rebuilt on every paint and freed when it returns.
    TvxBitmap32 small(TvxBitmap32::CreateSized, 60, 45), smallPlain(TvxBitmap32::CreateSized, 60, 45), large(TvxBitmap32::CreateSized, 320, 240), largePlain(TvxBitmap32::CreateSized, 320, 240);
    vxResampleBitmap(source, &small, true);
    vxResampleBitmap(source, &large, true);
    // vxStretchBitmapInto takes the destination first, the reverse of vxResampleBitmap's
    // source-then-destination order just above.
    vxStretchBitmapInto(&smallPlain, source);
    vxStretchBitmapInto(&largePlain, source);
    // The small copies stack at x = 180 (rows 20 and 80); the large ones sit at 260 and 600 and
    // end at 920, inside the 980-wide area.
    BitBlt(c->Handle(), 180, 20, 60, 45, small.Canvas()->Handle(), 0, 0, SRCCOPY);
    BitBlt(c->Handle(), 180, 80, 60, 45, smallPlain.Canvas()->Handle(), 0, 0, SRCCOPY);
    Caption(c, 180, 130, "Lanczos / plain");
    BitBlt(c->Handle(), 260, 20, 320, 240, large.Canvas()->Handle(), 0, 0, SRCCOPY);
    BitBlt(c->Handle(), 600, 20, 320, 240, largePlain.Canvas()->Handle(), 0, 0, SRCCOPY);
    Caption(c, 260, 265, "Lanczos3");
    Caption(c, 600, 265, "plain stretching");
  });
}

// Registered from a namespace-scope initialiser; the two parts fill 10 to 330 and 340 to 730 of
// the page and do not overlap.
const bool registered = gallery::RegisterSheet("glyphs", [](TForm* page) {
  GlyphModes(page);
  Resampling(page);
});

}  // namespace glyph_sheet
