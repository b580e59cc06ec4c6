// Two-colour gradients. Colours step in 16.16 fixed point per channel: each
// step adds (target - start) * 65536 / steps, truncated toward zero, so the
// last band stops short of the target by the rounding of every step. Rows
// (or columns, rings, diagonal strips) are grouped into bands of one colour.
//
// Straight fills step from the far end toward the near one on a narrow
// strip; box fills paint the upper-left quadrant as rings around a core;
// the painter completes both with block copies. Diagonal fills sweep
// quadrilaterals from one corner to the opposite one.
#include "framed/FmGrafxBands.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The colour of every step of a run, grouped into bands: a band keeps the
// colour it started with while the stepped colour stays the same or while
// it is shorter than the minimum band length. The box fills work that
// length out over 256 levels, the others over 255.
class TColorSteps {
 public:
  TColorSteps(uint32_t from, uint32_t to, int steps, uint8_t colorCount, bool box = false) {
    const int q = colorCount > 8 ? (box ? 256 : 255) / colorCount + 1 : colorCount;
    minBand_ = std::max(q - 1, 0) + 1;
    for (int c = 0; c < 3; ++c) {
      const int a = int((from >> (8 * c)) & 0xFF), b = int((to >> (8 * c)) & 0xFF);
      value_[c] = a * 65536;
      step_[c] = steps > 0 ? (b * 65536 - a * 65536) / steps : 0;
    }
  }

  // The band colour of the next step; *starts tells whether a band begins
  // with it.
  uint32_t Next(bool* starts = nullptr) {
    const uint32_t stepped = Current();
    const bool begins = taken_ == 0 || (stepped != band_ && taken_ >= minBand_);
    if (begins) {
      band_ = stepped;
      taken_ = 0;
    }
    if (starts) *starts = begins;
    ++taken_;
    for (int c = 0; c < 3; ++c) value_[c] += step_[c];
    return band_;
  }

 private:
  // A box's outermost ring may take a step past the end colour; it paints
  // outside the picture, and its colour is kept in range all the same.
  uint32_t Current() const {
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb |= uint32_t(std::clamp(value_[c] >> 16, 0, 255)) << (8 * c);
    return rgb;
  }

  int value_[3] = {};
  int step_[3] = {};
  int minBand_ = 1;
  int taken_ = 0;
  uint32_t band_ = 0;
};

void AddBand(TGradientPlan& plan, uint32_t rgb, const TRect& a, const TRect& b = TRect()) {
  TGradientBand band;
  band.Color = rgb;
  for (const TRect& r : {a, b})
    if (!r.IsEmpty()) band.Rects[band.Count++] = r;
  if (band.Count > 0) plan.Bands.push_back(band);
}

// Rows (or columns) on the strip: End steps from the stop colour on the
// last line to the start colour over all lines; Center steps from the stop
// colour on the middle line up to line 0, then from the start colour on the
// last line up to the one below the middle.
void PlanStraight(TGradientPlan& plan, int width, int height, bool rows, bool center, uint32_t s, uint32_t t,
                  uint8_t colorCount) {
  plan.Completion = rows ? gcCopyAcross : gcCopyDown;
  const int length = rows ? height : width;
  // Lines a to b, either way round.
  const auto lines = [rows](int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b) + 1;
    return rows ? TRect(0, lo, kGradientStrip, hi) : TRect(lo, 0, hi, kGradientStrip);
  };
  // One pass from line first down to line last, over steps colour steps.
  const auto pass = [&](int first, int last, uint32_t from, uint32_t to, int steps) {
    if (steps <= 0) return;
    TColorSteps colors(from, to, steps, colorCount);
    int bandStart = first;
    uint32_t rgb = 0;
    for (int i = first; i >= last; --i) {
      bool starts = false;
      const uint32_t next = colors.Next(&starts);
      if (starts && i != first) {
        AddBand(plan, rgb, lines(bandStart, i + 1));
        bandStart = i;
      }
      rgb = next;
    }
    AddBand(plan, rgb, lines(bandStart, last));
  };
  if (!center) return pass(length - 1, 0, t, s, length);
  const int m = length / 2;
  pass(m, 0, t, s, m + 1);
  pass(length - 1, m + 1, s, t, length - m - 1);
}

// The upper-left quadrant, up to column fx and row fy, as rings around a
// core widened by cx and cy: the corner (x, y) moves from the core's toward
// (-1, -1) in 16.16 steps of start / n, and each ring is the L between the
// previous corner and the new one. The loop ends once both have passed 0.
void PlanBox(TGradientPlan& plan, int width, int height, int cx, int cy, bool fillFirst, uint32_t s, uint32_t t,
             uint8_t colorCount) {
  if (s == t || width < 5 || height <= 4) {
    AddBand(plan, s, TRect(0, 0, width + 1, height + 1));
    return;
  }
  plan.Completion = gcMirrorQuadrant;
  if (fillFirst) AddBand(plan, s, TRect(0, 0, width, height));
  const int fx = (width - 1) / 2, fy = (height - 1) / 2;
  const int x0 = fx - cx, y0 = fy - cy;
  const int n = std::max(x0, y0) + 1;
  // Past 65536 steps a step would round to nothing and the corner would
  // never reach the edge: it then moves by the smallest fraction.
  const int64_t dx = std::max<int64_t>(int64_t(x0) * 65536 / n, 1);
  const int64_t dy = std::max<int64_t>(int64_t(y0) * 65536 / n, 1);
  TColorSteps colors(t, s, n, colorCount, true);
  // The band being gathered runs from its inner corner (the ring before
  // it) out to its outer corner (its last ring).
  int innerX = fx + 1, innerY = fy + 1, outerX = innerX, outerY = innerY;
  uint32_t rgb = 0;
  bool gathering = false;
  const auto addBand = [&] {
    AddBand(plan, rgb, TRect(outerX, outerY, fx + 1, innerY), TRect(outerX, innerY, innerX, fy + 1));
  };
  for (int64_t xa = int64_t(x0) * 65536, ya = int64_t(y0) * 65536;; xa -= dx, ya -= dy) {
    const int x = int(xa >> 16), y = int(ya >> 16);
    bool starts = false;
    const uint32_t next = colors.Next(&starts);
    if (starts && gathering) {
      addBand();
      innerX = outerX, innerY = outerY;
    }
    gathering = true;
    rgb = next;
    outerX = x, outerY = y;
    if (x < 0 && y < 0) break;
  }
  addBand();
}

}  // namespace

