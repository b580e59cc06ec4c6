// What a person does to a program and how soon it answers, for the window
// tests and the benchmarks: clicks delivered as input, the screen point of
// a tree node's button, and a probe key that measures how long input waits
// in the program's queue.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"

namespace responsive_input {

inline double NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Left clicks (count of them, a double click for two) at a screen point,
// as input; not waited for.
inline void ClickAt(TPoint p, int count = 1) {
  SetCursorPos(p.X, p.Y);
  INPUT inputs[5] = {};
  const int used = 1 + 2 * std::clamp(count, 1, 2);
  for (int i = 0; i < used; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dx = LONG(p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    inputs[i].mi.dy = LONG(p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    inputs[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | (i == 0 ? MOUSEEVENTF_MOVE : i % 2 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  }
  SendInput(UINT(used), inputs, sizeof(INPUT));
}

// The middle of a node's button, on the screen; (-1, -1) without one (or
// with the node out of view).
inline TPoint TreeButtonPoint(TCustomTreeView* tree, TTreeNode* node) {
  const TRect label = node->DisplayRect(true);
  const int y = (label.Top + label.Bottom) / 2;
  int left = -1, right = -1;
  for (int x = label.Left; x >= 0; --x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    TreeView_HitTest(tree->Handle(), &hit);
    if (!(hit.flags & TVHT_ONITEMBUTTON)) {
      if (right >= 0) break;
      continue;
    }
    if (right < 0) right = x;
    left = x;
  }
  return right < 0 ? TPoint(-1, -1) : tree->ClientToScreen(TPoint((left + right) / 2, y));
}

// Presses F24 (a key nothing answers) every 50 ms from a thread of its
// own; a keyboard hook of the creating (UI) thread sees each press taken
// from the queue. The longest wait counts the presses still queued when it
// stops.
class TKeyProbe {
 public:
  TKeyProbe() {
    instance = this;
    hook_ = SetWindowsHookExA(WH_KEYBOARD, Hook, nullptr, GetCurrentThreadId());
    thread_ = std::thread([this] { Run(); });
  }
  ~TKeyProbe() { Stop(); }
  TKeyProbe(const TKeyProbe&) = delete;
  TKeyProbe& operator=(const TKeyProbe&) = delete;

  void Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    // The last presses are taken by a last look at the queue.
    Application->ProcessMessages();
    UnhookWindowsHookEx(hook_);
    instance = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    for (double sent : queued_) longest_ = std::max(longest_, NowMs() - sent);
  }
  double LongestMs() const { return longest_; }
  int Answered() const { return answered_; }

 private:
  void Run() {
    while (!stop_) {
      INPUT keys[2] = {};
      for (INPUT& in : keys) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = VK_F24;
      }
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(NowMs());
      }
      SendInput(2, keys, sizeof(INPUT));
      Sleep(50);
    }
  }
  static LRESULT CALLBACK Hook(int code, WPARAM key, LPARAM data) {
    if (code == HC_ACTION && key == VK_F24 && !(data & 0x80000000) && instance) instance->Answer();
    return CallNextHookEx(nullptr, code, key, data);
  }
  void Answer() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.empty()) return;
    longest_ = std::max(longest_, NowMs() - queued_.front());
    queued_.pop_front();
    ++answered_;
  }

  static inline TKeyProbe* instance = nullptr;
  HHOOK hook_ = nullptr;
  std::mutex mutex_;
  std::deque<double> queued_;
  double longest_ = 0;
  int answered_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Handles messages one at a time, as a program's loop does, until done()
// holds or limit ms have passed; answers done().
template <class Done>
bool PumpFor(double limit, Done done) {
  const double start = NowMs();
  while (!done() && NowMs() - start < limit) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      Application->HandleMessage();
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

}  // namespace responsive_input
