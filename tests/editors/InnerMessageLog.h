// Records the messages that reach a window from the moment it is made:
// hooked first, it sees what later hooks pass on to the window's own
// procedure, in order. The editors' tests of in-place activation use it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/ui/WindowProcChain.h"

class TWindowMessageLog {
 public:
  // Keeps the focus, character and redraw messages, as "focus", "char"
  // and "redraw 0" or "redraw 1".
  explicit TWindowMessageLog(HWND wnd)
      : link_(vxGetWindowProcController()->HookHandleWindowProc(wnd, [this](TMessage& m) {
          if (m.Msg == WM_SETFOCUS) Log += " focus";
          if (m.Msg == WM_CHAR) Log += " char";
          if (m.Msg == WM_SETREDRAW) Log += m.WParam ? " redraw 1" : " redraw 0";
          vxCallPreviousWindowProc(link_, m);
        })) {}
  ~TWindowMessageLog() {
    if (TvxWindowProcController* controller = vxGetWindowProcController()) controller->UnhookWindowProc(link_);
  }
  TWindowMessageLog(const TWindowMessageLog&) = delete;
  TWindowMessageLog& operator=(const TWindowMessageLog&) = delete;

  std::string Log;

 private:
  TvxWindowProcLinkedObject* link_;
};
