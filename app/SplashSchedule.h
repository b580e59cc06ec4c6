// The splash sequence's waits, and the test switch that shortens them.
#pragma once

#include <cstdint>
#include <functional>

class TSplashSchedule {
 public:
  using TSleep = std::function<void(uint32_t ms)>;

  // percent (0 to 100) shortens every wait to that share (the test
  // switch).
  TSplashSchedule(uint32_t percent, TSleep sleep);

  // Sleeps ms (its share); a share under a millisecond is no wait.
  void Wait(uint32_t ms);

 private:
  uint32_t percent_;
  TSleep sleep_;
};
