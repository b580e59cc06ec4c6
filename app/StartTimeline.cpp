#include "app/StartTimeline.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "platform/OsFiles.h"

namespace timeline {

namespace {

struct TLog {
  FILE* File = nullptr;
  double StartMs = 0;  // the first mark's distance from the process's creation
  double FirstMs = 0;  // the first mark, on the process's elapsed clock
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
    l.FirstMs = os::ElapsedMs();
    l.StartMs = double(FileTimeTicks(now) - FileTimeTicks(created)) / 10000.0;
    return l;
  }();
  return log;
}

}  // namespace

void Mark(const char* what) {
  TLog& log = Log();
  if (!log.File) return;
  const double clockMs = os::ElapsedMs();
  const double ms = log.StartMs + clockMs - log.FirstMs;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  // Wine counts no private bytes: the commit charge stands for them.
  const double mb = double(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1048576.0;
  // The processor time of the process so far: a step that takes much
  // longer than its share of it waited (on the server, the display).
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const double cpuMs = double(FileTimeTicks(kernel) + FileTimeTicks(user)) / 10000.0;
  std::fprintf(log.File, "%9.1f %6.1f %6.1f %8.1f %.1f %s\n", ms, mb, double(memory.WorkingSetSize) / 1048576.0,
               cpuMs, clockMs, what);
  std::fflush(log.File);
}

bool On() { return Log().File != nullptr; }

}  // namespace timeline
