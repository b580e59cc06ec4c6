// Whether the texts of a picture read: the contrast of a text with what
// lies behind it, as the web's accessibility guidelines count it (the
// relative luminances of the two colours, each plus 0.05, divided), at
// least 4.5, or 3 for large text (14 points bold, 18 points otherwise).
//
// A text region is measured in a picture as a person sees it: its most
// common colour is the background, every pixel far enough from it is ink.
// Each row of ink counts with its strongest pixel (a glyph's core, not its
// smoothed edge), and the text's contrast is that of the weakest rows but
// a quarter: those hold only the smoothed tips of the glyphs (above and
// below each line of text). A gradient text is thus as readable as its
// weakest band a quarter of its height high.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/driver/Driver.h"

namespace readability {

constexpr double kNormalText = 4.5;
constexpr double kLargeText = 3.0;

// Contrast ratio of two colours (0x00RRGGBB).
inline double Contrast(uint32_t a, uint32_t b) {
  auto luminance = [](uint32_t rgb) {
    auto linear = [](uint32_t c) {
      const double v = double(c & 0xFF) / 255;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Region {
  const char* What;
  RECT Bounds;  // in the picture
  double Needed;
};

struct Reading {
  bool HasText = false;
  uint32_t Background = 0;
  double Contrast = 0;
};

// Pixels closer to the background than this are not ink.
constexpr double kInk = 1.25;

inline Reading Read(const driver::Picture& picture, const RECT& r) {
  Reading reading;
  const int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
  const int right = std::min<int>(picture.Width, r.right), bottom = std::min<int>(picture.Height, r.bottom);
  std::map<uint32_t, int> counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++counts[picture.At(x, y)];
  if (counts.empty()) return reading;
  reading.Background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  std::vector<double> rows;
  for (int y = top; y < bottom; ++y) {
    double best = 0;
    for (int x = left; x < right; ++x) best = std::max(best, Contrast(picture.At(x, y), reading.Background));
    if (best >= kInk) rows.push_back(best);
  }
  if (rows.empty()) return reading;
  reading.HasText = true;
  std::sort(rows.begin(), rows.end());
  reading.Contrast = rows[rows.size() / 4];
  return reading;
}

inline String Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

// Every region shows text, and its text reads.
inline void ExpectReadable(const driver::Picture& picture, const std::vector<Region>& regions, const char* shot) {
  for (const Region& region : regions) {
    const Reading reading = Read(picture, region.Bounds);
    EXPECT_TRUE(reading.HasText) << shot << ": no text in " << region.What;
    EXPECT_GE(reading.Contrast, region.Needed)
        << shot << ": " << region.What << " reads at " << reading.Contrast << ":1 on #" << Hex(reading.Background);
  }
}

// The rectangle of a window's client rectangle part (client coordinates of
// window) in a picture of the top-level window frame.
inline RECT InPicture(HWND frame, HWND window, int left, int top, int width, int height) {
  const RECT bounds = driver::WindowBounds(frame);
  POINT p{left, top};
  ClientToScreen(window, &p);
  return RECT{p.x - bounds.left, p.y - bounds.top, p.x - bounds.left + width, p.y - bounds.top + height};
}

// A dialog's message: a message dialog's text right of its icon and above
// its buttons; a system box's text control.
inline std::vector<Region> DialogTexts(HWND box) {
  if (driver::WindowClass(box) == "TMessageForm") {
    const RECT client = driver::ClientBounds(box);
    HWND button = driver::FindChild(box, "TButton");
    RECT b{};
    GetWindowRect(button, &b);
    POINT top{0, b.top};
    ScreenToClient(box, &top);
    return {{"the dialog's message", InPicture(box, box, 56, 4, client.right - 60, top.y - 8), kNormalText}};
  }
  for (HWND child : driver::Descendants(box))
    if (driver::WindowClass(child) == "Static" && !driver::WindowText(child).empty()) {
      const RECT r = driver::ClientBounds(child);
      return {{"the box's message", InPicture(box, child, 0, 0, r.right, r.bottom), kNormalText}};
    }
  return {};
}

}  // namespace readability