TGradientPlan PlanTwoColorGradient(int width, int height, TGradientDirection direction, uint32_t start,
                                   uint32_t stop, uint8_t colorCount) {
  TGradientPlan plan;
  const int w = std::abs(width), h = std::abs(height);
  if (w == 0 || h == 0) return plan;
  switch (direction) {
    case gdDiagonalUp:
    case gdDiagonalDown: break;  // polygons: DiagonalGradientBands
    case gdHorizontalEnd: PlanStraight(plan, w, h, true, false, start, stop, colorCount); break;
    case gdHorizontalCenter: PlanStraight(plan, w, h, true, true, start, stop, colorCount); break;
    case gdVerticalEnd: PlanStraight(plan, w, h, false, false, start, stop, colorCount); break;
    case gdVerticalCenter: PlanStraight(plan, w, h, false, true, start, stop, colorCount); break;
    case gdHorizontalBox: PlanBox(plan, w, h, w / 4, 0, true, start, stop, colorCount); break;
    case gdVerticalBox: PlanBox(plan, w, h, 0, h / 4, false, start, stop, colorCount); break;
    case gdSquareBox: PlanBox(plan, w, h, 0, 0, true, start, stop, colorCount); break;
    case gdBigSquareBox: PlanBox(plan, w, h, w / 4, h / 4, false, start, stop, colorCount); break;
  }
  return plan;
}

// The first half sweeps lines from the start corner (lower-left going up,
// lower-right going down) to the diagonal through the two other corners,
// their ends moving along the two edges that meet at the corner; the
// second half sweeps on, the ends on the two far edges, to the opposite
// corner. Worked out for the lower-left corner and mirrored for the other.
std::vector<TGradientPolygon> DiagonalGradientBands(int width, int height, bool up, uint32_t start, uint32_t stop,
                                                    uint8_t colorCount) {
  const int w = std::abs(width), h = std::abs(height);
  std::vector<TGradientPolygon> bands;
  if (w == 0 || h == 0) return bands;
  if (start == stop) {
    bands.push_back({{0, w, w, 0}, {0, 0, h, h}, start});
    return bands;
  }
  const int d = int(std::sqrt(double(w) * w + double(h) * h)) + 1;
  const int half = d / 2;
  const int incX = w * 65536 / half, incY = h * 65536 / half;
  // Going down the colour starts at the stop colour in the lower-right
  // corner; going up at the start colour in the lower-left one.
  TColorSteps colors(up ? start : stop, up ? stop : start, d, colorCount);

  // A line: its end on the vertical edge (x, y) and on the horizontal one.
  struct TLine {
    int X1, Y1, X2, Y2;
  };
  const auto add = [&](const TLine& a, const TLine& b, uint32_t rgb) {
    TGradientPolygon band{{a.X1, a.X2, b.X2, b.X1}, {a.Y1, a.Y2, b.Y2, b.Y1}, rgb};
    if (!up)
      for (int& x : band.X) x = w - x;
    bands.push_back(band);
  };
  // Lines of the first half join (0, h - y) and (x, h); of the second half
  // (x, 0) and (w, h - y).
  const auto firstHalf = [&](int x, int y) { return TLine{0, h - y, x, h}; };
  const auto secondHalf = [&](int x, int y) { return TLine{x, 0, w, h - y}; };
  const auto sweep = [&](const std::function<TLine(int, int)>& lineAt, int steps, const TLine& last) {
    TLine from = lineAt(0, 0);
    uint32_t rgb = colors.Next();
    int ax = 0, ay = 0;
    for (int i = 1; i < steps; ++i) {
      ax += incX, ay += incY;
      const uint32_t next = colors.Next();
      if (next == rgb) continue;
      const TLine to = lineAt(std::min(ax >> 16, w), std::min(ay >> 16, h));
      // A band whose lines have not moved a pixel apart is not painted:
      // the next colour takes its place.
      if (to.X1 != from.X1 || to.Y1 != from.Y1 || to.X2 != from.X2 || to.Y2 != from.Y2) {
        add(from, to, rgb);
        from = to;
      }
      rgb = next;
    }
    add(from, last, rgb);
  };
  sweep(firstHalf, half, TLine{0, 0, w, h});
  sweep(secondHalf, d - half, TLine{w, 0, w, 0});
  return bands;
}
