// What the splash screen's files share (LuxSmoothSplashScreen.cpp, the
// component; LuxSmoothSplashScreenContent.cpp, what it shows;
// LuxSmoothSplashScreenWindow.cpp, its layered window).
#pragma once

#include <windows.h>

#include <cmath>

namespace splash_shared {

// Round to nearest, ties to even, as the platform's Round.
inline int RoundEven(double v) { return int(std::nearbyint(v)); }

// The extent that a border of width w takes inside the edge.
inline int BorderExtent(int width) { return width == 1 ? 1 : (width + 1) / 2; }

}  // namespace splash_shared
