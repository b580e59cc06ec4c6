// Two-colour gradients as bands: each direction's rectangles and colours,
// the stepping of the colours, and the small and thin rectangles that once
// divided by zero. The painted pictures are checked under Wine
// (test_controls.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "framed/FmGrafxBands.h"

namespace {

constexpr uint32_t S = 0x000000, T = 0xF0F0F0;  // black to light grey

uint8_t Grey(uint32_t c) { return c & 0xFF; }

std::vector<uint32_t> Colors(const TGradientPlan& plan) {
  std::vector<uint32_t> colors;
  for (const TGradientBand& b : plan.Bands) colors.push_back(b.Color);
  return colors;
}

// The colour the last band over (x, y) leaves there.
uint32_t ColorAt(const TGradientPlan& plan, int x, int y) {
  uint32_t rgb = 0xFFFFFFFF;
  for (const TGradientBand& b : plan.Bands)
    for (int k = 0; k < b.Count; ++k)
      if (b.Rects[k].Contains(TPoint(x, y))) rgb = b.Color;
  return rgb;
}

TEST(Gradients, EmptyRectanglesHaveNoBands) {
  for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d) {
    EXPECT_TRUE(PlanTwoColorGradient(0, 10, TGradientDirection(d), S, T, 1).Bands.empty());
    EXPECT_TRUE(PlanTwoColorGradient(10, 0, TGradientDirection(d), S, T, 1).Bands.empty());
  }
  EXPECT_TRUE(DiagonalGradientBands(0, 10, true, S, T, 1).empty());
}

// Every direction on the degenerate sizes: bands in colours between the two
// ends, each with a rectangle to fill.
TEST(Gradients, TinyAndThinRectanglesInEveryDirection) {
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {1000, 1}, {1, 1000}, {2, 1}, {3, 3}};
  for (int d = gdHorizontalEnd; d <= gdBigSquareBox; ++d)
    for (auto [w, h] : sizes) {
      SCOPED_TRACE("direction " + std::to_string(d) + " " + std::to_string(w) + "x" + std::to_string(h));
      const TGradientPlan p = PlanTwoColorGradient(w, h, TGradientDirection(d), S, T, 1);
      ASSERT_FALSE(p.Bands.empty());
      for (const TGradientBand& b : p.Bands) {
        EXPECT_GT(b.Count, 0);
        EXPECT_EQ(b.Color & 0xFF, (b.Color >> 8) & 0xFF);
        EXPECT_LE(Grey(b.Color), 0xF0);
      }
    }
  // A 1-pixel-high centre gradient is its stop colour; two rows step once.
  EXPECT_EQ(Colors(PlanTwoColorGradient(1000, 1, gdHorizontalCenter, S, T, 1)), std::vector<uint32_t>{T});
  EXPECT_EQ(Colors(PlanTwoColorGradient(4, 2, gdHorizontalCenter, S, T, 1)), (std::vector<uint32_t>{T, 0x787878}));
}

// Straight fills: one band per line on the 8-pixel strip, painted from the
// far line toward line 0, then copied across (rows) or down (columns).
TEST(Gradients, EndDirectionsStepFromTheStopEdgeOnTheStrip) {
  // 16 rows: the bottom row is T, each row up is 15 (240 / 16) darker.
  const TGradientPlan rows = PlanTwoColorGradient(3, 16, gdHorizontalEnd, S, T, 1);
  EXPECT_EQ(rows.Completion, gcCopyAcross);
  ASSERT_EQ(rows.Bands.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const TGradientBand& b = rows.Bands[i];
    ASSERT_EQ(b.Count, 1);
    EXPECT_EQ(b.Rects[0], TRect(0, 15 - i, kGradientStrip, 16 - i)) << i;
    EXPECT_EQ(Grey(b.Color), 0xF0 - 15 * i) << i;
  }
  const TGradientPlan cols = PlanTwoColorGradient(16, 3, gdVerticalEnd, S, T, 1);
  EXPECT_EQ(cols.Completion, gcCopyDown);
  EXPECT_EQ(Colors(cols), Colors(rows));
  EXPECT_EQ(cols.Bands[3].Rects[0], TRect(12, 0, 13, kGradientStrip));
  // Equal colours: one band over every line.
  const TGradientPlan flat = PlanTwoColorGradient(7, 9, gdHorizontalEnd, T, T, 1);
  ASSERT_EQ(flat.Bands.size(), 1u);
  EXPECT_EQ(flat.Bands[0].Rects[0], TRect(0, 0, kGradientStrip, 9));
  EXPECT_EQ(flat.Bands[0].Color, T);
}

