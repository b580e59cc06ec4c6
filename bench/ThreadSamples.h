// Where a program's threads stand, for the benchmarks under Wine, where
// the host's profilers see no names in Windows code: a thread's frames
// walked from its context (each frame as module+offset), all threads
// printed at once (a program that answers nothing), and a thread sampled
// every few ms, each sample a line of frames appended to a file, which
// bench/samples_report.py turns into the functions the time went to.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/StackWalk.h"

namespace thread_samples {

// The frames of a thread (not the caller's), innermost first.
inline std::vector<DWORD64> Frames(HANDLE thread, int most = 64) {
  // Nothing is allocated while the thread stands: it may hold the heap's
  // lock.
  std::vector<DWORD64> frames;
  frames.reserve(size_t(most));
  if (SuspendThread(thread) == DWORD(-1)) return frames;
  CONTEXT c{};
  c.ContextFlags = CONTEXT_FULL;
  if (GetThreadContext(thread, &c)) stack_walk::WalkFrames(c, most, [&](DWORD64 frame) { frames.push_back(frame); });
  ResumeThread(thread);
  return frames;
}

// "module+0xoffset" of an address, or the address alone.
inline std::string FrameName(DWORD64 address) {
  HMODULE module = nullptr;
  char text[MAX_PATH + 32] = {};
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(address), &module)) {
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(address));
    return text;
  }
  char path[MAX_PATH] = "?";
  GetModuleFileNameA(module, path, sizeof(path));
  const char* name = std::max(std::strrchr(path, '\\'), std::strrchr(path, '/'));
  std::snprintf(text, sizeof(text), "%s+0x%llx", name ? name + 1 : path,
                static_cast<unsigned long long>(address - reinterpret_cast<DWORD64>(module)));
  return text;
}

// Where each thread of this process but the caller stands, frame by frame.
inline void PrintThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId()) continue;
    HANDLE thread = OpenThread(THREAD_ALL_ACCESS, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    std::printf("  thread %lx\n", entry.th32ThreadID);
    for (DWORD64 frame : Frames(thread)) std::printf("    %s\n", FrameName(frame).c_str());
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  std::fflush(stdout);
}

// Samples a thread every periodMs while it lives, each sample a line
// "tag frame frame ..." appended to the file at path (nothing without a
// path).
class TSampler {
 public:
  TSampler(const char* path, DWORD threadId, const std::string& tag, int periodMs = 3) {
    if (!path || !*path) return;
    file_ = std::fopen(path, "a");
    thread_ = OpenThread(THREAD_ALL_ACCESS, FALSE, threadId);
    if (!file_ || !thread_) return;
    sampler_ = std::thread([this, tag, periodMs] {
      while (!stop_) {
        std::string line = tag;
        for (DWORD64 frame : Frames(thread_)) line += " " + FrameName(frame);
        std::fprintf(file_, "%s\n", line.c_str());
        Sleep(DWORD(periodMs));
      }
    });
  }
  ~TSampler() {
    stop_ = true;
    if (sampler_.joinable()) sampler_.join();
    if (thread_) CloseHandle(thread_);
    if (file_) std::fclose(file_);
  }
  TSampler(const TSampler&) = delete;
  TSampler& operator=(const TSampler&) = delete;

 private:
  FILE* file_ = nullptr;
  HANDLE thread_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread sampler_;
};

}  // namespace thread_samples
