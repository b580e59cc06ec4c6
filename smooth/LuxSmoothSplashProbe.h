// What the program's start-up timeline, the benchmarks and the tests watch
// of a splash beyond its published face: each push of its layered buffer,
// with the constant alpha it goes out with, and when its fade-in was due to
// end. Not for the splash's users.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "smooth/LuxSmoothSplashScreen.h"

class TLuxSplashProbe {
 public:
  using TPushHandler = std::function<void(TGPBitmap& buffer, uint8_t alpha)>;

  // Called before each push of the layered buffer.
  static void SetOnPush(TLuxSmoothSplashScreen& splash, TPushHandler handler) {
    splash.onPushLayered_ = std::move(handler);
  }
  static const TPushHandler& OnPush(const TLuxSmoothSplashScreen& splash) { return splash.onPushLayered_; }
  // On the clock of os::ElapsedMs: the moment the window showed plus the
  // pauses of its fade-in steps (what their pushes cost beyond them makes
  // the fade end later); 0 until it shows.
  static double FadeInEndsAtMs(const TLuxSmoothSplashScreen& splash) { return splash.fadeInEndsAtMs_; }
};
