// What the benchmarks share to report their figures: a monotonic clock in
// milliseconds and the median of a run's samples.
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
