// What the shell views' key benchmarks share: the person outside the
// program (bench/shell_keys.py, which clicks and presses Down every 50 ms
// through the X server, whether or not the program has handled the keys
// before), the program's handling of each Down, and each press's wait
// matched press by press, from its sending to the moment the view has
// handled it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchStats.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/Controls.h"

namespace shell_keys {

// Seconds since 1970, as the person writes them down.
inline double EpochSeconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return double((uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - 116444736000000000ull) / 1e7;
}

// Runs what on the main thread, from the person's thread, and answers it.
template <class F>
auto OnUi(F what) {
  decltype(what()) answer{};
  Synchronize([&] { answer = what(); });
  return answer;
}

inline void OnUiDo(const std::function<void()>& what) { Synchronize(what); }

// Looks at done (on the main thread) every 10 ms until it holds or limit
// ms have passed; answers it.
inline bool WaitUntil(double limit, const std::function<bool()>& done) {
  const double start = NowMs();
  for (;;) {
    if (OnUi(done)) return true;
    if (NowMs() - start > limit) return false;
    Sleep(10);
  }
}

// The person, outside the program: orders go to shell_keys.py.
class TPerson {
 public:
  explicit TPerson(std::wstring folder) : folder_(std::move(folder)) {}
  void Click(TPoint p, int count = 1) const {
    Order("click " + std::to_string(p.X) + " " + std::to_string(p.Y) + " " + std::to_string(count));
  }
  void Press(const char* key) const { Order(std::string("press ") + key); }
  void Quit() const { Order("quit"); }
  void Order(const std::string& text) const {
    FILE* f = _wfopen((folder_ + L"\\orders").c_str(), L"ab");
    if (!f) return;
    std::fputs((text + "\n").c_str(), f);
    std::fclose(f);
  }
  const std::wstring& Folder() const { return folder_; }

 private:
  std::wstring folder_;
};

// The moments the watched windows had handled a key-down of Down, in the
// order they came: when the window's procedure returned from it, with
// everything it did meanwhile (a selection moved, a folder loaded). A
// key-down a watched window hands on to another watched one (an inner
// edit to its box) counts once, when the first returns.
class THandledKeys {
 public:
  // Watches window and every window inside it (main thread).
  void Watch(HWND window) {
    SetWindowSubclass(window, Procedure, 1, DWORD_PTR(this));
    EnumChildWindows(
        window,
        [](HWND child, LPARAM self) {
          SetWindowSubclass(child, Procedure, 1, DWORD_PTR(self));
          return TRUE;
        },
        LPARAM(this));
  }
  void Watch(TWinControl* control) { Watch(control->Handle()); }
  // A key-down of Down handled now (a window outside the watched ones).
  void Take() {
    const double at = EpochSeconds();
    std::lock_guard<std::mutex> lock(mutex_);
    handled_.push_back(at);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_.size();
  }
  std::vector<double> Since(size_t first) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<double>(handled_.begin() + std::ptrdiff_t(std::min(first, handled_.size())), handled_.end());
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    if (message != WM_KEYDOWN || wParam != VK_DOWN) return DefSubclassProc(window, message, wParam, lParam);
    auto* keys = reinterpret_cast<THandledKeys*>(self);
    ++keys->depth_;
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (--keys->depth_ == 0) keys->Take();
    return result;
  }

  std::mutex mutex_;
  std::vector<double> handled_;
  int depth_ = 0;  // main thread
};

inline THandledKeys handledKeys;

// A stretch of Down pressed from its making until Stop, one key every
// 50 ms, handled or not: the n-th key sent is matched with the n-th
// key-down handled (the program handles its input in the order it came).
// Stop answers each press's wait in ms.
class TKeyStretch {
 public:
  explicit TKeyStretch(const TPerson& person) : person_(person), stretch_(std::to_string(++stretches)) {
    first_ = handledKeys.Count();
    person_.Order("keys " + stretch_);
  }
  std::vector<double> Stop() {
    person_.Order("stop " + stretch_);
    const std::wstring tail(stretch_.begin(), stretch_.end());
    const std::wstring done = person_.Folder() + L"\\done-" + tail;
    for (int i = 0; i < 500 && GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
    std::vector<double> sent;
    FILE* f = _wfopen((person_.Folder() + L"\\sent-" + tail).c_str(), L"r");
    for (double at = 0; f && std::fscanf(f, "%lf", &at) == 1;) sent.push_back(at);
    if (f) std::fclose(f);
    // The presses still waiting in the program's queue, handled.
    const double limit = NowMs() + 120000;
    while (handledKeys.Count() - first_ < sent.size() && NowMs() < limit) Sleep(10);
    const std::vector<double> handled = handledKeys.Since(first_);
    std::vector<double> waits;
    for (size_t i = 0; i < sent.size() && i < handled.size(); ++i) waits.push_back((handled[i] - sent[i]) * 1000);
    // Keys the program never handled (or handled twice) leave the match
    // in doubt.
    if (handled.size() != sent.size())
      std::printf("  (stretch %s: %zu keys sent, %zu seen handled)\n", stretch_.c_str(), sent.size(), handled.size());
    return waits;
  }

 private:
  static inline int stretches = 0;
  const TPerson& person_;
  std::string stretch_;
  size_t first_ = 0;
};

}  // namespace shell_keys