TEST(Gradients, CenterDirectionsPeakInTheMiddle) {
  // 17 columns: column 8 is T, stepping down to column 0; then column 16 is
  // S, stepping up to column 9.
  const TGradientPlan p = PlanTwoColorGradient(17, 2, gdVerticalCenter, S, T, 1);
  ASSERT_EQ(p.Bands.size(), 17u);
  EXPECT_EQ(p.Bands[0].Rects[0], TRect(8, 0, 9, kGradientStrip));
  EXPECT_EQ(p.Bands[0].Color, T);
  EXPECT_EQ(p.Bands[8].Rects[0], TRect(0, 0, 1, kGradientStrip));
  EXPECT_EQ(p.Bands[9].Rects[0], TRect(16, 0, 17, kGradientStrip));
  EXPECT_EQ(p.Bands[9].Color, S);
  EXPECT_EQ(p.Bands[16].Rects[0], TRect(9, 0, 10, kGradientStrip));
  for (int i = 1; i <= 8; ++i) EXPECT_LT(Grey(p.Bands[i].Color), Grey(p.Bands[i - 1].Color)) << i;
  for (int i = 10; i <= 16; ++i) EXPECT_GT(Grey(p.Bands[i].Color), Grey(p.Bands[i - 1].Color)) << i;
  // The installer's separator, 483 x 2: the centre column is the highlight.
  const TGradientPlan sep = PlanTwoColorGradient(483, 2, gdVerticalCenter, 0xC8D0D4, 0x6A240A, 1);
  EXPECT_EQ(ColorAt(sep, 241, 0), 0x6A240Au);
  EXPECT_EQ(ColorAt(sep, 482, 7), 0xC8D0D4u);
}

// Boxes: rings of the upper-left quadrant (columns 0 to fx, rows 0 to fy)
// that cover it exactly once, from the core in the stop colour out to the
// edges, then mirrored by the painter.
TEST(Gradients, BoxesAreRingsOfTheQuadrantAroundACore) {
  struct Case {
    TGradientDirection d;
    int w, h;
    bool filledFirst;
    TRect core;
  };
  const Case cases[] = {
      {gdSquareBox, 21, 15, true, TRect(10, 7, 11, 8)},
      {gdHorizontalBox, 41, 15, true, TRect(10, 7, 21, 8)},  // widened by 41 div 4
      {gdVerticalBox, 21, 15, false, TRect(10, 4, 11, 8)},   // by 15 div 4
      {gdBigSquareBox, 40, 16, false, TRect(9, 3, 20, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.d));
    const TGradientPlan p = PlanTwoColorGradient(c.w, c.h, c.d, S, T, 1);
    EXPECT_EQ(p.Completion, gcMirrorQuadrant);
    size_t first = 0;
    if (c.filledFirst) {
      ASSERT_EQ(p.Bands[0].Count, 1);
      EXPECT_EQ(p.Bands[0].Rects[0], TRect(0, 0, c.w, c.h));
      EXPECT_EQ(p.Bands[0].Color, S);
      first = 1;
    }
    ASSERT_GT(p.Bands.size(), first + 3);
    EXPECT_EQ(p.Bands[first].Rects[0], c.core);
    EXPECT_EQ(p.Bands[first].Color, T);
    const int fx = (c.w - 1) / 2, fy = (c.h - 1) / 2;
    std::vector<int> covered(size_t(fx + 1) * (fy + 1));
    for (size_t i = first; i < p.Bands.size(); ++i) {
      if (i > first) {
        EXPECT_LE(Grey(p.Bands[i].Color), Grey(p.Bands[i - 1].Color)) << i;
      }
      for (int k = 0; k < p.Bands[i].Count; ++k) {
        const TRect& r = p.Bands[i].Rects[k];
        EXPECT_LE(r.Right, fx + 1);
        EXPECT_LE(r.Bottom, fy + 1);
        for (int y = std::max(r.Top, 0); y < r.Bottom; ++y)
          for (int x = std::max(r.Left, 0); x < r.Right; ++x) ++covered[size_t(y) * (fx + 1) + x];
      }
    }
    for (size_t i = 0; i < covered.size(); ++i) EXPECT_EQ(covered[i], 1) << i % (fx + 1) << "," << i / (fx + 1);
  }
  // 21 x 15 square: n = 11 steps of (0 - 240) * 65536 div 11 from T; the
  // corner (x, y) moves by 10 * 65536 div 11 and 7 * 65536 div 11, so
  // pixel (0, 0) lies in ring 10: 240 - 10 * 21.8... = 0x15.
  const TGradientPlan square = PlanTwoColorGradient(21, 15, gdSquareBox, S, T, 1);
  EXPECT_EQ(ColorAt(square, 0, 0), 0x151515u);
}

