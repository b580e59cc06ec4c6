// The contrast of two colours as the web's accessibility guidelines count
// it: the relative luminances of the two, each plus 0.05, divided (1 to
// 21). Text reads at 4.5 and more, large text (14 points bold, 18 points
// otherwise) at 3, a control's outline at 3. Portable: the painters and
// the framed controls choose text colours that read with it, the skin
// generator picks its colours with it, and the picture checks measure with
// it (tools/ColorContrast.h). Colours are 0x00RRGGBB (ReadableOnBgr takes
// GDI's order); only Luminance and Contrast care about the channels' order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace colorcontrast {

constexpr double kNormalText = 4.5;
constexpr double kLargeText = 3.0;
constexpr double kOutline = 3.0;
// Below this a text is not read at all, whatever its size: where a colour
// given for text falls under it, the text is drawn in one that reads.
constexpr double kLegible = 2.0;

// Relative luminance of 0x00RRGGBB, 0 (black) to 1 (white).
inline double Luminance(uint32_t rgb) {
  auto linear = [](uint32_t c) {
    const double v = double(c & 0xFF) / 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// Contrast ratio of two colours (0x00RRGGBB).
inline double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// a moved toward b by t (0 gives a, 1 gives b), each channel rounded.
inline uint32_t Mix(uint32_t a, uint32_t b, double t) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
    mixed |= uint32_t(std::clamp(std::lround(from + (to - from) * t), 0L, 255L)) << shift;
  }
  return mixed;
}

// The colour nearest wanted that reads (at least needed) on every colour
// of a ground that runs from light to dark (a glossy face; both the same
// for a flat one): wanted itself when it reads, else wanted moved toward
// black or white, whichever the ground's middle stands farther from, by
// twentieths until it does. A ground of middle grey, where nothing reads,
// gets black or white.
inline uint32_t ReadableOn(uint32_t light, uint32_t dark, uint32_t wanted, double needed) {
  const uint32_t toward = Luminance(Mix(light, dark, 0.5)) > 0.18 ? 0x000000 : 0xFFFFFF;
  for (int step = 0; step <= 20; ++step) {
    const uint32_t c = Mix(wanted, toward, step / 20.0);
    if (std::min(Contrast(c, light), Contrast(c, dark)) >= needed) return c;
  }
  return toward;
}

// ReadableOn for colours in the order GDI keeps them, 0x00BBGGRR.
inline uint32_t ReadableOnBgr(uint32_t light, uint32_t dark, uint32_t wanted, double needed) {
  const auto swapped = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
  return swapped(ReadableOn(swapped(light), swapped(dark), swapped(wanted), needed));
}

}  // namespace colorcontrast
