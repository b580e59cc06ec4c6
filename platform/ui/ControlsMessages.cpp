#include "platform/ui/Controls.h"

#include "platform/ui/ControlsShared.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Forms.h"

// --- TWinControl: messages ----------------------------------------------------------------

void TWinControl::WndProc(TMessage& m) {
  if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL) {
    if (m.Msg == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT t{};
      t.cbSize = sizeof t;
      t.dwFlags = TME_LEAVE;
      t.hwndTrack = handle_;
      TrackMouseEvent(&t);
    }
    RouteMouseToChild(m);
    if (m.Msg == 0) return;
  }
  TControl::WndProc(m);
}

// Mouse messages over a graphic child (or to the graphic control holding
// the capture) go to that child in its own coordinates. Msg 0 afterwards
// means the child took it. What the child left unanswered still gets the
// window's default handling, which raises the requests the system makes
// of a click (a right button's release asks for the context menu, which
// then finds the child under the pointer).
void TWinControl::RouteMouseToChild(TMessage& m) {
  TPoint p = m.Point();
  TControl* const capture = controls_shared::captureControl;
  TControl* target = nullptr;
  if (capture && capture->Parent() == this) target = capture;
  else if (!capture) target = ControlAtPos(p, false, false);
  if (!target) return;
  TMessage copy{m.Msg, m.WParam, MAKELPARAM(p.X - target->Left(), p.Y - target->Top()), 0};
  // The child's handler may free this control (a click that closes the
  // form): its window is kept apart.
  const HWND wnd = handle_;
  target->windowProc_(copy);
  if (copy.Result == 0 && IsWindow(wnd)) DefWindowProcA(wnd, m.Msg, m.WParam, m.LParam);
  m.Result = copy.Result;
  m.Msg = 0;
}

void TWinControl::ReflectToChild(TMessage& m, HWND child) {
  TWinControl* control = FindControl(child);
  if (!control || control == this) return DefaultHandler(m);
  m.Result = control->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
}

bool TWinControl::WantsKey(uint16_t key) {
  LRESULT code = Perform(WM_GETDLGCODE);
  if (code & DLGC_WANTALLKEYS) return true;
  if (key == VK_TAB) return (code & DLGC_WANTTAB) != 0;
  if (key >= VK_LEFT && key <= VK_DOWN) return (code & DLGC_WANTARROWS) != 0;
  return false;
}

// The form sees keys first when it asks to (KeyPreview); a handler that
// zeroes the key consumes it.
bool TWinControl::DoKeyDown(TMessage& m) {
  uint16_t key = m.KeyCode();
  TShiftState shift = KeyDataToShiftState(m.LParam);
  const bool down = m.Msg == CN_KEYDOWN || m.Msg == CN_SYSKEYDOWN;
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    // A released key is previewed as a release.
    auto* preview = static_cast<TWinControl*>(form);
    if (down)
      preview->KeyDown(key, shift);
    else
      preview->KeyUp(key, shift);
    if (key == 0) return true;
  }
  if (down) KeyDown(key, shift);
  else KeyUp(key, shift);
  m.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  char ch = m.CharCode();
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    static_cast<TWinControl*>(form)->KeyPress(ch);
    if (ch == 0) return true;
  }
  KeyPress(ch);
  m.WParam = uint8_t(ch);
  return ch == 0;
}

