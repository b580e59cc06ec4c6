// The splash sequence's waits, with the sleeps asked recorded.
#include <gtest/gtest.h>

#include <vector>

#include "app/SplashSchedule.h"

namespace {

struct TRecordedSchedule {
  explicit TRecordedSchedule(uint32_t percent = 100)
      : schedule(percent, [this](uint32_t ms) { sleeps.push_back(ms); }) {}
  std::vector<uint32_t> sleeps;
  TSplashSchedule schedule;
};

// Each wait sleeps its whole length: the status lines stay up as long as
// their pauses say.
TEST(SplashSchedule, EachWaitSleepsItsWholeLength) {
  const std::vector<uint32_t> waits = {1000, 1500, 2000, 1000, 1500, 2000, 1, 1};
  TRecordedSchedule recorded;
  for (uint32_t ms : waits) recorded.schedule.Wait(ms);
  EXPECT_EQ(recorded.sleeps, waits);
}

TEST(SplashSchedule, TheTestSwitchShortensEveryWaitToItsShare) {
  TRecordedSchedule half(50);
  half.schedule.Wait(1000);
  half.schedule.Wait(3);
  half.schedule.Wait(1);
  EXPECT_EQ(half.sleeps, (std::vector<uint32_t>{500, 1}));

  TRecordedSchedule none(0);
  for (uint32_t ms : {1000u, 1500u, 1u}) none.schedule.Wait(ms);
  EXPECT_TRUE(none.sleeps.empty());
}

}  // namespace
