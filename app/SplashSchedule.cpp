#include "app/SplashSchedule.h"

#include <utility>

TSplashSchedule::TSplashSchedule(uint32_t percent, TClock clock, TSleep sleep, std::function<void()> prepare,
                                 double prepareMs)
    : percent_(percent),
      clock_(std::move(clock)),
      sleep_(std::move(sleep)),
      prepare_(std::move(prepare)),
      prepareMs_(prepareMs),
      start_(clock_()) {}

bool TSplashSchedule::Wait(uint32_t ms) {
  due_ += double(ms) * percent_ / 100;
  if (prepare_ && Remaining() >= prepareMs_) std::exchange(prepare_, nullptr)();
  const double left = Remaining();
  if (left >= 1) sleep_(uint32_t(left));
  return left >= 0;
}
