// The fill descriptor drawn into ARGB bitmaps under Wine: the rounded
// shape with its border, gradients and mirror halves, shadows and the
// content rectangle, the one-pixel line, pictures and the change events.
#include <gtest/gtest.h>

#include "SmoothFixture.h"
#include "smooth/GDIPFill.h"

namespace {

TEST(GDIPFill, RoundedFillHasTransparentCornersAndItsBorderOnTheEdge) {
  TArgbCanvas canvas(100, 50);
  TGDIPFill fill;
  fill.SetGradientType(gtSolid);
  fill.SetColor(clBlue);
  fill.SetBorderColor(clRed);
  fill.SetRounding(10);
  // With no shadow set, the content rectangle Fill returns is the rectangle it was given,
  // unchanged.
  const TGPRectF content = fill.Fill(&canvas.graphics, TGPRectF(0, 0, 99, 49));
  EXPECT_EQ(content, TGPRectF(0, 0, 99, 49));
  // A rounding of 10 cuts each corner, so the four corner pixels and (1,1), just inside the
  // top-left one, keep alpha 0 on the ARGB canvas.
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {1, 1}})
    EXPECT_EQ(ARGBAlpha(canvas.Pixel(x, y)), 0) << x << "," << y;
  // The border runs along the edges between the corners; the body is blue.
  for (auto [x, y] : {std::pair{50, 0}, {0, 25}, {99, 25}, {50, 49}}) {
    const ARGB c = canvas.Pixel(x, y);
    EXPECT_GT(ARGBRed(c), 200) << x << "," << y;
    EXPECT_LT(ARGBBlue(c), 60) << x << "," << y;
  }
  // The centre is the body colour with tolerance 0: clBlue drawn opaque is exactly 0xFF0000FF.
  EXPECT_TRUE(PixelNear(canvas.Pixel(50, 25), 0xFF0000FF, 0));
}

