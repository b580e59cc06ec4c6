/*
 * Gathers the Win32 helpers the control library leans on: pointer, key and window-geometry
 * queries, drag detection, system and popup menus, a nested hourglass cursor, message-window
 * timers, mouse-leave tracking, popup placement, drag-image and size-frame windows, and module
 * start and stop. The shared objects live in one module state and are made on first request. Once
 * finalising is set, those requests return null, so every caller checks for null. Timers tick
 * through one shared timer window, which finds each timer in a map keyed by its id. Mouse tracking
 * runs on those timers, and drag detection runs on a modal loop while the window holds the mouse
 * capture.
 */
#include "foundation/vxControls.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "foundation/vdThemeManager.h"
#include "foundation/vxControlsBase.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/UtilWindow.h"
#include "platform/ui/WndProcThunk.h"

// --- Window, cursor and keyboard helpers -----------------------------------------

bool vxCanAllocateHandle(TWinControl* control) {
  // A handle can be made if one exists or the control has a ParentWindow. Otherwise the question
  // moves up the Parent chain. A control with no parent qualifies only if it is a form and the
  // application has a handle. A control being destroyed never qualifies, even if its parent would.
  if (control->HandleAllocated()) return true;
  if (control->IsDestroying()) return false;
  if (control->ParentWindow()) return true;
  if (TWinControl* parent = control->Parent()) return vxCanAllocateHandle(parent);
  return Application && Application->Handle() && dynamic_cast<TCustomForm*>(control);
}

bool vxThemeServicesEnabled() { return vdThemeClassesUsable(0); }

bool vxIsPointInDragDetectArea(TPoint downPoint, int x, int y) {
  // The test is strict: with a threshold of 4 and a press at (100,100), the point (103,97) is
  // inside and (104,100) is not.
  const int threshold = Mouse->DragThreshold();
  return std::abs(x - downPoint.X) < threshold && std::abs(y - downPoint.Y) < threshold;
}

namespace {

// What the drag-detect loop makes of each message it dispatched: Escape
// cancels, the pointer leaving the square around the press over the
// window starts the drag, a button's release is a click.
class TDragDetect {
 public:
  // The threshold is read once, here. The square runs that many pixels either side of the press,
  // in screen coordinates.
  TDragDetect(HWND wnd, TPoint screenPoint)
      : wnd_(wnd),
        square_(screenPoint.X - Mouse->DragThreshold(), screenPoint.Y - Mouse->DragThreshold(),
                screenPoint.X + Mouse->DragThreshold(), screenPoint.Y + Mouse->DragThreshold()) {}

  // The answer once one came (vxDragStartClick, Drag or Cancelled).
  std::optional<int> Answer(const MSG& msg) {
    using B = TBaseCall;
    using D = TDragDetect;
    // Only key, move and button-up messages reach a handler. The fallback passed to
    // RunMessageTable does nothing. answer_ is never cleared, so once set, every later call
    // returns it.
    static constexpr struct {
      UINT Msg;
      TBaseCall Base;
      void (D::*Handler)(const MSG&);
    } table[] = {
        {WM_KEYDOWN, B::Instead, &D::Key},        {WM_KEYUP, B::Instead, &D::Key},
        {WM_MOUSEMOVE, B::Instead, &D::Move},     {WM_LBUTTONUP, B::Instead, &D::Release},
        {WM_RBUTTONUP, B::Instead, &D::Release}, {WM_MBUTTONUP, B::Instead, &D::Release},
    };
    RunMessageTable(this, table, msg.message, msg, [] {});
    return answer_;
  }

 private:
  void Key(const MSG& msg) {
    // Escape cancels on its key-down and on its key-up alike; any other key leaves the answer
    // unset.
    if (msg.wParam == VK_ESCAPE) answer_ = vxDragStartCancelled;
  }
  void Move(const MSG& msg) {
    // Moves reported for another window are ignored. The point is mapped from wnd's client
    // coordinates to the screen, because the square is in screen coordinates.
    if (msg.hwnd != wnd_) return;
    TPoint p = MessagePoint(msg);
    vxMapWindowPoint(wnd_, nullptr, p);
    if (!vxIsPointInRect(square_, p)) answer_ = vxDragStartDrag;
  }
  // A release of the left, right or middle button counts as a click, whichever button was pressed
  // and whichever window got the release.
  void Release(const MSG&) { answer_ = vxDragStartClick; }

  HWND wnd_;
  TRect square_;
  std::optional<int> answer_;
};

}  // namespace

int vxDetectDragStart(HWND wnd, TPoint screenPoint) {
  TDragDetect detect(wnd, screenPoint);
  std::optional<int> answer;
  // The capture makes moves and releases outside the window still come to this loop. The loop
  // stops as soon as an answer exists, or as soon as another window takes the capture.
  SetCapture(wnd);
  // Every message is dispatched as it comes, the one that answers too.
  TModalLoop loop;
  loop.Pump = TModalPump::System;
  loop.Running = [&] { return !answer && GetCapture() == wnd; };
  loop.Messages = {{0, UINT_MAX, TModalAction::Dispatch, [&](const MSG& msg) {
                      answer = detect.Answer(msg);
                      return TModalAction::Dispatch;
                    }}};
  loop.Run();
  // The capture is released only if this window still holds it, so a capture another window took
  // meanwhile stays with that window.
  if (GetCapture() == wnd) ReleaseCapture();
  return answer.value_or(vxDragStartCancelled);  // the capture went, or the loop ended
}

unsigned vxCurrentMouseKeyFlags() {
  // A key is down when the high bit of its async state is set, which makes the SHORT negative. Alt
  // is not listed, so it never sets a flag.
  static constexpr struct { int Key; unsigned Flag; } kKeys[] = {
      {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_SHIFT, MK_SHIFT},
      {VK_CONTROL, MK_CONTROL}, {VK_MBUTTON, MK_MBUTTON},
  };
  unsigned flags = 0;
  for (const auto& k : kKeys)
    if (GetAsyncKeyState(k.Key) < 0) flags |= k.Flag;
  return flags;
}

unsigned vxDoubleClickTime() { return GetDoubleClickTime(); }

bool vxIsCtrlPressed() { return GetAsyncKeyState(VK_CONTROL) < 0; }

TPoint vxGetCursorPosition() {
  POINT p;
  // When the position cannot be read, the result is (-1,-1), not an empty point.
  if (!GetCursorPos(&p)) return TPoint(-1, -1);
  return TPoint(p);
}

