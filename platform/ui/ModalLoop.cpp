#include "platform/ui/ModalLoop.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/Forms.h"

bool ApplicationHasForeground() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

// --- The modal loop ----------------------------------------------------------------------

namespace {

TModalAction ActionFor(const std::vector<TModalMessage>& entries, const MSG& msg) {
  for (const TModalMessage& entry : entries) {
    const UINT last = entry.Last ? entry.Last : entry.First;
    if (msg.message < entry.First || msg.message > last) continue;
    return entry.Decide ? entry.Decide(msg) : entry.Action;
  }
  return TModalAction::Pass;
}

}  // namespace

void TModalLoop::DropAhead() const {
  MSG next;
  if (Ahead.empty() || !PeekNextMessage(next)) return;
  if (ActionFor(Ahead, next) == TModalAction::Drop) TakeQueuedMessage(next, next.hwnd, next.message);
}

// True when the application has just lost the foreground it had while the
// loop ran. A loop that starts in the background (a program started behind
// another) waits to have the foreground before it can lose it.
bool TModalLoop::WatchForeground() {
  if (!OnDeactivate) return false;
  const bool now = ApplicationHasForeground();
  const bool lost = hadForeground_ && !now;
  hadForeground_ = now;
  return lost;
}

void TModalLoop::Run() {
  hadForeground_ = false;
  const bool application = Pump == TModalPump::Application;
  while (Running() && !(application && Application->Terminated())) {
    if (WatchForeground()) {
      OnDeactivate();
      continue;
    }
    DropAhead();
    if (BeforeMessage) BeforeMessage();
    // The application's step is one message or, only when none waits, the
    // idle step and its wait; the system's waits in the fetch.
    MSG msg;
    if (application) {
      if (!TakeNextMessage(msg)) {
        Application->Idle();
        continue;
      }
    } else if (!WaitNextMessage(msg)) {
      return;
    }
    // The application's step takes a quit as the application's loop does:
    // the application terminates, which ends this loop. The system's leaves
    // it queued for the loop below.
    if (msg.message == WM_QUIT) {
      if (application) {
        Application->HandleTakenMessage(msg);
        continue;
      }
      PostQuitMessage(int(msg.wParam));
      return;
    }
    const TModalAction action = ActionFor(Messages, msg);
    switch (action) {
      case TModalAction::Pass:
        if (application) {
          Application->HandleTakenMessage(msg);
          break;
        }
        [[fallthrough]];
      case TModalAction::Dispatch:
        TranslateMessage(&msg);
        DispatchTakenMessage(msg);
        break;
      case TModalAction::Drop: break;
      case TModalAction::End: return;
      case TModalAction::DispatchAndEnd: DispatchTakenMessage(msg); return;
    }
  }
}

// --- Looks at the queue ------------------------------------------------------------------

namespace {

// Whether the window a message goes to reads characters in Unicode; a
// thread's message (no window) is read in the code page.
bool ReadsUnicode(HWND wnd) { return wnd && IsWindowUnicode(wnd); }

// The ANSI code page of the thread's input language, in which the system
// gives a window of the code page the characters typed.
UINT InputCodePage() {
  const LCID language = MAKELCID(LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))), SORT_DEFAULT);
  UINT codePage = CP_ACP;
  GetLocaleInfoW(language, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&codePage),
                 sizeof codePage / sizeof(WCHAR));
  return codePage;
}

// The second byte of a typed character that takes two in the code page,
// handed out by the next take: the code page's reading gives such a
// character as two WM_CHAR messages, lead byte first.
struct TTrailByte {
  bool Pending = false;
  MSG Message{};
};
TTrailByte trailByte;

// Whether a message taken carries a typed character, which the two
// readings of the queue give differently.
bool CarriesCharacter(const MSG& msg) {
  static constexpr UINT kCharacterMessages[] = {WM_CHAR, WM_DEADCHAR, WM_SYSCHAR, WM_SYSDEADCHAR, WM_IME_CHAR};
  return std::ranges::find(kCharacterMessages, msg.message) != std::end(kCharacterMessages);
}