// Each rounding type rounds a fixed set of corners; the table lists, per type, which of the four
// corner pixels must come out cut.
TEST(GDIPFill, RoundingTypeChoosesTheRoundedCorners) {
  struct Case {
    TFillRoundingType type;
    bool topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {{rtNone, false, false, false, false}, {rtTop, true, true, false, false},
               {rtBottom, false, false, true, true}, {rtBoth, true, true, true, true},
               {rtLeft, true, false, true, false},   {rtRight, false, true, false, true}};
  for (const Case& c : cases) {
    TArgbCanvas canvas(60, 40);
    TGDIPFill fill;
    fill.SetGradientType(gtSolid);
    fill.SetColor(clBlack);
    fill.SetRounding(8);
    fill.SetRoundingType(c.type);
    fill.Fill(&canvas.graphics, TGPRectF(0, 0, 60, 40));
    // A corner counts as cut when its pixel is less than half opaque (alpha below 128), so a
    // smoothed rounded edge still reads as cut.
    auto cut = [&](int x, int y) { return ARGBAlpha(canvas.Pixel(x, y)) < 128; };
    EXPECT_EQ(cut(0, 0), c.topLeft) << c.type;
    EXPECT_EQ(cut(59, 0), c.topRight) << c.type;
    EXPECT_EQ(cut(0, 39), c.bottomLeft) << c.type;
    EXPECT_EQ(cut(59, 39), c.bottomRight) << c.type;
  }
}

// With the default vertical gradient, white to black, red falls from above 220 at the top row to
// below 35 at the bottom, and is lower at y 70 than at y 30.
TEST(GDIPFill, GradientAndMirrorHalves) {
  TArgbCanvas canvas(40, 100);
  TGDIPFill fill;  // vertical gradient by default
  fill.SetColor(clWhite);
  fill.SetColorTo(clBlack);
  fill.Fill(&canvas.graphics, TGPRectF(0, 0, 40, 100));
  EXPECT_GT(ARGBRed(canvas.Pixel(20, 1)), 220);
  EXPECT_LT(ARGBRed(canvas.Pixel(20, 98)), 35);
  EXPECT_LT(ARGBRed(canvas.Pixel(20, 70)), ARGBRed(canvas.Pixel(20, 30)));

  // A mirror colour paints the lower half with its own settings.
  TArgbCanvas mirrored(40, 100);
  // With ColorTo white, the upper half runs white to white, so any red in the lower half can only
  // come from the mirror colour and mirror gradient type.
  fill.SetColorTo(clWhite);
  fill.SetColorMirror(clRed);
  fill.SetGradientMirrorType(gtSolid);
  fill.Fill(&mirrored.graphics, TGPRectF(0, 0, 40, 100));
  EXPECT_TRUE(PixelNear(mirrored.Pixel(20, 20), 0xFFFFFFFF, 2));
  EXPECT_TRUE(PixelNear(mirrored.Pixel(20, 80), 0xFFFF0000, 0));

  // No start colour: no body at all.
  TArgbCanvas none(20, 20);
  TGDIPFill empty;
  empty.SetColor(clNone);
  empty.Fill(&none.graphics, TGPRectF(0, 0, 20, 20));
  // A start colour of clNone leaves the canvas untouched: pixel 0, transparent black.
  EXPECT_EQ(none.Pixel(10, 10), 0u);
}

TEST(GDIPFill, ShadowsLeaveTheirContentRect) {
  struct Case {
    TShadowType type;
    TGPRectF content;
    // With rect (2,3,100,50) and offset 4: stRightBottom takes the offset off width and height
    // (96, 46); stSurround takes it off every side (6,7,92,42); stBottom takes it off the height
    // only (2,3,100,46). Each shaded pixel lies outside its content: x 100 is past 2+96, y 5 is
    // above 7, y 51 is below 3+46.
    std::pair<int, int> shaded;  // a pixel of the shadow outside the content
  } cases[] = {{stRightBottom, TGPRectF(2, 3, 96, 46), {100, 30}},
               {stSurround, TGPRectF(6, 7, 92, 42), {50, 5}},
               {stBottom, TGPRectF(2, 3, 100, 46), {50, 51}}};
  for (const Case& c : cases) {
    TArgbCanvas canvas(110, 60);
    TGDIPFill fill;
    fill.SetGradientType(gtSolid);
    fill.SetColor(clWhite);
    fill.SetShadowColor(clBlack);
    fill.SetShadowOffset(4);
    fill.SetShadowType(c.type);
    EXPECT_EQ(fill.Fill(&canvas.graphics, TGPRectF(2, 3, 100, 50)), c.content) << c.type;
    const ARGB shade = canvas.Pixel(c.shaded.first, c.shaded.second);
    // The pixel has some alpha and little red, so the black shadow colour reached it.
    EXPECT_GT(ARGBAlpha(shade), 0) << c.type;
    EXPECT_LT(ARGBRed(shade), 100) << c.type;
  }
  // No colour, no shadow.
  TArgbCanvas canvas(110, 60);
  TGDIPFill fill;
  // A shadow colour of clNone makes the offset count for nothing, and a null graphics still gets
  // the content rectangle back.
  fill.SetShadowColor(clNone);
  fill.SetShadowOffset(4);
  EXPECT_EQ(fill.Fill(&canvas.graphics, TGPRectF(2, 3, 100, 50)), TGPRectF(2, 3, 100, 50));
  EXPECT_EQ(fill.Fill(nullptr, TGPRectF(2, 3, 100, 50)), TGPRectF(2, 3, 100, 50));
}

// A one-pixel-high rectangle is drawn as its border line only: even with border width 2, the pixel
// on y 5 is mostly red and has no blue from the body.
TEST(GDIPFill, OnePixelHighAreaIsItsBorderLine) {
  TArgbCanvas canvas(50, 10);
  TGDIPFill fill;
  fill.SetGradientType(gtSolid);
  fill.SetColor(clBlue);
  fill.SetBorderColor(clRed);
  fill.SetBorderWidth(2);
  fill.Fill(&canvas.graphics, TGPRectF(0, 5, 50, 1));
  const ARGB line = canvas.Pixel(25, 5);
  EXPECT_GT(ARGBRed(line), 200);
  EXPECT_EQ(ARGBBlue(line), 0);  // no body
}

// A 10 by 10 red bitmap placed bottom-right on a 60 by 40 white fill: (55,35) near that corner is
// red, while (45,35) to its left and (5,5) at the top-left keep the body's white.
TEST(GDIPFill, ForegroundPictureIsPlaced) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(TRect(0, 0, 10, 10));
  TGDIPFill fill;
  fill.SetGradientType(gtSolid);
  fill.SetColor(clWhite);
  fill.Picture()->Assign(&bitmap);
  fill.SetPicturePosition(ppBottomRight);
  TArgbCanvas canvas(60, 40);
  fill.Fill(&canvas.graphics, TGPRectF(0, 0, 60, 40));
  EXPECT_TRUE(PixelNear(canvas.Pixel(55, 35), 0xFFFF0000, 0));
  EXPECT_TRUE(PixelNear(canvas.Pixel(45, 35), 0xFFFFFFFF, 0));
  EXPECT_TRUE(PixelNear(canvas.Pixel(5, 5), 0xFFFFFFFF, 0));
}

