// Two-colour gradients. Colours step in 16.16 fixed point per channel: each
// step adds (target - start) * 65536 / steps, truncated toward zero, so the
// last band stops short of the target by the rounding of every step. Rows
// (or columns, rings, diagonal strips) are grouped into bands of one colour.
//
// Linear fills step from the far end toward the near one; box fills paint
// the upper-left quadrant as rings around a core and mirror it into the
// other three; diagonal fills sweep quadrilaterals from one corner to the
// opposite one.
#include "framed/FmGrafxBands.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The colour of every step of a run, grouped into bands: a band keeps the
// colour it started with while the stepped colour stays the same or while
// it is shorter than the minimum band length.
class TColorSteps {
 public:
  TColorSteps(uint32_t from, uint32_t to, int steps, uint8_t colorCount) {
    int q = colorCount > 8 ? 255 / colorCount + 1 : colorCount;
    minBand_ = std::max(q - 1, 0) + 1;
    for (int c = 0; c < 3; ++c) {
      const int a = int((from >> (8 * c)) & 0xFF), b = int((to >> (8 * c)) & 0xFF);
      value_[c] = a * 65536;
      step_[c] = steps > 0 ? (b * 65536 - a * 65536) / steps : 0;
    }
  }

  // The band colour of the next step.
  uint32_t Next() {
    const uint32_t stepped = Current();
    if (taken_ == 0 || (stepped != band_ && taken_ >= minBand_)) {
      band_ = stepped;
      taken_ = 0;
    }
    ++taken_;
    for (int c = 0; c < 3; ++c) value_[c] += step_[c];
    return band_;
  }

 private:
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

class TCanvasPixels {
 public:
  explicit TCanvasPixels(TGradientPixels& p) : p_(p) {}
  void Fill(int l, int t, int r, int b, uint32_t rgb) {
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, p_.Width), b = std::min(b, p_.Height);
    for (int y = t; y < b; ++y) std::fill_n(&p_.Pixels[size_t(y) * p_.Width + l], std::max(r - l, 0), rgb);
  }

 private:
  TGradientPixels& p_;
};

// One line (row or column) per step, from `first` toward `last` inclusive.
void SweepLines(TCanvasPixels& canvas, bool rows, int across, int first, int last, uint32_t from, uint32_t to,
                int steps, uint8_t colorCount) {
  if (steps <= 0) return;  // an empty pass: nothing to step over
  TColorSteps colors(from, to, steps, colorCount);
  const int dir = last >= first ? 1 : -1;
  for (int i = first;; i += dir) {
    const uint32_t rgb = colors.Next();
    if (rows) canvas.Fill(0, i, across, i + 1, rgb);
    else canvas.Fill(i, 0, i + 1, across, rgb);
    if (i == last) break;
  }
}

void LinearFill(TGradientPixels& p, bool rows, bool center, uint32_t s, uint32_t t, uint8_t colorCount) {
  TCanvasPixels canvas(p);
  const int length = rows ? p.Height : p.Width, across = rows ? p.Width : p.Height;
  if (!center) {
    SweepLines(canvas, rows, across, length - 1, 0, t, s, length, colorCount);
    return;
  }
  const int m = length / 2;
  SweepLines(canvas, rows, across, m, 0, t, s, m + 1, colorCount);
  if (length - 1 >= m + 1) SweepLines(canvas, rows, across, length - 1, m + 1, s, t, length - m - 1, colorCount);
}

// Mirrors the upper-left quadrant: rows into the lower half, then columns
// into the right half.
void MirrorQuadrant(TGradientPixels& p) {
  const int w = p.Width, h = p.Height;
  for (int y = h - h / 2; y < h; ++y)
    std::copy_n(&p.Pixels[size_t(h - 1 - y) * w], w / 2 + 1 > w ? w : w / 2 + 1, &p.Pixels[size_t(y) * w]);
  for (int y = 0; y < h; ++y)
    for (int x = w - w / 2; x < w; ++x) p.Pixels[size_t(y) * w + x] = p.Pixels[size_t(y) * w + (w - 1 - x)];
}

void BoxFill(TGradientPixels& p, int cx, int cy, uint32_t s, uint32_t t, uint8_t colorCount) {
  TCanvasPixels canvas(p);
  const int w = p.Width, h = p.Height;
  canvas.Fill(0, 0, w, h, s);
  if (s == t || w < 5 || h <= 4) return;
  const int fx = (w - 1) / 2, fy = (h - 1) / 2;
  const int x0 = fx - cx, y0 = fy - cy;
  const int n = std::max(x0, y0) + 1;
  // x and y shrink from the core's corner to -1 in n steps (16.16).
  const int dx = (x0 + 1) * 65536 / n, dy = (y0 + 1) * 65536 / n;
  TColorSteps colors(t, s, n, colorCount);
  int xa = x0 * 65536, ya = y0 * 65536;
  int prevX = fx + 1, prevY = fy + 1;
  for (int step = 0; prevX > 0 || prevY > 0; ++step) {
    const int x = std::max(xa >> 16, 0), y = std::max(ya >> 16, 0);
    const uint32_t rgb = colors.Next();
    // The L-shaped ring segment between the previous corner and this one
    // (the first one is the solid core).
    canvas.Fill(x, y, fx + 1, prevY, rgb);
    canvas.Fill(x, prevY, prevX, fy + 1, rgb);
    prevX = x, prevY = y;
    xa -= dx, ya -= dy;
    if (step > w + h) break;  // the rings have reached the edges long before
  }
  MirrorQuadrant(p);
}

}  // namespace

TGradientPixels RenderTwoColorGradient(int width, int height, TGradientDirection direction, uint32_t start,
                                       uint32_t stop, uint8_t colorCount) {
  TGradientPixels p;
  p.Width = std::abs(width);
  p.Height = std::abs(height);
  p.Pixels.assign(size_t(p.Width) * p.Height, start);
  if (p.Pixels.empty()) return p;
  switch (direction) {
    case gdDiagonalUp:
    case gdDiagonalDown: break;  // polygons: DiagonalGradientBands
    case gdHorizontalEnd: LinearFill(p, true, false, start, stop, colorCount); break;
    case gdHorizontalCenter: LinearFill(p, true, true, start, stop, colorCount); break;
    case gdVerticalEnd: LinearFill(p, false, false, start, stop, colorCount); break;
    case gdVerticalCenter: LinearFill(p, false, true, start, stop, colorCount); break;
    case gdHorizontalBox: BoxFill(p, p.Width / 4, 0, start, stop, colorCount); break;
    case gdVerticalBox: BoxFill(p, 0, p.Height / 4, start, stop, colorCount); break;
    case gdSquareBox: BoxFill(p, 0, 0, start, stop, colorCount); break;
    case gdBigSquareBox: BoxFill(p, p.Width / 4, p.Height / 4, start, stop, colorCount); break;
  }
  return p;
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
