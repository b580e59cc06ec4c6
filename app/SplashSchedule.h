// The splash sequence's status lines and its waits, with the test switch
// that shortens them.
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

// A status line of the splash: its HTML text, the wait after it, and the
// progress reached then.
struct TSplashLine {
  const char* Html;
  uint32_t SleepMs;
  int Progress;
};
extern const TSplashLine kSplashLines[5];
// The one line left once the status lines are cleared.
extern const char kSplashStartingHtml[];