// A fill that shows no background picture leaves the caller's clip alone,
// inside mode or not: only a texture fill with a picture clips (and resets).
TEST(GDIPFill, NoBackgroundPictureLeavesTheClipAlone) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  struct Case {
    const char* what;
    TFillPictureMode mode;
    bool picture;
  } cases[] = {{"inside, no picture", pmInsideFill, false},
               {"inside, picture on a solid fill", pmInsideFill, true},
               {"outside, picture on a solid fill", pmOutsideFill, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TArgbCanvas canvas(40, 20);
    TGDIPFill fill;
    fill.SetGradientType(gtSolid);
    fill.SetColor(clWhite);
    fill.SetBackGroundPictureMode(c.mode);
    if (c.picture) fill.BackGroundPicture()->Assign(&bitmap);
    // The caller clips to the left half before Fill. Painting green over the whole canvas
    // afterwards shows whether that clip survived: green at (10,10) and nothing at (30,10) means
    // the fill neither widened nor dropped it.
    TGPRegion left(TGPRectF(0, 0, 20, 20));
    canvas.graphics.SetClip(&left);
    fill.Fill(&canvas.graphics, TGPRectF(0, 0, 40, 20));
    TGPSolidBrush green(0xFF00FF00);
    canvas.graphics.FillRectangle(&green, TGPRectF(0, 0, 40, 20));
    EXPECT_TRUE(PixelNear(canvas.Pixel(10, 10), 0xFF00FF00, 0));
    EXPECT_EQ(canvas.Pixel(30, 10), 0u);  // outside the clip: neither fill nor green
  }
}

// Setting a value equal to the current one raises no event. Assign copies every setting of the
// other fill with one event, so the rounding of 3 gives way to the other fill's 0. Changing the
// background picture raises one event. Assigning an object that is not a fill changes nothing and
// raises none.
TEST(GDIPFill, ChangesAreNotifiedOnce) {
  TGDIPFill fill, other;
  int changes = 0;
  fill.OnChange = [&](TObject*) { ++changes; };
  fill.SetColor(fill.Color());
  EXPECT_EQ(changes, 0);
  fill.SetRounding(3);
  EXPECT_EQ(changes, 1);
  other.SetBorderColor(clRed);
  other.SetShadowOffset(5);
  fill.Assign(&other);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(fill.BorderColor(), clRed);
  EXPECT_EQ(fill.Rounding(), 0);
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  fill.BackGroundPicture()->Assign(&bitmap);
  EXPECT_EQ(changes, 3);
  fill.Assign(&bitmap);  // not a fill: ignored
  EXPECT_EQ(changes, 3);
  // The fill's clipboard format id is non-zero.
  EXPECT_NE(GDIPFillClipboardFormat(), 0u);
}

}  // namespace
