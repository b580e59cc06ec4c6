#include "platform/ui/ModalLoop.h"

#include "platform/ui/Forms.h"

bool ApplicationHasForeground() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId();
}

// --- The modal loop ----------------------------------------------------------------------

TModalAction TModalLoop::ActionFor(const MSG& msg) const {
  for (const TModalMessage& entry : Messages) {
    const UINT last = entry.Last ? entry.Last : entry.First;
    if (msg.message < entry.First || msg.message > last) continue;
    return entry.Decide ? entry.Decide(msg) : entry.Action;
  }
  return TModalAction::Pass;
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
  while (Running() && !Application->Terminated()) {
    if (WatchForeground()) {
      OnDeactivate();
      continue;
    }
    MSG msg;
    if (!TakeNextMessage(msg)) {
      Application->Idle();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return;
    }
    const TModalAction action = ActionFor(msg);
    switch (action) {
      case TModalAction::Pass: Application->HandleTakenMessage(msg); break;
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

// A message is converted to the character set of the call that takes it
// from the queue, so the window it goes to is known first: the first
// message is looked at, then the first of its number taken (messages of
// one number keep their order, whatever came in between).
bool TakeNextMessage(MSG& msg) {
  MSG next;
  if (!PeekMessageW(&next, nullptr, 0, 0, PM_NOREMOVE)) return false;
  if (next.hwnd && IsWindowUnicode(next.hwnd))
    return PeekMessageW(&msg, nullptr, next.message, next.message, PM_REMOVE);
  return PeekMessageA(&msg, nullptr, next.message, next.message, PM_REMOVE);
}

void DispatchTakenMessage(const MSG& msg) {
  if (msg.hwnd && IsWindowUnicode(msg.hwnd))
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
