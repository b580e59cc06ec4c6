// The radio-button glyphs over real GDI and the system image list: the
// measurement bounded to its cell, the pattern of pixel roles, 128 glyphs
// in which checked and unchecked differ only in the dot, and a rebuild in
// new system colours.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PainterPicture.h"
#include "PinnedSystemColors.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPaintersRadio.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxModules.h"

namespace {

// A cell picture from rows of text: '#' set, anything else clear.
std::vector<bool> Cells(const std::vector<const char*>& rows) {
  // Rows are appended one after another, so the cell at row i, column j lands at index i * width +
  // j; callers pass the width separately, so every row should have that many characters.
  std::vector<bool> cells;
  for (const char* row : rows)
    for (const char* c = row; *c; ++c) cells.push_back(*c == '#');
  return cells;
}

TEST(RadioGlyphs, MeasurementStaysInItsCellAndFallsBack) {
  // 36 clear cells, one for each position of the 6 x 6 cell, standing for a glyph that drew
  // nothing.
  const std::vector<bool> none(36, false);
  // Nothing drawn: the fixed size.
  TvxRadioGlyphMetrics m = vxRadioGlyphMetricsFromCell(6, 6, none, none);
  EXPECT_EQ(m.Size.cx, vxRadioGlyphFallbackSize);
  EXPECT_EQ(m.Size.cy, vxRadioGlyphFallbackSize);

  const auto shape = Cells({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"});
  // A dot of text colour in the middle.
  const auto dot = Cells({"......", "......", "..##..", "..##..", "......", "......"});
  // The shape's set cells span columns 1 to 4 and rows 1 to 4, so with exclusive right and bottom
  // edges the radio rectangle is (1, 1, 5, 5); the dot covers rows and columns 2 and 3, giving (2,
  // 2, 4, 4).
  m = vxRadioGlyphMetricsFromCell(6, 6, shape, dot);
  EXPECT_EQ(m.RadioRect, TRect(1, 1, 5, 5));
  EXPECT_EQ(m.CheckRect, TRect(2, 2, 4, 4));

  // Text colour everywhere (the background shares it): no usable dot, the
  // centred fallback inside the radio rectangle.
  const std::vector<bool> all(36, true);
  m = vxRadioGlyphMetricsFromCell(6, 6, shape, all);
  EXPECT_EQ(m.RadioRect, TRect(1, 1, 5, 5));
  // Only bounds are checked here: the fallback dot must sit horizontally inside the 4-column radio
  // rectangle and be narrower than it.
  EXPECT_GE(m.CheckRect.Left, 1);
  EXPECT_LE(m.CheckRect.Right, 5);
  EXPECT_LT(m.CheckRect.Width(), 4);

  // A shape with a gap keeps its rectangle inside the cell.
  const auto gapped = Cells({"#....#", "......", "......", "......", "......", "#....#"});
  // The set cells are only the four corners (0,0), (0,5), (5,0) and (5,5), so the rectangle must
  // stop at the cell's edge of 6.
  m = vxRadioGlyphMetricsFromCell(6, 6, gapped, none);
  EXPECT_LE(m.RadioRect.Right, 6);
  EXPECT_LE(m.RadioRect.Bottom, 6);
}

TEST(RadioGlyphs, PatternMarksRingsBodyAndDot) {
  const auto ring = Cells({"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.",
                           "..####.."});
  const auto dot = Cells({"........", "........", "........", "...##...", "...##...", "........", "........",
                          "........"});
  // One role per cell, in the same row-major order as the inputs; at(i, j) reads row i, column j.
  const std::vector<uint8_t> roles = vxRadioGlyphPattern(8, 8, ring, dot);
  auto at = [&](int i, int j) { return roles[size_t(i * 8 + j)]; };
  // (0,0) is clear and outside the ring; (0,2) on the top edge and (2,0) on the left edge are
  // outer upper-left, while (7,5) on the bottom and (5,7) on the right are outer lower-right.
  EXPECT_EQ(at(0, 0), rprOutside);
  EXPECT_EQ(at(0, 2), rprOuterUpperLeft);
  EXPECT_EQ(at(7, 5), rprOuterLowerRight);
  EXPECT_EQ(at(2, 0), rprOuterUpperLeft);
  EXPECT_EQ(at(5, 7), rprOuterLowerRight);
  EXPECT_EQ(at(3, 3), rprDot);
  // (2,1) is a clear cell just inside the ring's upper-left side and (5,6) just inside its
  // lower-right side; (3,5) is inside but neither next to the ring nor in the dot, so it is body.
  EXPECT_EQ(at(2, 1), rprInnerUpperLeft);
  EXPECT_EQ(at(5, 6), rprInnerLowerRight);
  EXPECT_EQ(at(3, 5), rprBody);
}

// modules_ is declared first, so it is constructed before the pinned colours and destroyed after
// them; the pins give every rendering test known system colours, such as RGB(1, 2, 3) for window
// text.
class RadioGlyphList : public testing::Test {
 protected:
  TvxFoundationModules modules_;
  TPinnedSystemColors pins_{{{COLOR_WINDOW, RGB(250, 250, 250)},
                             {COLOR_WINDOWTEXT, RGB(1, 2, 3)},
                             {COLOR_BTNFACE, RGB(212, 208, 200)},
                             {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                             {COLOR_HIGHLIGHT, RGB(10, 36, 106)}}};
};

TEST_F(RadioGlyphList, CheckedAndUncheckedDifferOnlyInTheDot) {
  TvxRadioButtonImageList glyphs;
  glyphs.RenderGlyphs();
  // Each code from 0 to 127 must map to its own image index, so no two combinations share a glyph.
  ASSERT_EQ(glyphs.Count(), 128);
  std::set<int> indexes;
  for (int c = 0; c < 128; ++c) indexes.insert(glyphs.ImageIndex(c));
  EXPECT_EQ(indexes.size(), 128u);

  const TSize size = glyphs.GlyphExtent();
  // The extent is expected between 5 and 64 pixels across.
  ASSERT_GT(size.cx, 4);
  ASSERT_LE(size.cx, 64);
  // One role per glyph pixel, indexed y * width + x like the pictures read below.
  const std::vector<uint8_t>& pattern = glyphs.Pattern();
  // For every kind, state, focus and highlight the glyph is painted once unchecked and once
  // checked; any pixel that changes must carry the dot role.
  for (int kind = lfFlat; kind <= lfOffice11; ++kind)
    for (int state = vxbsNormal; state <= vxbsDisabled; ++state)
      for (bool focused : {false, true})
        for (bool highlighted : {false, true}) {
          SCOPED_TRACE(testing::Message() << "kind " << kind << " state " << state << " focused " << focused
                                          << " highlighted " << highlighted);
          // Both pictures start pure green, so pixels the glyph leaves transparent keep that
          // colour and compare equal.
          TPainterPicture off(size.cx, size.cy, RGB(0, 255, 0)), on(size.cx, size.cy, RGB(0, 255, 0));
          glyphs.PaintGlyph(off.canvas.get(), 0, 0, clDefault, TvxLookAndFeelKind(kind), TvxButtonState(state),
                            false, focused, highlighted);
          glyphs.PaintGlyph(on.canvas.get(), 0, 0, clDefault, TvxLookAndFeelKind(kind), TvxButtonState(state),
                            true, focused, highlighted);
          int dotDifferences = 0, otherDifferences = 0;
          for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
              if (off.At(x, y) == on.At(x, y)) continue;
              (pattern[size_t(y * size.cx + x)] == rprDot ? dotDifferences : otherDifferences)++;
            }
          EXPECT_EQ(otherDifferences, 0);
          // Requires at least one changed dot pixel, so a glyph that ignored the checked flag
          // would not pass.
          EXPECT_GT(dotDifferences, 0);
          // The corners stay transparent.
          EXPECT_EQ(on.At(0, 0), RGB(0, 255, 0));
        }
}

TEST_F(RadioGlyphList, ARebuiltListHoldsTheNewColours) {
  TvxRadioButtonImageList glyphs;
  glyphs.RenderGlyphs();
  const TSize size = glyphs.GlyphExtent();
  // The glyph's middle pixel; for an extent of 13 it is (6, 6), inside the dot.
  const int cx = size.cx / 2, cy = size.cy / 2;
  TPainterPicture before(size.cx, size.cy);
  glyphs.PaintGlyph(before.canvas.get(), 0, 0, clDefault, lfStandard, vxbsNormal, true, false, false);
  // The dot uses the window text colour pinned by the fixture.
  EXPECT_EQ(before.At(cx, cy), RGB(1, 2, 3));
  // This pin changes window text to red on top of the fixture's pins; RebuildGlyphs runs after it
  // so the new render reads the new colour.
  TPinnedSystemColors red({{COLOR_WINDOWTEXT, RGB(200, 0, 0)}});
  glyphs.RebuildGlyphs();
  EXPECT_EQ(glyphs.Count(), 128);
  TPainterPicture after(size.cx, size.cy);
  glyphs.PaintGlyph(after.canvas.get(), 0, 0, clRed, lfStandard, vxbsNormal, true, false, false);
  EXPECT_EQ(after.At(cx, cy), RGB(200, 0, 0));
  // Painting with clRed puts pure red behind the transparent corner.
  EXPECT_EQ(after.At(0, 0), RGB(255, 0, 0)) << "drawn over the background colour";
}

// The painters draw the shared list's glyphs, and the list follows a colour
// change through the painters module's primary notifier.
TEST_F(RadioGlyphList, PaintersDrawTheSharedGlyphs) {
  // A private list rendered in the same colours serves as the reference for the painter's shared
  // list.
  TvxRadioButtonImageList reference;
  reference.RenderGlyphs();
  const TSize size = reference.GlyphExtent();
  EXPECT_EQ(TvxStandardLookAndFeelPainter::Painter().RadioButtonExtent(), size);
  for (bool checked : {false, true})
    for (int state = vxbsNormal; state <= vxbsDisabled; ++state) {
      SCOPED_TRACE(testing::Message() << "state " << state << " checked " << checked);
      // Six extra pixels give a 3-pixel margin on each side; the glyph is drawn at (3, 3), so (1,
      // 1) lies in the margin and must stay green.
      TPainterPicture expected(size.cx + 6, size.cy + 6, RGB(0, 255, 0)),
          drawn(size.cx + 6, size.cy + 6, RGB(0, 255, 0));
      reference.PaintGlyph(expected.Canvas(), 3, 3, clDefault, lfStandard, TvxButtonState(state), checked, false,
                           false);
      TvxStandardLookAndFeelPainter::Painter().PaintRadioButton(drawn.Canvas(), 3, 3, TvxButtonState(state),
                                                                 checked, false, clDefault, false);
      EXPECT_TRUE(drawn.SameAs(expected));
      EXPECT_EQ(drawn.At(1, 1), RGB(0, 255, 0));
    }

  // The glyph's middle, shifted by the 3-pixel margin.
  const int cx = 3 + size.cx / 2, cy = 3 + size.cy / 2;
  TPainterPicture before(size.cx + 6, size.cy + 6);
  TvxStandardLookAndFeelPainter::Painter().PaintRadioButton(before.Canvas(), 3, 3, vxbsNormal, true, false,
                                                             clDefault, false);
  EXPECT_EQ(before.At(cx, cy), RGB(1, 2, 3));
  // The shared list is fetched before the colour change so its count can be read after the
  // notification.
  TvxRadioButtonImageList* shared = vxEnsureRadioButtonImageList();
  TPinnedSystemColors red({{COLOR_WINDOWTEXT, RGB(200, 0, 0)}});
  // SendMessageA returns only after the listener has handled the message, so the checks below see
  // the list already rebuilt.
  SendMessageA(vxPaletteListenerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  // Rendered again by the change itself, for a painter that holds the list.
  EXPECT_EQ(shared->Count(), 128);
  TPainterPicture after(size.cx + 6, size.cy + 6);
  TvxStandardLookAndFeelPainter::Painter().PaintRadioButton(after.Canvas(), 3, 3, vxbsNormal, true, false,
                                                             clDefault, false);
  EXPECT_EQ(after.At(cx, cy), RGB(200, 0, 0));
}

// An indicator cell shows its image centred over the cell's background:
// black where the compiled-in bitmap is black, the background where it is
// white.
TEST_F(RadioGlyphList, IndicatorCellsShowTheirImages) {
  TvxImageList* images = vxIndicatorImages();
  ASSERT_NE(images, nullptr);
  // Six indicator images, each 8 x 9 pixels.
  EXPECT_EQ(images->Count(), 6);
  EXPECT_EQ(images->Width(), 8);
  EXPECT_EQ(images->Height(), 9);
  const char* const names[] = {"VX_ARROWBITMAP",    "VX_EDITBITMAP",       "VX_INSERTBITMAP",
                               "VX_MULTIDOTBITMAP", "VX_MULTIARROWBITMAP", "VX_FILTERBITMAP"};
  const TRect cell(0, 0, 20, 17);
  // The image is centred in the 20 x 17 cell: left = (20 - 8) / 2 = 6, top = (17 - 9) / 2 = 4.
  const int left = (cell.Width() - 8) / 2, top = (cell.Height() - 9) / 2;
  // Kinds 1 to 6 select names[kind - 1]; kind 0 is checked separately below.
  for (int kind = 1; kind <= 6; ++kind) {
    SCOPED_TRACE(names[kind - 1]);
    TPainterPicture picture(cell.Width(), cell.Height());
    TvxStandardLookAndFeelPainter::Painter().PaintIndicatorCell(picture.Canvas(), cell, kind, RGB(0, 200, 0),
                                                                nullptr);
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), names[kind - 1]);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmap is selected into a memory DC so GetPixel can read it; the old object is put back
    // before the DC is deleted.
    HGDIOBJ old = SelectObject(dc, bitmap);
    int black = 0, mismatches = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 8; ++x) {
        const COLORREF source = GetPixel(dc, x, y);
        const COLORREF shown = picture.At(left + x, top + y);
        if (source == RGB(0, 0, 0)) ++black;
        // White source pixels must show the green cell background, and every other pixel must
        // match the source exactly.
        if (source == RGB(255, 255, 255) ? shown != RGB(0, 200, 0) : shown != source) ++mismatches;
      }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // A bitmap with no black at all would match the background everywhere, so at least one black
    // pixel is required.
    EXPECT_GT(black, 0);
    EXPECT_EQ(mismatches, 0);
  }
  TPainterPicture none(cell.Width(), cell.Height());
  TvxStandardLookAndFeelPainter::Painter().PaintIndicatorCell(none.Canvas(), cell, 0, RGB(0, 200, 0), nullptr);
  // Kind 0 draws no image, so the area where one would go holds no black.
  EXPECT_EQ(none.CountIn(TRect(left, top, left + 8, top + 9), RGB(0, 0, 0)), 0);
}

// The indicator and expand-box bitmaps are in the program's resources: the
// indicators white where they are transparent, the Office11 expand boxes
// 11 x 11 with 8 bits a pixel, a frame round a two-tone face.
TEST(PainterBitmaps, AreCompiledIn) {
  struct Case {
    const char* name;
    int width, height, bitsPerPixel;
    COLORREF nearCorner;  // one pixel in from the bottom-right corner
  };
  // kFaceBottom is the colour expected one pixel in from the bottom-right corner of the expand
  // boxes.
  constexpr COLORREF kWhite = RGB(255, 255, 255), kFaceBottom = RGB(0xDC, 0xE4, 0xEC);
  const Case cases[] = {{"VX_ARROWBITMAP", 8, 9, 24, kWhite},       {"VX_EDITBITMAP", 8, 9, 24, kWhite},
                        {"VX_INSERTBITMAP", 8, 9, 24, kWhite},      {"VX_MULTIDOTBITMAP", 8, 9, 24, kWhite},
                        {"VX_MULTIARROWBITMAP", 8, 9, 24, kWhite},  {"VX_FILTERBITMAP", 8, 9, 24, kWhite},
                        {"VDEXPANDBUTTON_MINUS", 11, 11, 8, kFaceBottom}, {"VDEXPANDBUTTON_PLUS", 11, 11, 8, kFaceBottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // LR_CREATEDIBSECTION keeps the bitmap in its stored format, so bmBitsPixel reports its own
    // depth (24 or 8) rather than the display's.
    HBITMAP bitmap = HBITMAP(LoadImageA(GetModuleHandleA(nullptr), c.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(info.bmBitsPixel, c.bitsPerPixel);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // For an 8 x 9 indicator this reads (6, 7); for an 11 x 11 expand box, (9, 9).
    EXPECT_EQ(GetPixel(dc, c.width - 2, c.height - 2), c.nearCorner);
    int black = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) black += GetPixel(dc, x, y) == RGB(0, 0, 0);
    // At least one black pixel must be present, for the frame or the image.
    EXPECT_GT(black, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

}  // namespace
