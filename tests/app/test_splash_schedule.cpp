// The splash sequence's clock, on a clock of the test's own: sleeping and
// working move it, and the sleeps asked are recorded.
#include <gtest/gtest.h>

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

// Each row: the work done before each wait and the wait asked; the sleeps
// that make every wait end where the waits add up to.
TEST(SplashSchedule, WaitsEndWhereTheWaitsAddUpToWhatEverTheWorkBetweenThem) {
  struct TStep {
    double Work;
    uint32_t Wait;
    uint32_t Sleep;  // 0: no sleep at all
  };
  const std::vector<std::vector<TStep>> cases = {
      // Cheap steps: each sleep is its wait less the work before it.
      {{40, 1000, 960}, {30, 1500, 1470}, {10, 2000, 1990}},
      // A step that overruns its wait: the next waits make up for it.
      {{0, 1000, 1000}, {15, 1, 0}, {15, 1, 0}, {5, 100, 67}},
      // Far behind: no sleep until the schedule is caught up.
      {{300, 1, 0}, {0, 100, 0}, {0, 250, 51}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    TClockedSchedule clocked;
    const double start = clocked.now;
    double due = 0;
    for (const TStep& step : cases[c]) {
      clocked.now += step.Work;
      const size_t before = clocked.sleeps.size();
      clocked.schedule.Wait(step.Wait);
      due += step.Wait;
      if (step.Sleep == 0) {
        EXPECT_EQ(clocked.sleeps.size(), before) << "case " << c;
      } else {
        ASSERT_EQ(clocked.sleeps.size(), before + 1) << "case " << c;
        EXPECT_EQ(clocked.sleeps.back(), step.Sleep) << "case " << c;
        EXPECT_EQ(clocked.now, start + due) << "case " << c;
      }
    }
  }
}

// A wait tells whether its moment was still to come: the steps after the
// late ones are skipped until the schedule has caught up.
TEST(SplashSchedule, AWaitWhoseMomentHasPassedSaysSo) {
  struct TStep {
    double Work;  // before the wait
    uint32_t Wait;
    bool OnTime;
  };
  const std::vector<std::vector<TStep>> cases = {
      {{0, 1, true}, {0, 1, true}, {0.5, 1, true}},
      // Drawing a step takes 3.5 ms of 1 ms steps: the next three are late.
      {{0, 1, true}, {3.5, 1, false}, {0, 1, false}, {0, 1, false}, {0, 1, true}, {3.5, 1, false}},
      // Behind by more than the next wait: that wait is late too.
      {{1500, 1000, false}, {0, 1000, true}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    TClockedSchedule clocked;
    for (size_t i = 0; i < cases[c].size(); ++i) {
      clocked.now += cases[c][i].Work;
      EXPECT_EQ(clocked.schedule.Wait(cases[c][i].Wait), cases[c][i].OnTime) << "case " << c << " step " << i;
    }
  }
}

// Counted from when the splash's fade-in was given to end: what the
// fade-in and the form took beyond that comes out of the first waits.
TEST(SplashSchedule, CountedFromAnEarlierMomentTheWorkSinceComesOutOfTheFirstWaits) {
  struct TCase {
    double Since;  // how long before the first wait the count starts
    std::vector<uint32_t> Sleeps;
  } cases[] = {
      {300, {700, 1500}},
      {1200, {1300}},  // past the first wait: the second makes up for it
  };
  for (const TCase& c : cases) {
    TClockedSchedule clocked;
    clocked.schedule.CountFrom(clocked.now - c.Since);
    clocked.schedule.Wait(1000);
    clocked.schedule.Wait(1500);
    EXPECT_EQ(clocked.sleeps, c.Sleeps) << c.Since;
  }
}

TEST(SplashSchedule, TheTestSwitchShortensEveryWaitToItsShare) {
  TClockedSchedule half(50);
  half.schedule.Wait(1000);
  half.schedule.Wait(1);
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
  EXPECT_EQ(clocked.sleeps.back(), 1000u + 1 - 1 - 120);
  clocked.schedule.Wait(2000);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(clocked.sleeps.back(), 2000u);

  int never = 0;
  TClockedSchedule off(0, [&] { ++never; });
  off.schedule.Wait(1000);
  EXPECT_EQ(never, 0);
}

}  // namespace
