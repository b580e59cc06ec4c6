// The process's processor time, for the Windows benchmarks.
#pragma once

#include <windows.h>

#include <cstdint>

// The process's processor time so far (kernel and user), in milliseconds.
// The system counts it in ticks of 10 ms or more: read it over many runs.
inline double ProcessorMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
  return double(ticks(kernel) + ticks(user)) / 10000.0;
}