bool vxShiftStateIsEmpty(TShiftState shift) {
  // Only the seven listed bits count. For example, a state holding only ssDouble is not empty.
  return (shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle | ssDouble)) == 0;
}

bool vxShiftStateIsLeftButtonOnly(TShiftState shift, bool allowDouble) {
  // Left must be set and no modifier or other button may be set. For example, ssLeft|ssDouble
  // passes only when allowDouble is true.
  if (!(shift & ssLeft) || (shift & (ssShift | ssAlt | ssCtrl | ssRight | ssMiddle))) return false;
  return allowDouble || !(shift & ssDouble);
}

unsigned vxMouseKeyMaskFromShift(TShiftState shift) {
  // Alt and ssDouble have no matching MK flag and are dropped. ssShift|ssAlt|ssLeft gives
  // MK_SHIFT|MK_LBUTTON.
  unsigned mask = 0;
  if (shift & ssShift) mask |= MK_SHIFT;
  if (shift & ssCtrl) mask |= MK_CONTROL;
  if (shift & ssLeft) mask |= MK_LBUTTON;
  if (shift & ssRight) mask |= MK_RBUTTON;
  if (shift & ssMiddle) mask |= MK_MBUTTON;
  return mask;
}

// The result is the width of a vertical scroll bar and the height of a horizontal one.
TSize vxGetSystemScrollBarSize() { return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

TRect vxGetMonitorWorkArea(HMONITOR monitor) {
  RECT r{};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A null monitor, or one whose info cannot be read, falls back to the work area that
  // SystemParametersInfo reports.
  if (monitor && GetMonitorInfoA(monitor, &info)) return TRect(info.rcWork);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return TRect(r);
}

// MONITOR_DEFAULTTONEAREST gives every point a monitor, even a point off all screens.
TRect vxGetWorkAreaAtPoint(TPoint p) { return vxGetMonitorWorkArea(MonitorFromPoint(POINT(p), MONITOR_DEFAULTTONEAREST)); }

bool vxIsChildWindow(HWND wnd) { return (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD) != 0; }

bool vxIsWindowOrChild(HWND parent, HWND wnd) { return parent && (wnd == parent || IsChild(parent, wnd)); }

bool vxIsWindowEnabledInChain(HWND wnd) {
  // The walk goes up only while the current window has WS_CHILD. A top-level window ends it, even
  // if GetParent would return its owner.
  if (!IsWindowEnabled(wnd)) return false;
  while (vxIsChildWindow(wnd)) {
    wnd = GetParent(wnd);
    if (!wnd) break;
    if (!IsWindowEnabled(wnd)) return false;
  }
  return true;
}

void vxMapWindowPoint(HWND from, HWND to, TPoint& p) {
  POINT pt = p;
  MapWindowPoints(from, to, &pt, 1);
  p = TPoint(pt);
}

void vxMapWindowRect(HWND from, HWND to, TRect& r) {
  // Each corner is mapped on its own, then the rectangle is rebuilt from the two mapped corners.
  TPoint topLeft = r.TopLeft(), bottomRight = TPoint(r.Right, r.Bottom);
  vxMapWindowPoint(from, to, topLeft);
  vxMapWindowPoint(from, to, bottomRight);
  r = TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

TRect vxWindowClientRectOrEmpty(HWND wnd) {
  RECT r;
  // When the call fails, the result is an empty rectangle, so callers can test the rectangle
  // without checking for an error.
  return GetClientRect(wnd, &r) ? TRect(r) : TRect();
}

TRect vxWindowScreenRectOrEmpty(HWND wnd) {
  RECT r;
  return GetWindowRect(wnd, &r) ? TRect(r) : TRect();
}

TRect vxControlScreenRectOrEmpty(TWinControl* control) {
  // A null control, or one with no handle yet, gives an empty rectangle, and no handle is made to
  // answer.
  return control && control->HandleAllocated() ? vxWindowScreenRectOrEmpty(control->Handle()) : TRect();
}

// --- System menus ------------------------------------------------------------------

namespace {

void SetItemBitmap(HMENU menu, UINT command, HBITMAP bitmap) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = bitmap;
  // FALSE makes the command identify the item by its command id, not by its position.
  SetMenuItemInfoA(menu, command, FALSE, &info);
}

void SetItemGreyed(HMENU menu, UINT command, bool greyed) {
  // Greying sets both MF_GRAYED and MF_DISABLED, so the item looks inactive and cannot be chosen.
  EnableMenuItem(menu, command, MF_BYCOMMAND | (greyed ? MF_GRAYED | MF_DISABLED : MF_ENABLED));
}

}  // namespace

HMENU vxLoadSystemMenuTemplate(int kind) {
  static constexpr int kIds[] = {16, 32, 48};
  // Only kinds 0 to 2 pick a menu from kIds; any other kind, or a failed load, returns null.
  if (kind < 0 || kind > 2) return nullptr;
  HMODULE user32 = GetModuleHandleA("user32.dll");
  HMENU menu = user32 ? LoadMenuA(user32, MAKEINTRESOURCEA(kIds[kind])) : nullptr;
  if (!menu) return nullptr;
  MENUINFO info{};
  info.cbSize = sizeof info;
  // MNS_CHECKORBMP is applied to the submenus too, so each item shows either a check mark or a
  // bitmap in one shared column.
  info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  info.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(menu, &info);
  SetItemBitmap(menu, SC_CLOSE, HBMMENU_POPUP_CLOSE);
  // Kind 2 gets only the close bitmap. The other kinds also get the minimize, maximize and restore
  // bitmaps.
  if (kind != 2) {
    SetItemBitmap(menu, SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE);
    SetItemBitmap(menu, SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE);
    SetItemBitmap(menu, SC_RESTORE, HBMMENU_POPUP_RESTORE);
  }
  return menu;
}

void vxAdjustSystemMenu(HMENU sysMenu, HWND wnd, bool isDialog, unsigned options, intptr_t, bool lockUpdate) {
  // Nothing changes unless bit 0 of options is set. With lockUpdate, the window's drawing is
  // locked for all the edits and unlocked at the end.
  if (!(options & 1)) return;
  if (lockUpdate) LockWindowUpdate(wnd);
  if (isDialog) {
    DeleteMenu(sysMenu, SC_TASKLIST, MF_BYCOMMAND);
    // Position 7 is deleted before position 5. Deleting 7 does not shift item 5, whereas deleting
    // 5 first would move the old item 7 to position 6.
    DeleteMenu(sysMenu, 7, MF_BYPOSITION);
    DeleteMenu(sysMenu, 5, MF_BYPOSITION);
    for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE, SC_RESTORE}) DeleteMenu(sysMenu, command, MF_BYCOMMAND);
  }
  const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
  // A minimized window can be restored but not sized or minimized, and restore becomes the default
  // item. Otherwise, close is the default, and size and minimize follow the frame and minimize-box
  // styles.
  if (IsIconic(wnd)) {
    SetItemGreyed(sysMenu, SC_SIZE, true);
    SetItemGreyed(sysMenu, SC_RESTORE, false);
    SetItemGreyed(sysMenu, SC_MINIMIZE, true);
    SetMenuDefaultItem(sysMenu, SC_RESTORE, FALSE);
  } else {
    SetItemGreyed(sysMenu, SC_SIZE, !(style & WS_THICKFRAME));
    SetItemGreyed(sysMenu, SC_RESTORE, true);
    SetItemGreyed(sysMenu, SC_MINIMIZE, !(style & WS_MINIMIZEBOX));
    SetMenuDefaultItem(sysMenu, SC_CLOSE, FALSE);
  }
  // A maximized window can be neither sized nor maximized again. Move is greyed if the window is a
  // child or fills the work area in either dimension. For example, a 1920x1000 window on a
  // 1920x1040 work area fills it in width, so move is greyed.
  if (style & WS_MAXIMIZEBOX) {
    SetItemGreyed(sysMenu, SC_MAXIMIZE, false);
    SetItemGreyed(sysMenu, SC_MOVE, false);
    if (IsZoomed(wnd)) {
      SetItemGreyed(sysMenu, SC_SIZE, true);
      SetItemGreyed(sysMenu, SC_MAXIMIZE, true);
      SetItemGreyed(sysMenu, SC_RESTORE, false);
      const TRect window = vxWindowScreenRectOrEmpty(wnd);
      const TRect work = vxGetMonitorWorkArea(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST));
      const bool fillsWorkArea = window.Width() >= work.Width() || window.Height() >= work.Height();
      if ((style & WS_CHILD) || fillsWorkArea) SetItemGreyed(sysMenu, SC_MOVE, true);
    }
  } else {
    // Without a maximize box, maximize is greyed. Move is enabled here even if an earlier step
    // greyed it.
    SetItemGreyed(sysMenu, SC_MAXIMIZE, true);
    SetItemGreyed(sysMenu, SC_MOVE, false);
  }
  if (lockUpdate) LockWindowUpdate(nullptr);
}

