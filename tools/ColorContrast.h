// How the picture checks measure the text of a picture, with the contrast
// of platform/ColorContrast.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/ColorContrast.h"

namespace colorcontrast {

struct Reading {
  bool HasText = false;
  uint32_t Background = 0;
  double Contrast = 0;
};

// Pixels closer to the background than this are not ink.
constexpr double kInk = 1.25;

// Measures a text region (left, top, right, bottom) of a picture as a
// person sees it. Each row's most common colour is what lies behind its
// text (a glossy face changes from row to row), every pixel far enough from
// it is ink. Each row of ink counts with its strongest pixel (a glyph's
// core, not its smoothed edge), and the text's contrast is that of the
// weakest rows but a quarter: those hold only the smoothed tips of the
// glyphs (above and below each line of text). A gradient text is thus as
// readable as its weakest band a quarter of its height high. The picture
// has Width, Height and At(x, y), a pixel as 0x00RRGGBB; the reading's
// Background is the region's most common colour.
template <typename Picture>
Reading Read(const Picture& picture, int left, int top, int right, int bottom) {
  Reading reading;
  left = std::max(0, left), top = std::max(0, top);
  right = std::min<int>(picture.Width, right), bottom = std::min<int>(picture.Height, bottom);
  const auto mostCommon = [](const std::map<uint32_t, int>& counts) {
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
  };
  std::map<uint32_t, int> counts;
  std::vector<double> rows;
  for (int y = top; y < bottom; ++y) {
    std::map<uint32_t, int> row;
    for (int x = left; x < right; ++x) ++row[picture.At(x, y)], ++counts[picture.At(x, y)];
    if (row.empty()) continue;
    const uint32_t behind = mostCommon(row);
    double best = 0;
    for (int x = left; x < right; ++x) best = std::max(best, Contrast(picture.At(x, y), behind));
    if (best >= kInk) rows.push_back(best);
  }
  if (counts.empty()) return reading;
  reading.Background = mostCommon(counts);
  if (rows.empty()) return reading;
  reading.HasText = true;
  std::sort(rows.begin(), rows.end());
  reading.Contrast = rows[rows.size() / 4];
  return reading;
}

}  // namespace colorcontrast