// A character the focused control does not take may be an accelerator of a
// control of its form (Alt+letter always is asked).
bool TWinControl::HandleDialogChar(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  return form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using W = TWinControl;
  static constexpr TMessageEntry<TWinControl> table[] = {
      {WM_PAINT, B::Instead, &W::WMPaint},
      {WM_NCPAINT, B::Instead, &W::WMNCPaint},
      {WM_PRINTCLIENT, B::Instead, &W::WMPrintClient},
      {WM_ERASEBKGND, B::Instead, &W::WMEraseBkgnd},
      {WM_COMMAND, B::Instead, &W::WMCommand},
      {WM_NOTIFY, B::Instead, &W::WMNotify},
      {WM_CTLCOLORMSGBOX, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLOREDIT, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLORLISTBOX, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLORBTN, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLORDLG, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLORSCROLLBAR, B::Instead, &W::WMCtlColor},
      {WM_CTLCOLORSTATIC, B::Instead, &W::WMCtlColor},
      {WM_HSCROLL, B::Instead, &W::WMScroll},
      {WM_VSCROLL, B::Instead, &W::WMScroll},
      {WM_DRAWITEM, B::Instead, &W::WMDrawItem},
      {WM_MEASUREITEM, B::Instead, &W::WMMeasureItem},
      {WM_DELETEITEM, B::Instead, &W::WMDeleteItem},
      {WM_COMPAREITEM, B::Instead, &W::WMCompareItem},
      {CN_CTLCOLORMSGBOX, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLOREDIT, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLORLISTBOX, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLORBTN, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLORDLG, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLORSCROLLBAR, B::Instead, &W::CNCtlColor},
      {CN_CTLCOLORSTATIC, B::Instead, &W::CNCtlColor},
      {WM_WINDOWPOSCHANGED, B::Instead, &W::WMWindowPosChanged},
      {WM_WINDOWPOSCHANGING, B::Before, &W::WMWindowPosChanging},
      {WM_GETMINMAXINFO, B::Before, &W::WMGetMinMaxInfo},
      {WM_SETFOCUS, B::Instead, &W::WMSetFocus},
      {WM_SETCURSOR, B::Instead, &W::WMSetCursor},
      {WM_MOUSELEAVE, B::Instead, &W::WMMouseLeave},
      {CN_KEYDOWN, B::Instead, &W::CNKeyDown},
      {CN_SYSKEYDOWN, B::Instead, &W::CNKeyDown},
      {CN_KEYUP, B::Instead, &W::CNKeyUp},
      {CN_CHAR, B::Instead, &W::CNChar},
      {CN_SYSCHAR, B::Instead, &W::CNSysChar},
      {CM_DIALOGCHAR, B::Instead, &W::CMBroadcast},
      {CM_DIALOGKEY, B::Instead, &W::CMBroadcast},
      {CM_FOCUSCHANGED, B::Instead, &W::CMBroadcast},
      {CM_ENTER, B::Instead, &W::CMEnter},
      {CM_EXIT, B::Instead, &W::CMExit},
      {CM_INVALIDATE, B::Instead, &W::CMInvalidate},
      {CM_COLORCHANGED, B::Before, &W::CMColorChanged},
      {CM_FONTCHANGED, B::Before, &W::CMFontChanged},
      {CM_SHOWHINTCHANGED, B::Instead, &W::CMShowHintChanged},
      {CM_BIDIMODECHANGED, B::Before, &W::CMBiDiModeChanged},
      {CM_TEXTCHANGED, B::Instead, &W::CMWindowShowsIt},
      {CM_VISIBLECHANGED, B::Instead, &W::CMWindowShowsIt},
      {WM_PARENTNOTIFY, B::Before, &W::WMParentNotify},
      {WM_CONTEXTMENU, B::Instead, &W::WMContextMenu},
      {WM_MOUSEWHEEL, B::Instead, &W::WMMouseWheel},
      {CM_CTL3DCHANGED, B::Before, &W::CMCtl3DChanged},
      {CM_PARENTCTL3DCHANGED, B::Instead, &W::CMParentCtl3DChanged},
  };
  DispatchMessageTable<TControl>(this, table, m);
}

void TWinControl::WMParentNotify(TMessage& m) {
  if (m.ChildEvent() == WM_CREATE) ChildWindowCreated(m.ChildWindow());
}

void TWinControl::WMPaint(TMessage& m) {
  if (m.WParam == 0 && controls_.empty() && !(ControlState() & csCustomPaint) && !doubleBuffered_ &&
      defWndProc_ != DefWindowProcA)
    return DefaultHandler(m);
  PaintHandler(m);
}

