// The editors' painting helpers under Wine, checked by the pixels of a
// 32-bit bitmap: cached brushes (system colours from the system, a palette
// change flushing the cache), fills around an inner rectangle, edge lines,
// polylines, solid arrows, and the painter of each kind; an editor painted
// while the editors' modules are not started still gets its brushes.
#include <gtest/gtest.h>

#include "editors/vxEdit.h"
#include "editors/vxEditPaint.h"
#include "editors/vxEditorsModules.h"
#include "foundation/vxImageList.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "foundation/vxLookAndFeels.h"

namespace {

class EditPaint : public testing::Test {
 protected:
  EditPaint() {
    bitmap_.SetPixelFormat(pf32bit);
    bitmap_.SetSize(12, 12);
    Fill(clWhite);
  }
  void Fill(TColor color) { vxFillRectWithColor(&canvas_, {0, 0, 12, 12}, color); }
  COLORREF At(int x, int y) { return GetPixel(canvas_.DeviceContext(), x, y); }
  // The pixels of color as rows of '#' and '.'.
  std::string Picture(COLORREF color) {
    std::string rows;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) rows += At(x, y) == color ? '#' : '.';
      rows += '\n';
    }
    return rows;
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TBitmap bitmap_;
  TvxCanvas canvas_{bitmap_.Canvas()};
};