void vxCopyMenuItems(HMENU source, HMENU dest) {
  if (source == dest || !IsMenu(source) || !IsMenu(dest)) return;
  // Items are removed from the last index down so the remaining indices stay valid. An item with
  // no command id (GetMenuItemID gives -1 for a submenu), or one that cannot be deleted by id, is
  // deleted by position.
  for (int i = GetMenuItemCount(dest); i-- > 0;) {
    const UINT id = GetMenuItemID(dest, i);
    if (id == UINT(-1) || !DeleteMenu(dest, id, MF_BYCOMMAND)) DeleteMenu(dest, i, MF_BYPOSITION);
  }
  const int count = GetMenuItemCount(source);
  for (int i = 0; i < count; ++i) {
    // Item text is read into a 512-byte buffer, and cch tells GetMenuItemInfoA that size.
    char text[512] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_FTYPE | MIIM_DATA | MIIM_STRING |
                 MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = sizeof text;
    // An item that cannot be read is skipped. Because each item is inserted at its source index,
    // the items that follow land one place earlier than that index.
    if (!GetMenuItemInfoA(source, i, TRUE, &info)) continue;
    InsertMenuItemA(dest, i, TRUE, &info);
  }
  SetItemGreyed(dest, SC_CLOSE, true);
  SetItemGreyed(dest, SC_CLOSE, false);
}

// --- Popup menus -------------------------------------------------------------------

bool vxIsPopupMenu(TComponent* component) {
  // Either the platform popup menu type or the library's popup interface counts as a popup menu.
  return dynamic_cast<TPopupMenu*>(component) || Supports<IvxPopupMenuComponent>(component);
}

bool vxIsPopupMenuShortCut(TComponent* menu, TMessage& keyMessage) {
  // The interface is tried first, so a component that offers it is asked through it even if it is
  // also a platform popup menu.
  if (auto* popup = Supports<IvxPopupMenuComponent>(menu)) return popup->IsShortCut(keyMessage);
  auto* platformMenu = dynamic_cast<TPopupMenu*>(menu);
  return platformMenu && platformMenu->IsShortCut(keyMessage);
}

// An interface popup is always shown. A platform menu is shown only when AutoPopup is on, after it
// is told which control it pops up for. The result tells whether any menu was shown.
bool vxShowPopupMenuFor(TControl* control, TComponent* menu, int x, int y) {
  if (auto* popup = Supports<IvxPopupMenuComponent>(menu)) {
    popup->Popup(x, y);
    return true;
  }
  auto* platformMenu = dynamic_cast<TPopupMenu*>(menu);
  if (!platformMenu || !platformMenu->AutoPopup()) return false;
  platformMenu->SetPopupComponent(control);
  platformMenu->Popup(x, y);
  return true;
}

int vxGetPopupMenuHeight(TPopupMenu* menu) {
  TFont menuFont;
  GetMenuFont(menuFont);
  // At shutdown the shared screen canvas is gone: a menu measured then
  // (a button's menu opening while the program closes) gets one of its own.
  std::unique_ptr<TvxScreenCanvas> own;
  TvxScreenCanvas* canvas = vxScreenCanvasOrOwn(own);
  canvas->AssignFontObject(&menuFont);
  // The height of "Qg" covers both tall and descending glyphs. Each item gets that height plus 4.
  const int itemHeight = canvas->MeasureTextHeight("Qg") + 4;
  int column = 0, tallest = 0;
  for (int i = 0; i < menu->Count(); ++i) {
    TMenuItem* item = menu->Items(i);
    if (!item->Visible()) continue;
    // A Break item starts a new column, and the result is the tallest column plus 4. For example,
    // three visible 20-pixel items give 60 + 4 = 64. With a break on the third item, the columns
    // are 40 and 20, which gives 44.
    if (item->Break()) column = 0;
    int height = itemHeight;
    // An item the system does not draw is as tall as it measures itself,
    // as the menu tells the system when it shows.
    if (item->IsOwnerDrawn()) {
      int width = 0;
      item->MeasureItem(canvas->Canvas(), width, height);
    }
    column += height;
    tallest = std::max(tallest, column);
  }
  // The screen DC that the measuring took is released before returning.
  canvas->ReleaseScreenDC();
  return tallest + 4;
}

