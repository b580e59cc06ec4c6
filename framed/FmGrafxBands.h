// The pixels of a two-colour gradient in one of ten directions. Portable:
// the windowed part copies them into a bitmap and draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framed/FmCommonTypes.h"

// A width x height picture, row by row from the top, each pixel 0x00BBGGRR.
struct TGradientPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
};

// start and stop are RGB. colorCount sets the shortest band: 1 makes a band
// end exactly where the stepped colour changes. The two diagonal directions
// are drawn as polygons (DiagonalGradientBands): their pixels are left at
// the start colour here.
TGradientPixels RenderTwoColorGradient(int width, int height, TGradientDirection direction, uint32_t start,
                                       uint32_t stop, uint8_t colorCount);

// One band of a diagonal gradient: a polygon of four corners (some may
// coincide) filled with one colour (RGB).
struct TGradientPolygon {
  int X[4];
  int Y[4];
  uint32_t Color;
};

// The bands of a diagonal gradient over width x height, in painting order:
// up runs from start in the lower-left corner to stop in the upper-right,
// down from start in the upper-left to stop in the lower-right.
std::vector<TGradientPolygon> DiagonalGradientBands(int width, int height, bool up, uint32_t start, uint32_t stop,
                                                    uint8_t colorCount);