// A box so wide that a step of its short side rounds to nothing (more than
// 65536 steps) still ends, its rings covering the whole quadrant.
TEST(Gradients, AVeryWideBoxStillReachesItsEdges) {
  const int w = 300000, h = 5, fx = (w - 1) / 2, fy = (h - 1) / 2;
  const TGradientPlan p = PlanTwoColorGradient(w, h, gdVerticalBox, S, T, 1);
  std::vector<uint8_t> covered(size_t(fx + 1) * (fy + 1));
  for (const TGradientBand& b : p.Bands)
    for (int k = 0; k < b.Count; ++k)
      for (int y = std::max(b.Rects[k].Top, 0); y < b.Rects[k].Bottom; ++y)
        for (int x = std::max(b.Rects[k].Left, 0); x < b.Rects[k].Right; ++x) ++covered[size_t(y) * (fx + 1) + x];
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), std::ptrdiff_t(covered.size()));
}

// Too small a box, or one colour: the whole picture, one pixel past it on
// the right and at the bottom, in the start colour, and nothing else.
TEST(Gradients, SmallOrOneColourBoxesAreFilledWithTheStartColour) {
  for (TGradientDirection d : {gdHorizontalBox, gdVerticalBox, gdSquareBox, gdBigSquareBox})
    for (auto [w, h, stop] : {std::tuple{4, 4, T}, std::tuple{4, 20, T}, std::tuple{20, 4, T}, std::tuple{20, 20, S}}) {
      SCOPED_TRACE(std::to_string(int(d)) + " " + std::to_string(w) + "x" + std::to_string(h));
      const TGradientPlan p = PlanTwoColorGradient(w, h, d, S, stop, 1);
      EXPECT_EQ(p.Completion, gcNone);
      ASSERT_EQ(p.Bands.size(), 1u);
      EXPECT_EQ(p.Bands[0].Rects[0], TRect(0, 0, w + 1, h + 1));
      EXPECT_EQ(p.Bands[0].Color, S);
    }
}

