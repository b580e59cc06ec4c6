// The splash sequence's waits. Each wait lasts its whole length from when
// it is asked, whatever the drawing before it took. The first wait with
// enough time left runs the preparation (what the wizard's pages will
// need) and sleeps the rest of its length.
#pragma once

#include <cstdint>
#include <functional>

class TSplashSchedule {
 public:
  using TClock = std::function<double()>;  // milliseconds, from any origin
  using TSleep = std::function<void(uint32_t ms)>;

  // percent (0 to 100) shortens every wait to that share (the test
  // switch); prepare runs once, in a wait of at least prepareMs.
  TSplashSchedule(uint32_t percent, TClock clock, TSleep sleep, std::function<void()> prepare = nullptr,
                  double prepareMs = 500);

  // Waits ms (its share), the preparation included when it runs here.
  void Wait(uint32_t ms);

 private:
  uint32_t percent_;
  TClock clock_;
  TSleep sleep_;
  std::function<void()> prepare_;
  double prepareMs_;
};