// --- Hourglass ----------------------------------------------------------------------

namespace {
// The nesting depth: only the outermost Begin and the matching last End touch the screen cursor.
int hourglassLevel = 0;
TCursor hourglassSaved = crDefault;
}  // namespace

void vxBeginHourglassCursor() {
  // Only the first Begin saves the current cursor and shows the hourglass. Nested Begins only
  // count. The count rises even when Screen is absent.
  if (hourglassLevel++ == 0 && Screen) {
    hourglassSaved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  }
}

void vxEndHourglassCursor() {
  // An End with no matching Begin is ignored. Begin, Begin, End keeps the hourglass, and the
  // second End restores the saved cursor.
  if (hourglassLevel == 0) return;
  if (--hourglassLevel == 0 && Screen) Screen->SetCursor(hourglassSaved);
}

// --- Shared objects of the module ---------------------------------------------------

IvxEditNotificationListener* vxEditNotificationListener = nullptr;
// Both message ids stay 0 until vxControlsInitialize registers them.
UINT vxSkinExclusionQueryMessage = 0;
UINT vxSkinRefreshMessage = 0;

namespace {

class TMouseTrackingTimer;

// What the module keeps from first use to its finalisation. Once it is
// finalising nothing is made again.
struct TModuleState {
  // Finalize sets this flag and Initialize clears it. While it is set, SharedObject makes nothing
  // and returns null.
  bool Finalizing = false;
  std::unique_ptr<TvxSystemController> SystemController;
  std::unique_ptr<TvxMessageWindow> MessageWindow;
  std::unique_ptr<TvxTimerWindow> TimerWindow;
  std::unique_ptr<std::map<UINT_PTR, TvxTimer*>> RunningTimers;
  std::unique_ptr<std::vector<std::unique_ptr<TMouseTrackingTimer>>> MouseTrackingTimers;
};

TModuleState& State() {
  // A function-local static, so the state exists from its first use, whatever order the module's
  // other objects start in.
  static TModuleState state;
  return state;
}

template <typename T>
T* SharedObject(std::unique_ptr<T>& slot) {
  // This checks the flag only; an object that already exists is not freed here. Once finalising,
  // callers get null even if the slot still holds one.
  if (State().Finalizing) return nullptr;
  if (!slot) slot = std::make_unique<T>();
  return slot.get();
}

}  // namespace

TvxMessageWindow* vxGetMessageWindow() { return SharedObject(State().MessageWindow); }
TvxTimerWindow* vxSharedTimerWindow() { return SharedObject(State().TimerWindow); }
std::map<UINT_PTR, TvxTimer*>* vxRunningTimers() { return SharedObject(State().RunningTimers); }
// The system controller is never made on demand. Initialize makes it and Finalize frees it, and
// outside that span this returns null.
TvxSystemController* vxGetSystemController() { return State().SystemController.get(); }

// --- Message window and timers ------------------------------------------------

TvxMessageWindow::TvxMessageWindow() {
  // Each message to the hidden utility window goes to HandleMessage. The derived windows below
  // define their own HandleMessage and fall back to this one.
  handle_ = AllocateHWnd([this](TMessage& m) { HandleMessage(m); });
}

TvxMessageWindow::~TvxMessageWindow() { DeallocateHWnd(handle_); }

// Messages nobody claims get the default utility-window processing.
void TvxMessageWindow::HandleMessage(TMessage& m) { DefaultUtilMessage(handle_, m); }

bool vxIsInsideLibrary() {
  HMODULE module = nullptr;
  // This asks which module holds this function's code, without adding a reference to it. The
  // answer is true only when that module is not the process's executable, and false when the
  // lookup fails.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&vxIsInsideLibrary), &module);
  return module && module != GetModuleHandleA(nullptr);
}

TvxSystemController::TvxSystemController(bool hookWake) : hooked_(hookWake) {
  // The wake callback may run on any thread. PostMessageA only queues WM_VXSYNCHRONIZE, and this
  // window handles it on its own thread. The previous callback is kept to put back later.
  if (hooked_) previousWake_ = SetWakeMainThread([window = Handle()] { PostMessageA(window, WM_VXSYNCHRONIZE, 0, 0); });
}

TvxSystemController::~TvxSystemController() {
  // The previous wake callback is put back only if this object replaced it.
  if (hooked_) SetWakeMainThread(std::move(previousWake_));
}

void TvxSystemController::HandleMessage(TMessage& m) {
  static constexpr TMessageEntry<TvxSystemController> table[] = {
      {WM_VXSYNCHRONIZE, TBaseCall::Instead, &TvxSystemController::WMSynchronize},
  };
  // WM_VXSYNCHRONIZE is handled here; every other message goes to the base window's handling.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { TvxMessageWindow::HandleMessage(m); });
}

// CheckSynchronize is run here with 0, on the thread that owns this window.
void TvxSystemController::WMSynchronize(TMessage&) { CheckSynchronize(0); }

void TvxTimerWindow::HandleMessage(TMessage& m) {
  static constexpr TMessageEntry<TvxTimerWindow> table[] = {
      {WM_TIMER, TBaseCall::Instead, &TvxTimerWindow::WMTimer},
  };
  // Only WM_TIMER is claimed; every other message falls back to the base message window.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { TvxMessageWindow::HandleMessage(m); });
}

void TvxTimerWindow::WMTimer(TMessage& m) {
  // A tick of a timer that has stopped since it was queued finds no entry.
  std::map<UINT_PTR, TvxTimer*>* running = vxRunningTimers();
  // After finalising, the map is gone, and a late tick is dropped. The tick's WParam carries the
  // id the timer was set with.
  if (!running) return;
  auto it = running->find(m.WParam);
  if (it != running->end()) it->second->Fire();
}

// The system drops a timer's pending ticks when it is killed, so the
// object's own address names it well enough.
TvxTimer::TvxTimer(TComponent* owner) : TComponent(owner), timerId_(reinterpret_cast<UINT_PTR>(this)) {}

// Stopping here kills the system timer and removes this timer from the map before the object dies,
// so a tick queued earlier cannot reach a freed timer.
TvxTimer::~TvxTimer() { Stop(); }

void TvxTimer::SetEnabled(bool value) {
  // Restarting only on a real change keeps a repeated Enabled from resetting the period.
  if (enabled_ == value) return;
  enabled_ = value;
  Restart();
}

