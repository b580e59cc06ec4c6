#include "app/StartTimeline.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace timeline {

namespace {

struct TLog {
  FILE* File = nullptr;
  double StartMs = 0;  // the first mark's distance from the process's creation
  LARGE_INTEGER Frequency{}, First{};
};

uint64_t FileTimeTicks(const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

TLog& Log() {
  static TLog log = [] {
    TLog l;
    char path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("QE_SETUP_TIMELINE", path, sizeof path);
    if (n == 0 || n >= sizeof path || !(l.File = std::fopen(path, "ab"))) return l;
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    QueryPerformanceFrequency(&l.Frequency);
    QueryPerformanceCounter(&l.First);
    l.StartMs = double(FileTimeTicks(now) - FileTimeTicks(created)) / 10000.0;
    return l;
  }();
  return log;
}

}  // namespace

void Mark(const char* what) {
  TLog& log = Log();
  if (!log.File) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  const double ms = log.StartMs + double(now.QuadPart - log.First.QuadPart) * 1000.0 / double(log.Frequency.QuadPart);
  // Wine counts no private bytes: the commit charge stands for them.
  const double mb = double(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1048576.0;
  // The processor time of the process so far: a step that takes much
  // longer than its share of it waited (on the server, the display).
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const double cpuMs = double(FileTimeTicks(kernel) + FileTimeTicks(user)) / 10000.0;
  std::fprintf(log.File, "%9.1f %6.1f %6.1f %8.1f %s\n", ms, mb, double(memory.WorkingSetSize) / 1048576.0, cpuMs,
               what);
  std::fflush(log.File);
}

}  // namespace timeline
