// The bands of a two-colour gradient in one of ten directions: where each
// colour goes, worked out without a device. FmGrafx fills them on a bitmap
// and completes the picture with block copies.
#pragma once

#include <cstdint>
#include <vector>

#include "framed/FmCommonTypes.h"
#include "platform/Geometry.h"

// Width of the strip on which a straight gradient is worked out (height
// for columns) before it is copied across the picture.
constexpr int kGradientStrip = 8;

// What completes the picture once its bands are filled.
enum TGradientCompletion {
  gcNone,            // the bands cover the picture
  gcCopyAcross,      // rows on the strip at the left, copied rightward in doubling widths
  gcCopyDown,        // columns on the strip at the top, copied downward in doubling heights
  gcMirrorQuadrant,  // the upper-left quadrant, mirrored into the lower half, then the right half
};

// A run of rows, columns or rings of one colour (RGB): one rectangle, or
// two for a box's L-shaped ring segment.
struct TGradientBand {
  uint32_t Color = 0;
  int Count = 0;
  TRect Rects[2];
};

struct TGradientPlan {
  std::vector<TGradientBand> Bands;  // in painting order
  TGradientCompletion Completion = gcNone;
};

// The straight and box directions over width x height (their absolute
// values); start and stop are RGB. colorCount sets the shortest band: 1
// makes a band end exactly where the stepped colour changes. The diagonal
// directions have no rectangles: see DiagonalGradientBands.
TGradientPlan PlanTwoColorGradient(int width, int height, TGradientDirection direction, uint32_t start,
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