void TvxTimer::SetInterval(unsigned ms) {
  // Zero and an unchanged value are ignored. A new interval restarts the timer, so its next tick
  // comes a full interval from now.
  if (ms == 0 || ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TvxTimer::SetOnTimer(TNotifyEvent handler) {
  // Every handler change restarts the timer. Clearing the handler leaves it stopped, because Start
  // needs a handler.
  onTimer_ = std::move(handler);
  Restart();
}

TClass TvxTimerClass() {
  using C = TvxTimer;
  // Enabled and Interval are published with true and 1000 as their defaults. The factory builds a
  // TvxTimer for the owner it is given.
  static const TClassInfo info("TvxTimer", TComponentClass(),
                               {BooleanProp<C>("Enabled", &C::Enabled, &C::SetEnabled, true),
                                IntegerProp<C>("Interval", &C::Interval, &C::SetInterval, 1000)},
                               [](TComponent* owner) -> TComponent* { return new TvxTimer(owner); });
  return &info;
}

void TvxTimer::Fire() {
  if (onTimer_) onTimer_(this);
}

void TvxTimer::Restart() {
  // Stop then Start re-arms the system timer with the fields as they are now. If Start's
  // conditions fail, the timer stays stopped.
  Stop();
  Start();
}

void TvxTimer::Start() {
  // Starting needs Enabled, a handler and a timer not already running. The timer counts as running
  // only if the shared window exists and SetTimer succeeds, so after finalising it never runs.
  if (!enabled_ || running_ || !onTimer_) return;
  TvxTimerWindow* window = vxSharedTimerWindow();
  SetRunning(window && SetTimer(window->Handle(), timerId_, interval_, nullptr) != 0);
}

void TvxTimer::Stop() {
  if (!running_) return;
  // The system timer is killed only if the shared window still exists. The running flag and the
  // map entry are cleared either way.
  if (TvxTimerWindow* window = vxSharedTimerWindow()) KillTimer(window->Handle(), timerId_);
  SetRunning(false);
}

void TvxTimer::SetRunning(bool value) {
  // The flag and the map entry change together: true adds this timer under its id and false
  // removes it. Without a map, only the flag changes.
  if (running_ == value) return;
  running_ = value;
  std::map<UINT_PTR, TvxTimer*>* running = vxRunningTimers();
  if (!running) return;
  if (value)
    (*running)[timerId_] = this;
  else
    running->erase(timerId_);
}

// --- Mouse tracking ---------------------------------------------------------------

namespace {

// Every 10 ms the timer checks whether the pointer is still inside the
// caller and the control still takes input; the first tick that finds
// otherwise reports the leave and ends the tracking.
constexpr unsigned kTrackingInterval = 10;

// Each tracker is owned by the module's tracking list. Removing it from that list destroys it, and
// the timer's destructor stops it.
class TMouseTrackingTimer : public TvxTimer {
 public:
  TMouseTrackingTimer(TWinControl* control, const TRect& bounds, IvxMouseTrackingCaller* caller)
      : TvxTimer(nullptr), Caller(caller), Control(control), Bounds(bounds) {
    SetInterval(kTrackingInterval);
    SetOnTimer([this](TObject*) { Tick(); });
  }

  IvxMouseTrackingCaller* const Caller;
  TWinControl* const Control;
  const TRect Bounds;

 private:
  bool Inside(const TPoint& cursor) {
    // A caller that does its own hit test gets the cursor in the control's client coordinates; a
    // control with no handle counts as outside. Any other caller is compared with the fixed screen
    // Bounds.
    if (auto* hitTest = dynamic_cast<IvxMouseTrackingHitTest*>(Caller)) {
      if (!Control || !Control->HandleAllocated()) return false;
      TPoint p = cursor;
      vxMapWindowPoint(nullptr, Control->Handle(), p);
      return hitTest->PtInCaller(p);
    }
    return vxIsPointInRect(Bounds, cursor);
  }

  bool Gone() {
    // The control counts as gone when it is missing, has no handle, or it or any of its WS_CHILD
    // parents is disabled.
    return !Control || !Control->HandleAllocated() || !vxIsWindowEnabledInChain(Control->Handle());
  }

  void Tick() {
    const bool gone = Gone();
    const TPoint cursor = vxGetCursorPosition();
    // The tick does nothing while the pointer is inside and the control is still usable.
    if (Inside(cursor) && !gone) return;
    // The stop below frees this timer: keep what the rest needs.
    IvxMouseTrackingCaller* caller = Caller;
    if (Control && Control->HandleAllocated()) {
      TPoint p = cursor;
      vxMapWindowPoint(nullptr, Control->Handle(), p);
      // CM_MOUSELEAVE goes to the control only when the control is gone or the pointer has left
      // its client area. A pointer that leaves a caption button but stays over the control ends
      // the tracking without that message.
      if (gone || !vxIsPointInRect(vxWindowClientRectOrEmpty(Control->Handle()), p))
        SendMessageA(Control->Handle(), CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(Control));
    }
    // The timer goes before the caller hears of the leave: a tracker
    // without a control counts as gone at its first tick, and a caller that
    // starts tracking again from its leave notice (a skinned caption button
    // the pointer is still over) must find none listed, or its new tracking
    // would be lost and the button stay hot once the pointer has gone.
    vxStopMouseTracking(caller);
    caller->MouseTrackingLeave();
  }
};

std::vector<std::unique_ptr<TMouseTrackingTimer>>* MouseTrackingTimerList() {
  return SharedObject(State().MouseTrackingTimers);
}

}  // namespace

// This is a linear search by caller. Start refuses a second tracker for the same caller, so at
// most one is found.
TvxTimer* vxFindMouseTrackingTimer(IvxMouseTrackingCaller* caller) {
  auto* list = MouseTrackingTimerList();
  if (!list) return nullptr;
  for (auto& timer : *list)
    if (timer->Caller == caller) return timer.get();
  return nullptr;
}

void vxStartMouseTracking(TWinControl* control, const TRect& bounds, IvxMouseTrackingCaller* caller) {
  auto* list = MouseTrackingTimerList();
  // Tracking a caller that is already tracked is ignored, and so is any start after finalising.
  if (!list || vxFindMouseTrackingTimer(caller)) return;
  // A control on its way out would leave a timer behind that calls it.
  if (control && control->IsDestroying()) return;
  TRect screenBounds = bounds;
  // Bounds are mapped from the control's client coordinates to the screen. Without a control, they
  // are taken as screen coordinates already.
  if (control) vxMapWindowRect(control->Handle(), nullptr, screenBounds);
  list->push_back(std::make_unique<TMouseTrackingTimer>(control, screenBounds, caller));
}

void vxStopMouseTracking(IvxMouseTrackingCaller* caller) {
  auto* list = MouseTrackingTimerList();
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [caller](const auto& t) { return t->Caller == caller; });
  // Erasing frees the tracker, and its destructor stops its timer. This is why Tick copies Caller
  // before calling here.
  if (it != list->end()) list->erase(it);
}

bool vxIsMouseTrackingActive(IvxMouseTrackingCaller* caller) { return vxFindMouseTrackingTimer(caller) != nullptr; }

// --- Popup window -------------------------------------------------------------------

namespace {

// Step 2 of the placement on one axis: where the popup goes for an
// alignment, and the anchor point that picks the monitor.
struct AxisPlace {
  // Pos is where the popup's edge goes on this axis. Anchor is the owner point used to pick the
  // monitor.
  int Pos, Anchor;
};

AxisPlace PlaceOnAxis(TvxPopupWindowAlignment a, bool opensOnThisAxis, int ownerStart, int ownerEnd, int size) {
  // With the owner at 100..200 and a size of 50: Center gives 125. Start gives 50 when the popup
  // opens on this axis, otherwise 100. End gives 200 when it opens on this axis, otherwise 150.
  switch (a) {
    case pwaCenter: {
      const int pos = (ownerStart + ownerEnd - size) / 2;
      return {pos, pos};
    }
    case pwaStart: return {opensOnThisAxis ? ownerStart - size : ownerStart, ownerStart};
    case pwaEnd: return {opensOnThisAxis ? ownerEnd : ownerEnd - size, ownerEnd};
  }
  return {ownerStart, ownerStart};
}

// Flips the alignment on the axis the popup opens on when it overflows the
// work area and the other side has more room; then places it again.
void FlipOnAxis(TvxPopupWindowAlignment& a, AxisPlace& place, int ownerStart, int ownerEnd, int size, int workStart,
                int workEnd) {
  // This compares the room after the owner with the room before it. For example, with a work area
  // of 0..1000, an owner at 900..950, a size of 200 and End alignment, the popup goes to 950 and
  // overflows to 1150. There are 50 pixels after and 900 before, so it flips to Start and lands at
  // 700.
  const bool moreRoomBefore = workEnd - ownerEnd < ownerStart - workStart;
  if (a == pwaEnd && place.Pos + size > workEnd && moreRoomBefore)
    a = pwaStart;
  else if (a == pwaStart && place.Pos < workStart && !moreRoomBefore)
    a = pwaEnd;
  // The popup is placed again even without a flip; the result is then the same as before.
  place = PlaceOnAxis(a, true, ownerStart, ownerEnd, size);
}

int ClampOnAxis(int pos, int size, int workStart, int workEnd) {
  // The end is fixed first, then the start wins. With a work area of 0..800 and a size of 1000,
  // the position goes to -200 and then to 0, so an oversized popup sticks to the work area's
  // start.
  if (pos + size > workEnd) pos = workEnd - size;
  return std::max(pos, workStart);
}

}  // namespace

TPoint vxCalculatePopupPosition(const TvxPopupPlacement& p, const std::function<TRect(TPoint)>& workAreaAt) {
  TvxPopupWindowAlignment horz = p.Horz, vert = p.Vert;
  const bool vertical = p.Direction == pwdVertical;
  AxisPlace x = PlaceOnAxis(horz, !vertical, p.Owner.Left, p.Owner.Right, p.Width);
  AxisPlace y = PlaceOnAxis(vert, vertical, p.Owner.Top, p.Owner.Bottom, p.Height);
  // The monitor comes from the anchors of the first placement, before any flip. The opening axis
  // flips and is never clamped. The other axis, or a centered one, is clamped into the work area.
  const TRect work = workAreaAt(TPoint(x.Anchor, y.Anchor));
  if (vertical && vert != pwaCenter)
    FlipOnAxis(vert, y, p.Owner.Top, p.Owner.Bottom, p.Height, work.Top, work.Bottom);
  if (!vertical && horz != pwaCenter)
    FlipOnAxis(horz, x, p.Owner.Left, p.Owner.Right, p.Width, work.Left, work.Right);
  if (vertical || horz == pwaCenter) x.Pos = ClampOnAxis(x.Pos, p.Width, work.Left, work.Right);
  if (!vertical || vert == pwaCenter) y.Pos = ClampOnAxis(y.Pos, p.Height, work.Top, work.Bottom);
  return TPoint(x.Pos, y.Pos);
}

TvxPopupWindow::TvxPopupWindow() : TForm(nullptr) {
  // The popup is borderless and stays on top, and TvxCanvas drawing goes through the form's own
  // canvas.
  SetBorderStyle(bsNone);
  SetDefaultMonitor(dmDesktop);
  SetFormStyle(fsStayOnTop);
  vxCanvas_ = std::make_unique<TvxCanvas>(Canvas());
}

TvxPopupWindow::~TvxPopupWindow() = default;

void TvxPopupWindow::SetFrameStyle(TvxPopupFrameStyle value) {
  // The indents are read before frameStyle_ changes. Children move back by the old style's offset,
  // and FitToContents adds the new offset again.
  const int left = GetSideIndent(bLeft), top = GetSideIndent(bTop);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    child->SetBounds(child->Left() - left, child->Top() - top, child->Width(), child->Height());
  }
  frameStyle_ = value;
}

