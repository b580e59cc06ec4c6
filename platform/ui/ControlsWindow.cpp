#include "platform/ui/Controls.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Assert.h"
#include "platform/MainThreadQueue.h"
#include "platform/ui/ControlsShared.h"
#include "platform/ui/Docking.h"
#include "platform/ui/Forms.h"

// --- TWinControl: windows and the window procedure --------------------------------------

namespace {

// Which control each window of the process belongs to. The window
// procedure asks at every message; a window property would do, but under
// Wine every property read is a round trip to the server. An entry goes
// with WM_NCDESTROY, the window's last message.
class TWindowControls {
 public:
  void Set(HWND window, TWinControl* control) {
    std::lock_guard<std::mutex> lock(mutex_);
    controls_[window] = control;
  }
  void Remove(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    controls_.erase(window);
  }
  TWinControl* Find(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = controls_.find(window);
    return it == controls_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, TWinControl*> controls_;
};

TWindowControls& WindowControls() {
  static TWindowControls controls;
  return controls;
}

// The control whose window CreateWindowEx is making on this thread.
thread_local TWinControl* creatingControl = nullptr;

// A child window's control identifier, unique among its siblings: messages
// that name a child by identifier alone (WM_MEASUREITEM, which an owner-draw
// list sends while it is being created, and whatever GetDlgItem looks up)
// must reach that child and not the first one. Identifiers stay within 16
// bits, as WM_COMMAND carries them, and are never 0.
UINT_PTR NewChildId(HWND parent) {
  static std::atomic<UINT> counter{0};
  for (;;) {
    const UINT id = counter.fetch_add(1, std::memory_order_relaxed) % 0xFFFF + 1;
    if (!parent || !GetDlgItem(parent, int(id))) return id;
  }
}

// A paint sent from another thread (another program's RedrawWindow or
// UpdateWindow with RDW_UPDATENOW) paints the window's descendants too, here
// in their own thread, as UpdateWindow would: the sender then finds nothing
// left to paint. Otherwise it sends each window that waits for a paint its
// own WM_PAINT, a round trip through the server (and between the processes)
// per window. The order is the one the sender would follow, parents first.
thread_local bool paintingDescendants = false;

void PaintDescendantsForSender(HWND window) {
  if (paintingDescendants || !InSendMessage()) return;
  paintingDescendants = true;
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  paintingDescendants = false;
}

}  // namespace

LRESULT CALLBACK StdWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = WindowControls().Find(window);
  if (!control && creatingControl) {
    control = creatingControl;
    creatingControl = nullptr;
    control->handle_ = window;
    WindowControls().Set(window, control);
  }
  if (!control) return DefWindowProcA(window, msg, wParam, lParam);
  QE_ASSERT(IsMainThread());
  TMessage m{msg, wParam, lParam, 0};
  try {
    TWndMethod proc = control->WindowProc();
    proc(m);
  } catch (...) {
    HandleControlException(control);
  }
  if (msg == WM_PAINT && !wParam) PaintDescendantsForSender(window);
  if (msg == WM_NCDESTROY) {
    WindowControls().Remove(window);
    if (control->handle_ == window) control->handle_ = nullptr;
  }
  return m.Result;
}

TWinControl* TWinControl::FindControl(HWND window) {
  if (!window) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId()) return nullptr;
  return WindowControls().Find(window);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  brush_.SetColor(Color());
}

TWinControl::~TWinControl() {
  // The dock manager hands the window procedure back while the site is
  // whole.
  dockManager_.reset();
  DestroyComponents();
  Destroying();
  if (TCustomForm* form = GetParentForm(this); form && form != this) form->ControlDestroyed(this);
  // Children without an owner that would free them still point here.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  if (parent_) parent_->RemoveControl(this);
  DestroyHandle();
}

HCURSOR SystemCursor(LPCSTR id) {
  thread_local std::vector<std::pair<LPCSTR, HCURSOR>> loaded;
  for (const auto& [known, cursor] : loaded)
    if (known == id) return cursor;
  HCURSOR cursor = LoadCursorA(nullptr, id);
  if (cursor) loaded.emplace_back(id, cursor);
  return cursor;
}