// Gives a character message taken in Unicode the reading a window of the
// code page has of it: the character's bytes in the input language's code
// page ('?' for one it lacks). WM_CHAR hands a second byte on to the next
// take, WM_IME_CHAR holds both (lead byte high), the others both (lead
// byte low).
void ReadInCodePage(MSG& msg) {
  const WCHAR unit = TMessage{msg.message, msg.wParam, msg.lParam}.WideCharCode();
  unsigned char bytes[2] = {};
  const bool twoBytes =
      WideCharToMultiByte(InputCodePage(), 0, &unit, 1, reinterpret_cast<LPSTR>(bytes), 2, nullptr, nullptr) == 2;
  if (msg.message == WM_IME_CHAR) {
    msg.wParam = twoBytes ? WPARAM(bytes[0] << 8 | bytes[1]) : WPARAM(bytes[0]);
  } else if (msg.message != WM_CHAR) {
    msg.wParam = WPARAM(bytes[0] | bytes[1] << 8);
  } else {
    msg.wParam = bytes[0];
    if (twoBytes) {
      trailByte.Message = msg;
      trailByte.Message.wParam = bytes[1];
      trailByte.Pending = true;
    }
  }
}

// The second byte of a character handed out before it, when one waits.
bool TakeTrailByte(MSG& msg) {
  if (!trailByte.Pending) return false;
  trailByte.Pending = false;
  msg = trailByte.Message;
  return true;
}

// Gives a message taken in Unicode the reading of the window it goes to.
void ReadAsItsWindow(MSG& msg) {
  if (CarriesCharacter(msg) && !ReadsUnicode(msg.hwnd)) ReadInCodePage(msg);
}

}  // namespace

// One call takes the message, as a Unicode window reads it: under Wine
// every look at the queue is a request to the server, and with the
// thread's message hooks in place three more. The few messages that carry
// a character then get the code page's reading for a window of the code
// page, as the system's ANSI call would have given them.
bool TakeNextMessage(MSG& msg) {
  if (TakeTrailByte(msg)) return true;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  ReadAsItsWindow(msg);
  return true;
}

bool WaitNextMessage(MSG& msg) {
  if (TakeTrailByte(msg)) return true;
  if (GetMessageW(&msg, nullptr, 0, 0) == -1) return false;
  ReadAsItsWindow(msg);
  return true;
}

bool PeekNextMessage(MSG& msg) {
  if (trailByte.Pending) {
    msg = trailByte.Message;
    return true;
  }
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
}

bool NextMessageIs(HWND wnd, UINT message) {
  MSG msg;
  return PeekNextMessage(msg) && msg.hwnd == wnd && msg.message == message;
}

bool NextMessageIs(UINT message) {
  MSG msg;
  return PeekNextMessage(msg) && msg.message == message;
}

void DispatchTakenMessage(const MSG& msg) {
  if (ReadsUnicode(msg.hwnd))
    DispatchMessageW(&msg);
  else
    DispatchMessageA(&msg);
}

bool PeekQueuedMessage(MSG& msg, HWND wnd, UINT first, UINT last, bool wide) {
  if (last == 0) last = first;
  const UINT flags = PM_NOREMOVE | PM_NOYIELD;
  return wide ? PeekMessageW(&msg, wnd, first, last, flags) : PeekMessageA(&msg, wnd, first, last, flags);
}

bool TakeQueuedMessage(MSG& msg, HWND wnd, UINT first, UINT last, bool wide) {
  if (last == 0) last = first;
  const BOOL taken = wide ? PeekMessageW(&msg, wnd, first, last, PM_REMOVE) : PeekMessageA(&msg, wnd, first, last, PM_REMOVE);
  if (!taken) return false;
  if (msg.message != WM_QUIT) return true;
  PostQuitMessage(int(msg.wParam));
  return false;
}

bool DropQueuedMessages(HWND wnd, UINT first, UINT last) {
  bool dropped = false;
  MSG msg;
  while (TakeQueuedMessage(msg, wnd, first, last)) dropped = true;
  return dropped;
}

void DispatchQueuedMessages(HWND wnd) {
  MSG msg;
  while (PeekMessageA(&msg, wnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void HandleSentMessages() {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}