// A child window that is all client area (no border, edge, caption, menu
// or scroll bar), of a class of ours or a system one (a push button), has
// nothing for the default painting to draw there; it would still take a
// DC, a round trip to the server under Wine.
void TWinControl::WMNCPaint(TMessage& m) {
  if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) {
    RECT window, client;
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    if (window.right - window.left == client.right && window.bottom - window.top == client.bottom) {
      m.Result = 0;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMPrintClient(TMessage& m) {
  if (defWndProc_ != DefWindowProcA) DefaultHandler(m);
  else PaintWindow(m.DC());
  PaintControls(m.DC());
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  if (defWndProc_ != DefWindowProcA && !(ControlStyle() & csAcceptsControls)) return DefaultHandler(m);
  if (!doubleBuffered_ || m.DC() != nullptr) EraseBackground(m.DC());
  m.Result = 1;
}

void TWinControl::WMCommand(TMessage& m) {
  if (m.CommandWindow()) return ReflectToChild(m, m.CommandWindow());
  DefaultHandler(m);
}

void TWinControl::WMNotify(TMessage& m) { ReflectToChild(m, m.Notify().hwndFrom); }

void TWinControl::WMCtlColor(TMessage& m) { ReflectToChild(m, m.LParamWindow()); }

// A scroll message from a scroll-bar control goes to it; the window's own
// bars are the window's.
void TWinControl::WMScroll(TMessage& m) {
  if (m.LParamWindow()) return ReflectToChild(m, m.LParamWindow());
  DefaultHandler(m);
}

void TWinControl::WMDrawItem(TMessage& m) {
  ReflectToChild(m, m.DrawItem().hwndItem);
}

void TWinControl::WMMeasureItem(TMessage& m) {
  const MEASUREITEMSTRUCT& mis = m.MeasureItem();
  if (mis.CtlType == ODT_MENU) return DefaultHandler(m);
  ReflectToChild(m, GetDlgItem(handle_, int(mis.CtlID)));
}

void TWinControl::WMDeleteItem(TMessage& m) {
  ReflectToChild(m, m.DeleteItem().hwndItem);
}

void TWinControl::WMCompareItem(TMessage& m) {
  ReflectToChild(m, m.CompareItem().hwndItem);
}

void TWinControl::CNCtlColor(TMessage& m) {
  HDC dc = m.DC();
  ::SetTextColor(dc, ColorToRGB(Font()->Color()));
  ::SetBkColor(dc, ColorToRGB(Color()));
  brush_.SetColor(Color());
  m.Result = LRESULT(brush_.Handle());
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  DefaultHandler(m);
  const WINDOWPOS& wp = m.WindowPos();
  if ((wp.flags & SWP_NOSIZE) && (wp.flags & SWP_NOMOVE)) return;
  int oldW = Width(), oldH = Height();
  UpdateBounds();
  if (oldW != Width() || oldH != Height()) Realign();
}

void TWinControl::WMSetFocus(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form) form->SetFocusedControl(this);
  DefaultHandler(m);
  SetIme();
}

// Every size the window is given, the mouse's included, within the
// constraints.
void TWinControl::WMWindowPosChanging(TMessage& m) {
  WINDOWPOS& wp = m.WindowPos();
  if (wp.flags & SWP_NOSIZE) return;
  CheckNewSize(wp.cx, wp.cy);
}

// The sizes the system's own sizing and maximizing keep to.
void TWinControl::WMGetMinMaxInfo(TMessage& m) {
  MINMAXINFO* info = &m.MinMaxInfo();
  const TSizeConstraints& c = *Constraints();
  if (c.MinWidth()) info->ptMinTrackSize.x = c.MinWidth();
  if (c.MinHeight()) info->ptMinTrackSize.y = c.MinHeight();
  if (c.MaxWidth()) info->ptMaxTrackSize.x = info->ptMaxSize.x = c.MaxWidth();
  if (c.MaxHeight()) info->ptMaxTrackSize.y = info->ptMaxSize.y = c.MaxHeight();
}

void TWinControl::WMSetCursor(TMessage& m) {
  if (m.CursorWindow() != handle_ || m.HitTestCode() != HTCLIENT || !controls_shared::host) return DefaultHandler(m);
  TCursor cursor = controls_shared::host->ScreenCursor();
  if (cursor == crDefault) {
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(handle_, &p);
    TControl* c = ControlAtPos(TPoint(p), false, false);
    cursor = c ? c->Cursor() : Cursor();
  }
  if (cursor == crDefault) return DefaultHandler(m);
  ::SetCursor(controls_shared::host->CursorHandle(cursor));
  m.Result = 1;
}

// The wheel is the control's when DoMouseWheel takes it; otherwise the
// window's own procedure has it (a native control scrolls), and what that
// leaves the system hands to the parent.
void TWinControl::WMMouseWheel(TMessage& m) {
  const TPoint p = m.Point();
  if (!DoMouseWheel(MouseKeysToShiftState(m.MouseKeys()), m.WheelDelta(), p)) return DefaultHandler(m);
  m.Result = 0;
}

void TWinControl::WMMouseLeave(TMessage& m) {
  // Leaving the window for one of its children is not leaving. The mouse
  // control leaves with the window when it is the window or a graphic
  // child drawn in it; a child window has its own leave (and, entered from
  // here, is already the mouse control when this message comes).
  POINT p{};
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  TControl* const mouse = controls_shared::mouseControl;
  const bool drawnHere =
      mouse == this || (mouse && mouse->Parent() == this && !dynamic_cast<TWinControl*>(mouse));
  if (under != handle_ && drawnHere) {
    controls_shared::SetMouseControl(nullptr);
    if (controls_shared::host && !FindControl(under)) controls_shared::host->HintMouseMessage(nullptr, true);
  }
  DefaultHandler(m);
}

// A key the window's handlers leave may be a shortcut of its form; a dialog
// key (Tab, arrows, Enter, Esc) the window does not take goes to its form.
void TWinControl::CNKeyDown(TMessage& m) {
  if (DoKeyDown(m)) {
    m.Result = 1;
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (form && form->IsShortCut(m)) {
    m.Result = 1;
    return;
  }
  uint16_t key = m.KeyCode();
  bool dialogKey = key == VK_TAB || (key >= VK_LEFT && key <= VK_DOWN) || key == VK_RETURN || key == VK_ESCAPE ||
                   key == VK_CANCEL || key == VK_EXECUTE;
  if (!dialogKey || WantsKey(key)) return;
  if (form && form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) m.Result = 1;
}

void TWinControl::CNKeyUp(TMessage& m) {
  if (DoKeyDown(m)) m.Result = 1;
}

void TWinControl::CNChar(TMessage& m) {
  if (DoKeyPress(m)) {
    m.Result = 1;
    return;
  }
  if (uint8_t(m.CharCode()) >= ' ' && !(Perform(WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) &&
      HandleDialogChar(m))
    m.Result = 1;
}

void TWinControl::CNSysChar(TMessage& m) {
  if (HandleDialogChar(m)) m.Result = 1;
}

void TWinControl::CMInvalidate(TMessage& m) {
  if (m.WParam == 0) Invalidate();
  for (TControl* c : controls_) c->Invalidate();
}

void TWinControl::CMColorChanged(TMessage&) {
  brush_.SetColor(Color());
  for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage&) {
  if (handle_) SendMessageA(handle_, WM_SETFONT, WPARAM(Font()->Handle()), 1);
  for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&) {
  for (TControl* c : controls_) c->Perform(CM_PARENTSHOWHINTCHANGED);
}

// The window takes the new direction in place: its frame is laid out
// again for the scroll bar's side.
void TWinControl::CMBiDiModeChanged(TMessage&) {
  for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTBIDIMODECHANGED);
  if (!handle_) return;
  const DWORD ex = DWORD(GetWindowLongA(handle_, GWL_EXSTYLE));
  const DWORD wanted = (ex & ~DWORD(WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR)) | controls_shared::RightToLeftExStyle(*this);
  if (wanted == ex) return;
  SetWindowLongA(handle_, GWL_EXSTYLE, LONG(wanted));
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinControl::DefaultHandler(TMessage& m) {
  if (!handle_) {
    // What the window itself would do with these, done without it.
    if (m.Msg == WM_NCCALCSIZE) ExcludeSystemFrame(m.Rect());
    if (m.Msg == WM_SETTEXT) {
      text_ = m.Text() ? m.Text() : "";
      m.Result = TRUE;
    }
    return;
  }
  if (m.Msg >= CM_BASE) return;
  m.Result = DefaultWindowProc(m);
}

LRESULT TWinControl::DefaultWindowProc(const TMessage& m) {
  return CallWindowProcA(defWndProc_, handle_, m.Msg, m.WParam, m.LParam);
}