int TvxPopupWindow::GetFrameWidth(TvxBorder) {
  // The width is the same for every side: 1 for flat and single 3D, 2 for double 3D, and 0 for no
  // frame.
  switch (frameStyle_) {
    case pfsFlat:
    case pfsSingle3D: return 1;
    case pfsDouble3D: return 2;
    case pfsNone: break;
  }
  return 0;
}

TRect TvxPopupWindow::GetInnerRect() {
  TRect r = ClientRect();
  r.Left += GetSideIndent(bLeft);
  r.Top += GetSideIndent(bTop);
  r.Right -= GetSideIndent(bRight);
  r.Bottom -= GetSideIndent(bBottom);
  return r;
}

TRect TvxPopupWindow::GetOwnerScreenBounds() {
  // With no anchor parent, anchorBounds_ is already in screen coordinates. Otherwise, both corners
  // are mapped from the parent's client coordinates.
  if (!anchorParent_) return anchorBounds_;
  const TPoint topLeft = anchorParent_->ClientToScreen(anchorBounds_.TopLeft());
  const TPoint bottomRight = anchorParent_->ClientToScreen(TPoint(anchorBounds_.Right, anchorBounds_.Bottom));
  return TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

void TvxPopupWindow::InheritOwnerFont() {
  if (anchorParent_) Font()->Assign(anchorParent_->Font());
}

void TvxPopupWindow::CalculatePosition(TPoint& p) {
  TvxPopupPlacement placement;
  placement.Owner = GetOwnerScreenBounds();
  placement.Width = Width();
  placement.Height = Height();
  placement.Horz = horzAlignment_;
  placement.Vert = vertAlignment_;
  placement.Direction = direction_;
  p = vxCalculatePopupPosition(placement, vxGetWorkAreaAtPoint);
}

void TvxPopupWindow::FitToContents() {
  // The popup is sized to its children's extents plus the indents, and each child moves in by the
  // left and top indents. With 1-pixel indents and children reaching 100x50, the popup becomes
  // 102x52.
  if (!autoFitContents_ || ControlCount() == 0) return;
  const int left = GetSideIndent(bLeft), top = GetSideIndent(bTop);
  int maxRight = 0, maxBottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    maxRight = std::max(maxRight, child->Left() + child->Width());
    maxBottom = std::max(maxBottom, child->Top() + child->Height());
    child->SetBounds(child->Left() + left, child->Top() + top, child->Width(), child->Height());
  }
  SetWidth(left + maxRight + GetSideIndent(bRight));
  SetHeight(top + maxBottom + GetSideIndent(bBottom));
}

