// The splash sequence's clock. Each wait ends where the waits so far add
// up to, counted from the sequence's start: the drawing and pushing done
// between two waits come out of the wait that follows, so the lines and
// the progress keep the sequence's own rhythm instead of running late by
// what each step costs. A step that overruns its wait is caught up by the
// waits after it (they sleep less, or not at all). The first wait with
// enough time left runs the preparation (what the wizard's pages will
// need) before it sleeps the rest.
#pragma once

#include <cstdint>
#include <functional>

class TSplashSchedule {
 public:
  using TClock = std::function<double()>;  // milliseconds, from any origin
  using TSleep = std::function<void(uint32_t ms)>;

  // percent (0 to 100) shortens every wait to that share (the test
  // switch); prepare runs once, in a wait that has at least prepareMs left.
  TSplashSchedule(uint32_t percent, TClock clock, TSleep sleep, std::function<void()> prepare = nullptr,
                  double prepareMs = 500);

  // Waits until the waits so far add up; false when that moment had
  // already passed as the wait began (the step after it is late).
  bool Wait(uint32_t ms);
  // The sequence counts from ms on the clock (a moment before it was
  // made) instead of from its making: what was done since, while the
  // splash already showed, comes out of the first waits.
  void CountFrom(double ms) { start_ = ms; }

 private:
  double Remaining() const { return start_ + due_ - clock_(); }

  uint32_t percent_;
  TClock clock_;
  TSleep sleep_;
  std::function<void()> prepare_;
  double prepareMs_;
  double start_;
  double due_ = 0;
};
