#include "app/SplashSchedule.h"

#include <utility>

TSplashSchedule::TSplashSchedule(uint32_t percent, TSleep sleep) : percent_(percent), sleep_(std::move(sleep)) {}

void TSplashSchedule::Wait(uint32_t ms) {
  const double share = double(ms) * percent_ / 100;
  if (share >= 1) sleep_(uint32_t(share));
}
