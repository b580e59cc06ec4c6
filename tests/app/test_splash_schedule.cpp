// The splash sequence's clock, on a clock of the test's own: sleeping and
// working move it, and the sleeps asked are recorded.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/SplashSchedule.h"

namespace {

struct TClockedSchedule {
  explicit TClockedSchedule(uint32_t percent = 100, std::function<void()> prepare = nullptr)
      : schedule(
            percent, [this] { return now; },
            [this](uint32_t ms) {
              sleeps.push_back(ms);
              now += ms;
            },
            std::move(prepare)) {}
  double now = 1000;  // any origin
  std::vector<uint32_t> sleeps;
  TSplashSchedule schedule;
};

// Each wait sleeps its whole length, whatever the work done before it
// took: the status lines stay up as long as their pauses say.
TEST(SplashSchedule, EachWaitSleepsItsWholeLength) {
  const std::vector<std::pair<double, uint32_t>> steps = {{40, 1000}, {30, 1500}, {300, 1}, {0, 2000}, {15, 1}};
  TClockedSchedule clocked;
  std::vector<uint32_t> expected;
  for (const auto& [work, wait] : steps) {
    clocked.now += work;
    clocked.schedule.Wait(wait);
    expected.push_back(wait);
  }
  EXPECT_EQ(clocked.sleeps, expected);
}

TEST(SplashSchedule, TheTestSwitchShortensEveryWaitToItsShare) {
  TClockedSchedule half(50);
  half.schedule.Wait(1000);
  half.schedule.Wait(3);
  half.schedule.Wait(1);
  EXPECT_EQ(half.sleeps, (std::vector<uint32_t>{500, 1}));

  TClockedSchedule none(0);
  for (uint32_t ms : {1000u, 1500u, 1u}) none.schedule.Wait(ms);
  EXPECT_TRUE(none.sleeps.empty());
}

// The preparation runs once, in the first wait with time enough for it,
// and what it takes comes out of that wait.
TEST(SplashSchedule, ThePreparationRunsOnceInTheFirstLongWait) {
  int prepared = 0;
  TClockedSchedule* self = nullptr;
  TClockedSchedule clocked(100, [&] {
    ++prepared;
    self->now += 120;
  });
  self = &clocked;
  clocked.schedule.Wait(1);
  EXPECT_EQ(prepared, 0);
  clocked.schedule.Wait(1000);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(clocked.sleeps.back(), 1000u - 120);
  clocked.schedule.Wait(2000);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(clocked.sleeps.back(), 2000u);

  int never = 0;
  TClockedSchedule off(0, [&] { ++never; });
  off.schedule.Wait(1000);
  EXPECT_EQ(never, 0);
}

}  // namespace
