// Real input for the window tests: key strokes and mouse moves and clicks
// through SendInput, and pumping the program's queue until they have been
// handled.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Forms.h"
#include "support/TestSupport.h"

// One shown form in the foreground for a whole suite of window tests:
// closing a shown form under Wine takes seconds. The suite's controls go
// on form.
template <int Width, int Height>
class ShownFormSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    form = new TForm(nullptr);
    form->SetBounds(100, 100, Width, Height);
    form->Show();
    SetForegroundWindow(form->Handle());
  }
  static void TearDownTestSuite() {
    delete form;
    form = nullptr;
  }

  static inline TForm* form = nullptr;
};

namespace real_input {

namespace detail {

// The input messages this thread has taken from its queue, in order, seen
// by a mouse and a keyboard hook of the thread (installed on first use).
struct SeenInput {
  UINT message;  // a mouse message, or WM_KEYDOWN / WM_KEYUP for keys
  POINT point;   // mouse messages: where
  WPARAM key;    // keys: the virtual key
};

inline std::vector<SeenInput>& Seen() {
  static std::vector<SeenInput> seen;
  return seen;
}

inline LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) Seen().push_back({UINT(message), reinterpret_cast<MOUSEHOOKSTRUCT*>(data)->pt, 0});
  return CallNextHookEx(nullptr, code, message, data);
}

inline LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM data) {
  if (code == HC_ACTION) Seen().push_back({(data & 0x80000000) ? UINT(WM_KEYUP) : UINT(WM_KEYDOWN), {}, key});
  return CallNextHookEx(nullptr, code, key, data);
}

// The last input sent, until a pump has waited for it.
struct PendingInput {
  bool pending = false;
  size_t from = 0;     // Seen() index when it was sent
  bool mouse = false;
  TPoint point;        // mouse: where
  DWORD buttons = 0;   // mouse: MOUSEEVENTF_ flags
  uint16_t key = 0;    // keys: the last stroke
  bool keyUp = false;
};

inline PendingInput& Pending() {
  static PendingInput pending;
  return pending;
}

// Called before sending input: the hooks are in place and the input about
// to go is what the next pump waits for.
inline PendingInput& Sending() {
  static HHOOK mouse = SetWindowsHookExA(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
  static HHOOK keyboard = SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId());
  (void)mouse;
  (void)keyboard;
  PendingInput& p = Pending();
  p = PendingInput{};
  p.pending = true;
  p.from = Seen().size();
  return p;
}

inline bool SeenSince(size_t from, const std::function<bool(const SeenInput&)>& match) {
  const auto& list = Seen();
  for (size_t i = from; i < list.size(); ++i)
    if (match(list[i])) return true;
  return false;
}

// Whether the pending input goes to a window of this thread: the capture
// or the window under the point for the mouse, the focus for keys. Input
// for other programs' windows, or for none, is not waited for.
inline bool ForThisThread(const PendingInput& p) {
  if (!p.mouse) return GetFocus() != nullptr;
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(POINT{p.point.X, p.point.Y});
  return target && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId();
}

inline bool Handled(const PendingInput& p) {
  if (!p.mouse)
    return SeenSince(p.from, [&](const SeenInput& s) {
      return s.key == p.key && s.message == (p.keyUp ? UINT(WM_KEYUP) : UINT(WM_KEYDOWN));
    });
  // A point off the screen arrives clamped to its edge.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int x = std::clamp(p.point.X, left, left + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
  const int y = std::clamp(p.point.Y, top, top + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
  auto any = [&](std::initializer_list<UINT> messages, bool atPoint) {
    return SeenSince(p.from, [&](const SeenInput& s) {
      for (UINT m : messages)
        if (s.message == m && (!atPoint || (s.point.x == x && s.point.y == y))) return true;
      return false;
    });
  };
  if (p.buttons & MOUSEEVENTF_WHEEL) return any({WM_MOUSEWHEEL}, false);
  if (p.buttons & MOUSEEVENTF_LEFTUP) return any({WM_LBUTTONUP, WM_NCLBUTTONUP}, false);
  if (p.buttons & MOUSEEVENTF_LEFTDOWN)
    return any({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}, false);
  if (p.buttons & MOUSEEVENTF_RIGHTUP) return any({WM_RBUTTONUP, WM_NCRBUTTONUP}, false);
  if (p.buttons & MOUSEEVENTF_RIGHTDOWN)
    return any({WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONDBLCLK}, false);
  return any({WM_MOUSEMOVE, WM_NCMOUSEMOVE}, true);
}

// A window as "class@handle", marked "(other)" when another thread owns it.
inline std::string Describe(HWND window) {
  if (!window) return "none";
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  char line[128];
  std::snprintf(line, sizeof line, "%s@%p%s", name, static_cast<void*>(window),
                GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ? "" : " (other)");
  return line;
}

// Sends the inputs, saying when the system took fewer than all.
inline void Send(INPUT* inputs, UINT count) {
  const UINT sent = SendInput(count, inputs, sizeof(INPUT));
  if (sent != count) std::printf("SendInput took %u of %u inputs: error %lu\n", sent, count, GetLastError());
}

}  // namespace detail

