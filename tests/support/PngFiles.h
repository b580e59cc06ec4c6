// PNG files written by libpng for the tests: each colour type and depth,
// interlaced or not, with a transparent colour, a resolution, a gamma and
// a title or not, cut short or whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// A PNG file of width x height pixels written by libpng, each pixel's
// samples varying with its place; "cut" bytes are left off the end.
struct TPngCase {
  const char* name;
  int colorType, bitDepth, interlace;
  bool transparentColour, resolution;
  size_t cut;
  // A gAMA chunk of 1/2.2 and a tEXt chunk "Title".
  bool gammaAndTitle = false;
};

std::vector<uint8_t> WritePng(const TPngCase& c, int width, int height);

}  // namespace testing_support