void TWinControl::CreateParams(TCreateParams& p) {
  p.Caption = text_;
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle() & csAcceptsControls) p.Style |= WS_CLIPCHILDREN;
  if (tabStop_) p.Style |= WS_TABSTOP;
  if (!Enabled()) p.Style |= WS_DISABLED;
  if (Visible()) p.Style |= WS_VISIBLE;
  p.X = left_;
  p.Y = top_;
  p.Width = width_;
  p.Height = height_;
  p.WndParent = parent_ ? parent_->Handle() : parentWindow_;
  p.ExStyle |= controls_shared::RightToLeftExStyle(*this);
  p.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  p.WindowClass.lpfnWndProc = DefWindowProcA;
  p.WindowClass.hCursor = SystemCursor(IDC_ARROW);
  p.WindowClass.hInstance = GetModuleHandleA(nullptr);
  p.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& p, const char* controlClassName) {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, controlClassName, &wc))
    throw EOSError(Format("Cannot find window class %s", {controlClassName}), GetLastError());
  HINSTANCE instance = p.WindowClass.hInstance;
  p.WindowClass = wc;
  p.WindowClass.hInstance = instance;
  // CS_GLOBALCLASS belongs to the system class, not to ours.
  p.WindowClass.style &= ~CS_GLOBALCLASS;
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  // A window's messages come to the thread that made it, and controls
  // belong to the main thread.
  QE_ASSERT(IsMainThread());
  CreateWnd();
  WindowControls().Set(handle_, this);
  // Children get their windows with their parent, in the order they came
  // to it, which is the order of their windows among their siblings.
  for (TControl* child : controls_)
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->CreateHandle();
  UpdateBounds();
  Realign();
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if ((p.Style & WS_CHILD) && !p.WndParent)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  // The system class's procedure is the default handler; ours takes over.
  defWndProc_ = p.WindowClass.lpfnWndProc;
  WNDCLASSA existing{};
  bool registered = GetClassInfoA(p.WindowClass.hInstance, p.WinClassName.c_str(), &existing);
  if (!registered || existing.lpfnWndProc != StdWndProc) {
    if (registered) UnregisterClassA(p.WinClassName.c_str(), p.WindowClass.hInstance);
    WNDCLASSA wc = p.WindowClass;
    wc.lpfnWndProc = StdWndProc;
    wc.lpszClassName = p.WinClassName.c_str();
    if (!RegisterClassA(&wc)) throw EOSError("Cannot register window class " + p.WinClassName, GetLastError());
  }
  CreateWindowHandle(p);
  if (!handle_) throw EOSError(Format("Error creating window for %s", {ClassName()}), GetLastError());
  if (Font()) SendMessageA(handle_, WM_SETFONT, WPARAM(Font()->Handle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  // For a child window the menu argument is its control identifier.
  HMENU id = (p.Style & WS_CHILD) ? reinterpret_cast<HMENU>(NewChildId(p.WndParent)) : nullptr;
  creatingControl = this;
  HWND h = CreateWindowExA(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y, p.Width,
                           p.Height, p.WndParent, id, p.WindowClass.hInstance, p.Param);
  creatingControl = nullptr;
  handle_ = h;
}

void TWinControl::DestroyWnd() {
  // The window held the text; keep it for the next window.
  text_ = ReadText();
  DestroyWindow(handle_);
  handle_ = nullptr;
  // The thread's context the window went without is the system's own.
  detachedIme_ = nullptr;
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  SetControlState(ControlState() | csDestroyingHandle);
  for (TWinControl* child : tabList_) child->DestroyHandle();
  DestroyWnd();
  SetControlState(ControlState() & ~csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  bool focused = Focused();
  DestroyHandle();
  UpdateShowing();
  if (focused && handle_) ::SetFocus(handle_);
}

HWND TWinControl::Handle() {
  if (!handle_ && controls_shared::framesMeasured == 0) {
    if (parent_) parent_->HandleNeeded();
    CreateHandle();
  }
  return handle_;
}

void TWinControl::SetParentWindow(HWND window) {
  if (parent_ || parentWindow_ == window) return;
  DestroyHandle();
  parentWindow_ = window;
  UpdateShowing();
}

// Makes the window when the parent has one, and shows or hides it to match
// Visible.
void TWinControl::UpdateShowing() {
  bool parentReady = parent_ ? parent_->HandleAllocated() : parentWindow_ != nullptr;
  if (!parentReady) return;
  if (!handle_) CreateHandle();
  bool shown = (GetWindowLongA(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (Visible() != shown) {
    ShowWindow(handle_, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    Perform(CM_SHOWINGCHANGED);
  }
}

String TWinControl::ReadText() {
  if (!handle_) return text_;
  int n = GetWindowTextLengthA(handle_);
  String s(size_t(n) + 1, '\0');
  n = GetWindowTextA(handle_, s.data(), n + 1);
  s.resize(size_t(std::max(n, 0)));
  return s;
}

// Without a window the text still goes through the message a window would
// get, so that a control that follows its text does so either way.
void TWinControl::WriteText(const String& text) {
  text_ = text;
  if (handle_)
    SetWindowTextA(handle_, text.c_str());
  else
    Perform(WM_SETTEXT, 0, LPARAM(text.c_str()));
}