// Where input would go now and the last input messages this thread took:
// printed when a wait gives up, so that a failure on a busy machine says
// what became of the input.
inline std::string InputState() {
  POINT cursor{};
  GetCursorPos(&cursor);
  using detail::Describe;
  std::string text = "cursor " + std::to_string(cursor.x) + "," + std::to_string(cursor.y) + " over " +
                     Describe(WindowFromPoint(cursor)) + "; capture " + Describe(GetCapture()) + ", focus " +
                     Describe(GetFocus()) + ", active " + Describe(GetActiveWindow()) + ", foreground " +
                     Describe(GetForegroundWindow()) + "; last input:";
  const auto& seen = detail::Seen();
  for (size_t i = seen.size() > 6 ? seen.size() - 6 : 0; i < seen.size(); ++i) {
    const detail::SeenInput& s = seen[i];
    char item[64];
    if (s.message == WM_KEYDOWN || s.message == WM_KEYUP)
      std::snprintf(item, sizeof item, " %04X:%02X", s.message, unsigned(s.key));
    else
      std::snprintf(item, sizeof item, " %04X@%ld,%ld", s.message, s.point.x, s.point.y);
    text += item;
  }
  return text;
}

// Handles messages as they come until done() holds or five seconds have
// passed; answers done().
inline bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount(), ceiling = testing_support::WaitCeilingMs(5000);
  while (!done() && GetTickCount() - start < ceiling) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Application->ProcessMessages();
  }
  if (done()) return true;
  std::printf("PumpUntil gave up after %lu ms: %s\n", ceiling, InputState().c_str());
  return false;
}

// Handles everything queued, input included: the last input sent through
// the functions below, when it goes to this program, is waited for (a busy
// machine can deliver it well after SendInput returned).
inline void Pump() {
  detail::PendingInput& p = detail::Pending();
  if (p.pending) {
    p.pending = false;
    if (detail::ForThisThread(p)) PumpUntil([&] { return detail::Handled(p); });
  }
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

// Virtual keys, each pressed (false) or released (true), in order.
inline void Keys(std::initializer_list<std::pair<uint16_t, bool>> strokes) {
  std::vector<INPUT> inputs;
  for (auto [vk, up] : strokes) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  }
  if (inputs.empty()) return;
  detail::PendingInput& p = detail::Sending();
  p.key = inputs.back().ki.wVk;
  p.keyUp = (inputs.back().ki.dwFlags & KEYEVENTF_KEYUP) != 0;
  detail::Send(inputs.data(), UINT(inputs.size()));
}

inline void Key(uint16_t vk) { Keys({{vk, false}, {vk, true}}); }

// Types text (digits, lower-case letters and what the layout has without
// modifiers) and handles it.
inline void Type(const char* text) {
  for (const char* c = text; *c; ++c) Key(uint16_t(VkKeyScanA(*c) & 0xFF));
  Pump();
}

// Types text as characters, whatever keys the layout has for them: each a
// Unicode key stroke, as an input method sends it. Not waited for.
inline void TypeCharacters(std::u16string_view text) {
  std::vector<INPUT> inputs;
  for (char16_t c : text)
    for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = WORD(c);
      in.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(in);
    }
  if (!inputs.empty()) detail::Send(inputs.data(), UINT(inputs.size()));
}

// A key with a modifier held, handled.
inline void Chord(uint16_t modifier, uint16_t key) {
  Keys({{modifier, false}, {key, false}, {key, true}, {modifier, true}});
  Pump();
}

// Selects the whole text of a one-line edit as a person does where the edit
// has no select-all key: Home, then Shift+End.
inline void SelectLine() {
  Key(VK_HOME);
  Chord(VK_SHIFT, VK_END);
}