TEST_F(EditPaint, BrushesComeFromTheSystemOrTheCache) {
  EXPECT_EQ(vxCachedSolidBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  TvxSolidBrushCache& cache = vxSharedBrushCache();
  const int before = cache.Count();
  HBRUSH red = vxCachedSolidBrush(clRed);
  EXPECT_EQ(vxCachedSolidBrush(clRed), red);
  EXPECT_EQ(vxCachedSolidBrushForCanvas(&canvas_, clRed), red);
  EXPECT_EQ(vxCachedSolidBrushForPlatformCanvas(bitmap_.Canvas(), clRed), red);
  EXPECT_EQ(cache.Count(), before + 1);
  LOGBRUSH info{};
  ASSERT_EQ(GetObjectA(red, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.lbColor, RGB(255, 0, 0));
  // A palette change empties the cache: the next request makes a new brush.
  SendMessageA(vxPaletteListenerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_FALSE(cache.Contains(uint32_t(clRed)));
  Fill(clRed);
  EXPECT_EQ(At(5, 5), RGB(255, 0, 0));
}

TEST_F(EditPaint, FillsOutsideAnInnerRectangle) {
  HBRUSH black = vxCachedSolidBrush(clBlack);
  vxFillRectOutside(&canvas_, {1, 1, 11, 11}, {1, 1, 11, 11}, black);
  EXPECT_EQ(Picture(RGB(0, 0, 0)).find('#'), std::string::npos);
  vxFillRectOutside(&canvas_, {2, 2, 8, 7}, {4, 3, 6, 5}, black);
  EXPECT_EQ(Picture(RGB(0, 0, 0)),
            "............\n"
            "............\n"
            "..######....\n"
            "..##..##....\n"
            "..##..##....\n"
            "..######....\n"
            "..######....\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n");
  Fill(clWhite);
  vxFillRectOutside(&canvas_, {0, 0, 3, 2}, {}, black);
  EXPECT_EQ(Picture(RGB(0, 0, 0)).substr(0, 26), "###.........\n###.........\n");
}

TEST_F(EditPaint, EdgeLinesMoveTheRectangleIn) {
  TRect r{1, 1, 6, 5};
  vxDrawEdgeLines(&canvas_, r, vxBorder(bRight) | vxBorder(bBottom), clBlack);
  EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
  vxDrawEdgeLines(&canvas_, r, vxBorder(bLeft), clBlue);
  EXPECT_EQ(r, (TRect{2, 1, 5, 4}));
  EXPECT_EQ(Picture(RGB(0, 0, 0)).substr(0, 78),
            "............\n"
            ".....#......\n"
            ".....#......\n"
            ".....#......\n"
            ".#####......\n"
            "............\n");
  EXPECT_EQ(At(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(At(1, 4), RGB(0, 0, 0));  // the bottom line, drawn first, spans the left column
}

TEST_F(EditPaint, PolylinesIncludeTheirLastPixel) {
  const TPoint points[] = {{1, 1}, {5, 1}, {5, 4}};
  for (bool byRects : {false, true}) {
    Fill(clWhite);
    vxDrawPolyLineColored(&canvas_, points, 2, clBlack, byRects);
    EXPECT_EQ(Picture(RGB(0, 0, 0)).substr(0, 65),
              "............\n"
              ".#####......\n"
              ".....#......\n"
              ".....#......\n"
              ".....#......\n")
        << byRects;
  }
}

TEST_F(EditPaint, SolidArrowsInTheirBox) {
  vxDrawSolidArrow(&canvas_, 3, {0, 0, 10, 10}, adDown, false, true, clBlack);
  EXPECT_EQ(Picture(RGB(0, 0, 0)).substr(0, 104),
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "...#####....\n"
            "....###.....\n"
            ".....#......\n"
            "............\n");
}

// A 6 x 6 glyph: a red square inside a ring of its transparent colour.
void MakeGlyph(TBitmap& glyph, TPixelFormat format = pf32bit) {
  glyph.SetPixelFormat(format);
  glyph.SetSize(6, 6);
  HDC dc = glyph.Canvas()->Handle();
  vxFillRectWithBrush(dc, {0, 0, 6, 6}, vxCachedSolidBrush(clFuchsia));
  vxFillRectWithBrush(dc, {1, 1, 5, 5}, vxCachedSolidBrush(clRed));
  glyph.SetTransparentColor(clFuchsia);
}

// The glyph's transparent colour shows the background asked for, or what
// lies under it; disabled, it is greyed; an intermediate bitmap takes the
// glyph over what it holds. Image-list items draw alike, and a graphic has
// area only with pixels both ways.
TEST_F(EditPaint, GlyphsAndImagesOverTheirBackground) {
  TBitmap glyph;
  MakeGlyph(glyph);
  vxDrawGlyphTransparentOnCanvas(&canvas_, 2, 2, &glyph, true, clNone);
  EXPECT_EQ(At(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(At(4, 4), RGB(255, 0, 0));
  vxDrawGlyphTransparent(bitmap_.Canvas(), 2, 2, &glyph, true, clBlue);
  EXPECT_EQ(At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(At(4, 4), RGB(255, 0, 0));
  Fill(clWhite);
  vxDrawGlyphTransparent(bitmap_.Canvas(), 2, 2, &glyph, false, clBlue);
  EXPECT_EQ(At(2, 2), RGB(0, 0, 255));
  EXPECT_NE(At(4, 4), RGB(255, 0, 0));
  EXPECT_NE(At(4, 4), RGB(0, 0, 255));

  TBitmap intermediate;
  intermediate.SetPixelFormat(pf32bit);
  intermediate.SetSize(6, 6);
  vxFillRectWithBrush(intermediate.Canvas()->Handle(), {0, 0, 6, 6}, vxCachedSolidBrush(clLime));
  Fill(clWhite);
  vxDrawGlyphTransparent(bitmap_.Canvas(), 6, 6, &glyph, true, clBlue, &intermediate);
  EXPECT_EQ(At(6, 6), RGB(0, 255, 0));
  EXPECT_EQ(At(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(At(5, 5), RGB(255, 255, 255));

  // A list of colour images without alpha, masked by the colour.
  TBitmap opaque;
  MakeGlyph(opaque, pf24bit);
  TvxImageList images(nullptr);
  images.SetSize(6, 6);
  ASSERT_EQ(images.AddWithMaskColor(&opaque, clFuchsia), 0);
  Fill(clWhite);
  vxDrawImageListItem(&canvas_, &images, 0, {3, 3, 9, 9}, clBlue, true);
  EXPECT_EQ(At(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(At(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(At(9, 9), RGB(255, 255, 255));

  TBitmap empty;
  EXPECT_TRUE(vxGraphicHasArea(&glyph));
  EXPECT_FALSE(vxGraphicHasArea(&empty));
  EXPECT_FALSE(vxGraphicHasArea(nullptr));
  empty.SetSize(4, 0);
  EXPECT_FALSE(vxGraphicHasArea(&empty));
}

TEST_F(EditPaint, PaintersAndColoursByKind) {
  const struct {
    TvxLookAndFeelKind kind;
    TvxLookAndFeelPainterClass painter;
  } kinds[] = {{lfFlat, &TvxFlatLookAndFeelPainter::Painter()},
               {lfStandard, &TvxStandardLookAndFeelPainter::Painter()},
               {lfUltraFlat, &TvxUltraFlatLookAndFeelPainter::Painter()},
               {lfOffice11, &TvxOffice11LookAndFeelPainter::Painter()}};
  for (const auto& k : kinds) EXPECT_EQ(vxPainterClassForKind(false, k.kind), k.painter) << k.kind;
  EXPECT_EQ(vxEditHighlightedBorderColor(false), clHighlight);
  EXPECT_NE(vxEditFlatButtonFaceColor(true, false), vxEditFlatButtonFaceColor(false, false));
  EXPECT_EQ(vxButtonContentVerticalInset(bts3D, false), 4);
  EXPECT_EQ(vxButtonContentVerticalInset(btsDefault, false), 0);
}

// The cache is made on first use: a program that paints an editor without
// starting the editors' modules, or after they ended, still fills.
TEST(EditPaintWithoutModule, AnEditorPaintsBeforeAndAfterTheModule) {
  TvxFoundationModules foundation;
  auto paintedColour = [] {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* edit = new TvxCustomEdit(&form);
    edit->SetAutoSize(false);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
    static_cast<TvxCustomEditStyle*>(edit->Style())->SetColor(clYellow);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(200, 24);
    edit->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
    return GetPixel(bitmap.Canvas()->Handle(), 60, 12);
  };
  EXPECT_EQ(paintedColour(), RGB(255, 255, 0));
  { TvxEditorsModules editors; }
  EXPECT_EQ(paintedColour(), RGB(255, 255, 0));
}

}  // namespace
