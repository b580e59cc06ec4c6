#include "app/SplashSchedule.h"

#include <utility>

TSplashSchedule::TSplashSchedule(uint32_t percent, TClock clock, TSleep sleep, std::function<void()> prepare,
                                 double prepareMs)
    : percent_(percent),
      clock_(std::move(clock)),
      sleep_(std::move(sleep)),
      prepare_(std::move(prepare)),
      prepareMs_(prepareMs) {}

void TSplashSchedule::Wait(uint32_t ms) {
  const double due = clock_() + double(ms) * percent_ / 100;
  if (prepare_ && due - clock_() >= prepareMs_) std::exchange(prepare_, nullptr)();
  const double left = due - clock_();
  if (left >= 1) sleep_(uint32_t(left));
}