void TvxPopupWindow::ShowPopup() {
  // The font and size are settled before the position, because placement reads Width and Height.
  InheritOwnerFont();
  FitToContents();
  TPoint p;
  CalculatePosition(p);
  SetBounds(p.X, p.Y, Width(), Height());
  Show();
}

void TvxPopupWindow::PaintFrame() {
  const TRect r(0, 0, Width(), Height());
  switch (frameStyle_) {
    // Flat draws a single 1-pixel line in frameLineColor_. Double 3D draws one edge on the outer
    // rectangle and a second one inset by a pixel.
    case pfsFlat: vxCanvas_->DrawFrameSides(r, frameLineColor_, 1, vxAllBorders, false); break;
    case pfsSingle3D: vxCanvas_->DrawEdge3D(r, false, false, vxAllBorders); break;
    case pfsDouble3D:
      vxCanvas_->DrawEdge3D(r, false, true, vxAllBorders);
      vxCanvas_->DrawEdge3D(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), false, false, vxAllBorders);
      break;
    case pfsNone: break;
  }
}

void TvxPopupWindow::Paint() {
  // The frame is painted after the form, so nothing the form paints covers it.
  TForm::Paint();
  PaintFrame();
}

void TvxPopupWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxPopupWindow;
  static constexpr TMessageEntry<TvxPopupWindow> table[] = {
      {WM_ACTIVATE, B::Before, &C::WMActivate},
      {WM_ACTIVATEAPP, B::Instead, &C::WMActivateApp},
      {CM_VISIBLECHANGED, B::Before, &C::CMVisibleChanged},
  };
  DispatchMessageTable<TForm>(this, table, m);
}

// The window that activated the popup keeps its caption active while the
// popup is up.
void TvxPopupWindow::WMActivate(TMessage& m) {
  // Losing activation hides the popup. Otherwise the window losing activation is remembered, and
  // it is told its caption is active.
  if (m.ActivateState() == WA_INACTIVE) return HidePopup();
  activatingWindow_ = m.OtherWindow();
  if (activatingWindow_) SendMessageA(activatingWindow_, WM_NCACTIVATE, 1, 0);
}

void TvxPopupWindow::WMActivateApp(TMessage& m) {
  DefaultHandler(m);
  // Only the application losing activation gets past this line. The remembered window's caption is
  // drawn inactive again, and the popup hides.
  if (m.WParam != 0) return;
  if (activatingWindow_) SendMessageA(activatingWindow_, WM_NCACTIVATE, 0, 0);
  HidePopup();
}

void TvxPopupWindow::CMVisibleChanged(TMessage&) { VisibilityChanged(); }

// --- Drag image and size frame --------------------------------------------------

TvxCustomDragImage::TvxCustomDragImage() { SetBounds(0, 0, 0, 0); }

void TvxCustomDragImage::CreateParams(TCreateParams& params) {
  TvxPopupWindow::CreateParams(params);
  // The drag image is parented to the host control if there is one, else to the active form.
  // CS_SAVEBITS has the system keep the screen image under the window. The window is layered when
  // alpha blending is on.
  if (hostControl_)
    params.WndParent = hostControl_->Handle();
  else if (Screen && Screen->ActiveForm())
    params.WndParent = Screen->ActiveForm()->Handle();
  params.WindowClass.style |= CS_SAVEBITS;
  if (alphaBlend_) params.ExStyle |= WS_EX_LAYERED;
}

void TvxCustomDragImage::CreateWnd() {
  TvxPopupWindow::CreateWnd();
  // Alpha can be applied only once the handle exists, so it is applied after the window is
  // created.
  ApplyAlphaBlend();
}

void TvxCustomDragImage::SetAlphaBlend(bool value) {
  if (alphaBlend_ == value) return;
  alphaBlend_ = value;
  if (!HandleAllocated()) return;
  // On a live window, the layered style is switched in place and the alpha is applied at once,
  // without recreating the window.
  const LONG_PTR exStyle = GetWindowLongPtrA(handle_, GWL_EXSTYLE);
  SetWindowLongPtrA(handle_, GWL_EXSTYLE, value ? exStyle | WS_EX_LAYERED : exStyle & ~LONG_PTR(WS_EX_LAYERED));
  ApplyAlphaBlend();
}

void TvxCustomDragImage::ApplyAlphaBlend() {
  // alphaBlendValue_ is applied as one constant alpha for the whole window; when blending is off,
  // nothing is applied.
  if (alphaBlend_) SetLayeredWindowAttributes(handle_, 0, alphaBlendValue_, LWA_ALPHA);
}

void TvxCustomDragImage::ShowWindowAs(int cmdShow) {
  ShowWindow(Handle(), cmdShow);
  Update();
}

void TvxCustomDragImage::Dispatch(TMessage& m) {
  using C = TvxCustomDragImage;
  static constexpr TMessageEntry<TvxCustomDragImage> table[] = {
      {WM_ERASEBKGND, TBaseCall::Instead, &C::WMEraseBkgnd},
      {WM_NCHITTEST, TBaseCall::Instead, &C::WMNCHitTest},
  };
  DispatchMessageTable<TvxPopupWindow>(this, table, m);
}

// The background is reported as erased without drawing, so Paint alone decides what shows.
void TvxCustomDragImage::WMEraseBkgnd(TMessage& m) { m.Result = 1; }
// HTTRANSPARENT passes mouse input to the windows beneath the drag image.
void TvxCustomDragImage::WMNCHitTest(TMessage& m) { m.Result = HTTRANSPARENT; }