// Moves the pointer to a screen point, clicking the left button there when
// asked.
inline void MouseTo(TPoint p, bool click) {
  detail::PendingInput& pending = detail::Sending();
  pending.mouse = true;
  pending.point = p;
  pending.buttons = click ? MOUSEEVENTF_LEFTUP : 0;
  SetCursorPos(p.X, p.Y);
  std::vector<INPUT> inputs(click ? 3 : 1);
  for (INPUT& in : inputs) {
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG(p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = LONG(p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  if (click) {
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  }
  detail::Send(inputs.data(), UINT(inputs.size()));
}

// Moves the pointer to a screen point with the button flags given
// (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP) there.
inline void MouseAt(TPoint p, DWORD buttons = 0) {
  detail::PendingInput& pending = detail::Sending();
  pending.mouse = true;
  pending.point = p;
  pending.buttons = buttons;
  SetCursorPos(p.X, p.Y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = LONG(p.X * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = LONG(p.Y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  detail::Send(&in, 1);
}

// A right click at a screen point, handled (with the context-menu request
// the release makes).
inline void RightClick(TPoint p) {
  MouseAt(p, MOUSEEVENTF_RIGHTDOWN);
  Pump();
  MouseAt(p, MOUSEEVENTF_RIGHTUP);
  Pump();
}

// Turns the wheel by delta (WHEEL_DELTA a notch; positive: away from the
// user) with the pointer at a screen point.
inline void Wheel(TPoint p, int delta) {
  MouseAt(p);
  detail::PendingInput& pending = detail::Sending();
  pending.mouse = true;
  pending.point = p;
  pending.buttons = MOUSEEVENTF_WHEEL;
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = DWORD(delta);
  detail::Send(&in, 1);
}

// Key strokes being sent through the X server (tests/support/x_keys.py,
// started outside Wine), as a person's keyboard sends them from outside the
// program: the sender runs on its own while this program goes on.
struct TXKeysRun {
  bool Started = false;
  std::string DoneFile;  // made by the sender once it sent every stroke
  size_t From = 0;       // the input this thread had taken before them
  size_t Releases = 0;   // the key releases they make
};

// Starts sending the strokes. A stroke is an X keysym name ("b",
// "Return"), or names joined by '+' pressed in order and released in
// reverse ("alt+Down"), or, prefixed "inorder:", released in the order
// pressed, as xdotool's key command sends a chord; "pause=MS" pauses the
// sender before the next stroke (the program is not waited for meanwhile)
// and "move=X,Y" moves the pointer to a screen point.
inline TXKeysRun StartXKeys(const std::vector<const char*>& strokes) {
  static int sent = 0;
  TXKeysRun run;
  const char* source = std::getenv("QE_SOURCE_DIR");
  if (!source) {
    std::printf("XKeys: QE_SOURCE_DIR is not set\n");
    return run;
  }
  const std::string done =
      "/tmp/qe-x-keys-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++sent);
  std::string command = "start.exe /unix /usr/bin/python3 " + std::string(source) + "/tests/support/x_keys.py " + done;
  for (const char* stroke : strokes) {
    command += std::string(" ") + stroke;
    if (std::strncmp(stroke, "pause=", 6) != 0 && std::strncmp(stroke, "move=", 5) != 0)
      run.Releases += 1 + size_t(std::count(stroke, stroke + std::strlen(stroke), '+'));
  }
  detail::PendingInput& pending = detail::Sending();
  pending.pending = false;
  run.From = pending.from;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("XKeys: cannot start %s: error %lu\n", command.c_str(), GetLastError());
    return run;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.DoneFile = "Z:" + done;
  std::replace(run.DoneFile.begin(), run.DoneFile.end(), '/', '\\');
  run.Started = true;
  return run;
}

// Whether every stroke was sent and its key released here.
inline bool XKeysHandled(const TXKeysRun& run) {
  if (!run.Started || GetFileAttributesA(run.DoneFile.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const auto& seen = detail::Seen();
  return size_t(std::count_if(seen.begin() + std::ptrdiff_t(run.From), seen.end(), [](const detail::SeenInput& s) {
           return s.message == WM_KEYUP;
         })) >= run.Releases;
}

// Sends the strokes (StartXKeys) and handles each before this returns.
// False when the strokes could not be sent or were not all handled.
inline bool XKeys(const std::vector<const char*>& strokes) {
  const TXKeysRun run = StartXKeys(strokes);
  if (!run.Started) return false;
  const bool all = PumpUntil([&] { return XKeysHandled(run); });
  DeleteFileA(run.DoneFile.c_str());
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  return all;
}

// The visible dialog box (window class "#32770": message boxes, the file
// and question dialogs) that the thread shows, or null.
inline HWND ShownDialog(DWORD thread = GetCurrentThreadId()) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread,
      [](HWND w, LPARAM p) {
        char name[16] = {};
        GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      },
      LPARAM(&found));
  return found;
}

}  // namespace real_input
