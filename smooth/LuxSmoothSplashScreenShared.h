// What the splash screen's files share (LuxSmoothSplashScreen.cpp, the
// component; LuxSmoothSplashScreenContent.cpp, what it shows;
// LuxSmoothSplashScreenWindow.cpp, its layered window).
#pragma once

#include <windows.h>

#include <cmath>

#include "platform/OsFiles.h"

namespace splash_shared {

// Posted to the window: repaint what a cleared list left stale.
constexpr UINT kRefreshMessage = WM_APP + 0x51;

// Round to nearest, ties to even, as the platform's Round.
inline int RoundEven(double v) { return int(std::nearbyint(v)); }

// A fade's pause: what is left of delayMs since the step began, which
// its push has used up in part (or whole, where pushing is slow).
class TFadeStep {
 public:
  void SleepRest(int delayMs) const {
    const double spent = os::ElapsedMs() - start_;
    if (spent < delayMs - 0.5) Sleep(DWORD(delayMs - spent + 0.5));
  }

 private:
  double start_ = os::ElapsedMs();
};

// The extent that a border of width w takes inside the edge.
inline int BorderExtent(int width) { return width == 1 ? 1 : (width + 1) / 2; }

}  // namespace splash_shared
