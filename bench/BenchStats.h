// What the benchmarks share to report their figures: a monotonic clock in
// milliseconds, the median of a run's samples, and the alternating order
// of a measure and its peer.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The middle sample (the upper one of an even count); 0 without samples.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The two sides of a round, the first one first in even rounds: neither
// side always runs in the other's wake.
template <typename First, typename Second>
void InAlternateOrder(int round, First first, Second second) {
  if (round % 2 == 0) {
    first();
    second();
  } else {
    second();
    first();
  }
}