TvxSizeFrame::TvxSizeFrame(int frameWidth)
    : frameWidth_(frameWidth), frameRegion_(std::make_unique<TvxRegion>()), pattern_(std::make_unique<TBitmap>()) {
  SetAlphaBlend(false);
  // An 8 x 8 checkerboard of black and white: the brush hatches half the
  // pixels of whatever lies under the frame's outline.
  pattern_->SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern_->Canvas()->SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
  Canvas()->Brush()->SetBitmap(pattern_.get());
}

TvxSizeFrame::~TvxSizeFrame() = default;

// The whole client area is filled with the checkerboard brush; the window region cuts it down to
// the outline.
void TvxSizeFrame::Paint() { Canvas()->FillRect(ClientRect()); }

void TvxSizeFrame::UpdateFrameRect(const TRect& r) {
  // The region is reset to the full new size before the bounds change, because SetBounds carves
  // the outline out of frameRegion_ in place.
  frameRegion_ = std::make_unique<TvxRegion>(0, 0, r.Width(), r.Height());
  SetBoundsRect(r);
}

void TvxSizeFrame::SetBounds(int left, int top, int width, int height) {
  TvxCustomDragImage::SetBounds(left, top, width, height);
  // A frame too small for an outline keeps its region. With a frame width of 3, a width of 6
  // already gives up, because 6 >= 6.
  if (!frameRegion_ || !HandleAllocated() || 2 * frameWidth_ >= width || 2 * frameWidth_ >= height) return;
  // The outline: the region minus its erosion by FrameWidth on every side.
  TvxRegion eroded;
  eroded.CombineWith(*frameRegion_, roSet);
  // Shifting right, down, left and up and intersecting keeps only the pixels at least frameWidth
  // from every edge. For a 100x60 frame with width 3, that inner part is (3,3)-(97,57), and the
  // outline is the 3-pixel band around it.
  const TPoint shifts[] = {{frameWidth_, 0}, {0, frameWidth_}, {-frameWidth_, 0}, {0, -frameWidth_}};
  for (const TPoint& s : shifts) {
    TvxRegion shifted;
    shifted.CombineWith(*frameRegion_, roSet);
    shifted.Shift(s.X, s.Y);
    eroded.CombineWith(shifted, roIntersect);
  }
  frameRegion_->CombineWith(eroded, roSubtract);
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  // If the window already has this region, it is left alone, which avoids a needless SetWindowRgn
  // and repaint.
  const bool same = GetWindowRgn(handle_, current) != ERROR && frameRegion_->SameAsHandle(current);
  DeleteObject(current);
  if (same) return;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, frameRegion_->Handle(), nullptr, RGN_COPY);
  SetWindowRgn(handle_, copy, TRUE);  // the system owns the copy now
}

// --- Module start and stop ------------------------------------------------------

const TvxCursorResource vxCursorResources[16] = {
    {crvxDragCopy, "VX_DRAGCOPYCURSOR"},       {crvxFullScroll, "VX_FULLSCROLLCURSOR"},
    {crvxHorScroll, "VX_HORSCROLLCURSOR"},     {crvxVerScroll, "VX_VERSCROLLCURSOR"},
    {crvxUpScroll, "VX_UPSCROLLCURSOR"},       {crvxRightScroll, "VX_RIGHTSCROLLCURSOR"},
    {crvxDownScroll, "VX_DOWNSCROLLCURSOR"},   {crvxLeftScroll, "VX_LEFTSCROLLCURSOR"},
    {crvxRemove, "VX_REMOVECURSOR"},           {crvxVertSize, "VX_VERTSIZECURSOR"},
    {crvxHorzSize, "VX_HORZSIZECURSOR"},       {crvxMultiDrag, "VX_MULTIDRAGCURSOR"},
    {crvxNoDrop, "VX_NODROPCURSOR"},           {crvxDrag, "VX_DRAGCURSOR"},
    {crvxColorPicker, "VX_COLORPICKERCURSOR"}, {crvxMultiDragCopy, "VX_MULTIDRAGCOPYCURSOR"},
};

void vxControlsInitialize() {
  // Clearing Finalizing lets the module start again after a finalize.
  State().Finalizing = false;
  vxWindowProcControllerInitialize();
  vxControlsBaseInitialize();
  if (Screen) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Each named cursor is loaded from the program's own resources; crvxHandPoint comes from the
    // system's cursors.
    for (const TvxCursorResource& c : vxCursorResources) Screen->SetCursors(c.Id, LoadCursorA(instance, c.Name));
    Screen->SetCursors(crvxHandPoint, LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
  }
  // RegisterWindowMessageA gives the same id for the same string in every process, so other
  // modules using these strings agree on the ids.
  vxSkinExclusionQueryMessage = RegisterWindowMessageA("{B2CE3777-44D8-4998-9701-47BBBC10B656}");
  vxSkinRefreshMessage = RegisterWindowMessageA("{B2CE3777-44D8-1321-4656-12C54AA613BB}");
  GroupDescendentsWith(TvxControlChildComponentClass(), TControlClass());
  // The system controller is made here, before any request for it, unlike the shared objects made
  // on first use.
  State().SystemController = std::make_unique<TvxSystemController>();
  RegisterControlClasses();
  RegisterPersistentClass(TvxTimerClass());
}

void vxControlsFinalize() {
  UnregisterPersistentClass(TvxTimerClass());
  vxControlsBaseFinalize();
  TModuleState& state = State();
  // With Finalizing set, nothing freed below can be made again during teardown. Trackers freed
  // here stop their timers without reaching a timer window or the running map.
  state.Finalizing = true;
  state.SystemController.reset();
  // Trackers still running (a control that never saw the mouse leave) are a
  // leak worth telling, but raising here would skip what follows: they are
  // reported as any other error, then stopped and freed like the rest.
  if (state.MouseTrackingTimers && !state.MouseTrackingTimers->empty()) {
    // The exception is thrown and caught at once, so HandleControlException runs in the catch
    // block with it as the current exception.
    try {
      throw EvdException("MouseTrackingTimerList.Count <> 0");
    } catch (...) {
      HandleControlException(nullptr);
    }
  }
  state.MouseTrackingTimers.reset();
  state.TimerWindow.reset();
  state.RunningTimers.reset();
  state.MessageWindow.reset();
  // The window-procedure controller is finalized last, after every window this module made has
  // been freed.
  vxWindowProcControllerFinalize();
}