// Diagonal bands: quadrilaterals swept from the start corner (lower-left
// going up, lower-right going down) over d = trunc(sqrt(W^2 + H^2)) + 1
// colour steps, through the diagonal of the two other corners, on to the
// opposite corner. Every corner lies on the rectangle's edges.
TEST(Gradients, DiagonalBandsSweepCornerToCorner) {
  const int w = 30, h = 20, d = 37;  // trunc(36.05) + 1
  // The last of d steps from a toward b, each adding (b - a) * 65536 div d.
  const auto lastStep = [&](uint32_t a, uint32_t b) {
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
      const int from = int((a >> (8 * c)) & 0xFF), to = int((b >> (8 * c)) & 0xFF);
      rgb |= uint32_t((from * 65536 + (d - 1) * ((to * 65536 - from * 65536) / d)) >> 16) << (8 * c);
    }
    return rgb;
  };
  struct Case {
    bool up;
    int cornerX, oppositeX;  // the start corner's column (row h), the opposite's (row 0)
    uint32_t first, last;
  };
  for (const Case& c : {Case{true, 0, w, S, lastStep(S, T)}, Case{false, w, 0, T, lastStep(T, S)}}) {
    SCOPED_TRACE(c.up ? "up" : "down");
    const std::vector<TGradientPolygon> bands = DiagonalGradientBands(w, h, c.up, S, T, 1);
    ASSERT_GT(bands.size(), 20u);
    EXPECT_EQ(bands.front().Color, c.first);
    EXPECT_EQ(bands.back().Color, c.last);
    // The first band starts at the start corner, the last ends at the
    // opposite one.
    EXPECT_EQ(bands.front().X[0], c.cornerX);
    EXPECT_EQ(bands.front().Y[0], h);
    EXPECT_EQ(bands.back().X[2], c.oppositeX);
    EXPECT_EQ(bands.back().Y[2], 0);
    for (size_t i = 0; i < bands.size(); ++i) {
      const TGradientPolygon& b = bands[i];
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(b.X[k] == 0 || b.X[k] == w || b.Y[k] == 0 || b.Y[k] == h) << i << "/" << k;
        EXPECT_TRUE(b.X[k] >= 0 && b.X[k] <= w && b.Y[k] >= 0 && b.Y[k] <= h) << i << "/" << k;
      }
      // Each band starts where the one before ended, its colour a step on.
      if (i > 0) {
        EXPECT_EQ(b.X[0], bands[i - 1].X[3]);
        EXPECT_EQ(b.Y[1], bands[i - 1].Y[2]);
        if (c.up) EXPECT_GE(Grey(b.Color), Grey(bands[i - 1].Color));
        else EXPECT_LE(Grey(b.Color), Grey(bands[i - 1].Color));
      }
    }
  }
  // One colour: one band, the whole rectangle.
  const std::vector<TGradientPolygon> solid = DiagonalGradientBands(w, h, false, T, T, 1);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].Color, T);
  EXPECT_EQ(std::set<int>(solid[0].X, solid[0].X + 4), (std::set<int>{0, w}));
  EXPECT_EQ(std::set<int>(solid[0].Y, solid[0].Y + 4), (std::set<int>{0, h}));
}

TEST(Gradients, ColorCountSetsTheShortestBand) {
  // 1 makes every row its own band; 4 keeps each colour for 4 rows.
  EXPECT_EQ(PlanTwoColorGradient(1, 12, gdHorizontalEnd, S, T, 1).Bands.size(), 12u);
  const TGradientPlan coarse = PlanTwoColorGradient(1, 12, gdHorizontalEnd, S, T, 4);
  ASSERT_EQ(coarse.Bands.size(), 3u);
  EXPECT_EQ(coarse.Bands[0].Rects[0], TRect(0, 8, kGradientStrip, 12));
  EXPECT_EQ(coarse.Bands[0].Color, T);
  // Above 8 the length is 255 div ColorCount + 1 lines, but 256 div
  // ColorCount + 1 rings in a box: with 16, 16 lines and 17 rings.
  const TGradientPlan lines = PlanTwoColorGradient(1, 40, gdHorizontalEnd, S, T, 16);
  EXPECT_EQ(lines.Bands[0].Rects[0], TRect(0, 24, kGradientStrip, 40));
  // 41 x 41: n = 21; ring 16 reaches column 20 - 16 * 62415 / 65536 = 4.
  const TGradientPlan rings = PlanTwoColorGradient(41, 41, gdSquareBox, S, T, 16);
  ASSERT_GE(rings.Bands.size(), 3u);
  EXPECT_EQ(rings.Bands[1].Rects[0].Left, 4);
  EXPECT_EQ(rings.Bands[1].Rects[0].Top, 4);
}

}  // namespace
