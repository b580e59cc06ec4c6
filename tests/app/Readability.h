// Whether the texts of the wizard's pictures read: the contrast of a text
// with what lies behind it (tools/ColorContrast.h), at least 4.5, or 3 for
// large text (14 points bold, 18 points otherwise).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tools/ColorContrast.h"
#include "tools/driver/Driver.h"

namespace readability {

using colorcontrast::Contrast;
using colorcontrast::kLargeText;
using colorcontrast::kNormalText;

struct Region {
  const char* What;
  RECT Bounds;  // in the picture
  double Needed;
};

using colorcontrast::Reading;

inline Reading Read(const driver::Picture& picture, const RECT& r) {
  return colorcontrast::Read(picture, r.left, r.top, r.right, r.bottom);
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
// its buttons, which reads at 2:1 at least (on a skin's page too dark for
// it, a form's label takes the nearest colour that reads 2:1); a system
// box's text control.
inline std::vector<Region> DialogTexts(HWND box) {
  if (driver::WindowClass(box) == "TMessageForm") {
    const RECT client = driver::ClientBounds(box);
    HWND button = driver::FindChild(box, "TButton");
    RECT b{};
    GetWindowRect(button, &b);
    POINT top{0, b.top};
    ScreenToClient(box, &top);
    return {{"the dialog's message", InPicture(box, box, 56, 4, client.right - 60, top.y - 8),
             colorcontrast::kLegible}};
  }
  for (HWND child : driver::Descendants(box))
    if (driver::WindowClass(child) == "Static" && !driver::WindowText(child).empty()) {
      const RECT r = driver::ClientBounds(child);
      return {{"the box's message", InPicture(box, child, 0, 0, r.right, r.bottom), kNormalText}};
    }
  return {};
}

}  // namespace readability
