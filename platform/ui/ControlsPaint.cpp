#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/ui/ControlsShared.h"

// --- TWinControl: painting ---------------------------------------------------------------

namespace {

// The off-screen bitmap of double-buffered paints: one for the UI thread,
// grown to the largest client painted, instead of a bitmap made and freed
// at every paint. A paint that starts while it is in use (a control that
// paints another window from inside its own paint) gets a bitmap of its own.
class TPaintBuffer {
 public:
  ~TPaintBuffer() {
    if (dc_) DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  // A memory DC of at least width x height compatible with screen, or
  // nullptr when the shared one is in use or cannot be made.
  HDC Acquire(HDC screen, int width, int height) {
    if (inUse_) return nullptr;
    if (!dc_ && !(dc_ = CreateCompatibleDC(screen))) return nullptr;
    if (!bitmap_ || width > width_ || height > height_) {
      const int w = std::max(width, width_), h = std::max(height, height_);
      HBITMAP grown = CreateCompatibleBitmap(screen, w, h);
      if (!grown) return nullptr;
      SelectObject(dc_, grown);
      if (bitmap_) DeleteObject(bitmap_);
      bitmap_ = grown;
      width_ = w;
      height_ = h;
    }
    inUse_ = true;
    return dc_;
  }
  void Release() { inUse_ = false; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  int width_ = 0, height_ = 0;
  bool inUse_ = false;
};

thread_local TPaintBuffer paintBuffer;

}  // namespace

void InvalidateShownWindow(HWND window, const RECT* rect, bool erase) {
  if (IsWindowVisible(window)) InvalidateRect(window, rect, erase);
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateShownWindow(handle_, nullptr, !(ControlStyle() & csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
  if (!handle_) return;
  Invalidate();
  Update();
}

// A system control paints itself into the DC it is given; a window of our
// own class has nothing to paint beyond its background.
void TWinControl::PaintWindow(HDC dc) {
  if (defWndProc_ == DefWindowProcA) return;
  TMessage m{WM_PAINT, WPARAM(dc), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* c : controls_) {
    if (c->IsWindowed() || !c->Visible()) continue;
    TRect b = c->BoundsRect();
    RECT rb = b;
    if (!RectVisible(dc, &rb)) continue;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
    OffsetWindowOrgEx(dc, -b.Left, -b.Top, nullptr);
    c->Perform(WM_PAINT, WPARAM(dc));
    RestoreDC(dc, saved);
  }
}

void TWinControl::EraseBackground(HDC dc) {
  RECT r = ClientRect();
  brush_.SetColor(Color());
  ::FillRect(dc, &r, brush_.Handle());
}

void TWinControl::PaintHandler(TMessage& m) {
  PAINTSTRUCT ps{};
  HDC dc = m.DC();
  if (!dc) dc = BeginPaint(handle_, &ps);
  if (doubleBuffered_ && !m.DC()) {
    RECT r = ClientRect();
    const int width = std::max<LONG>(r.right, 1), height = std::max<LONG>(r.bottom, 1);
    HDC shared = paintBuffer.Acquire(dc, width, height);
    HDC mem = shared ? shared : CreateCompatibleDC(dc);
    HBITMAP own = shared ? nullptr : CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = own ? SelectObject(mem, own) : nullptr;
    // The shared DC keeps no state of the last paint into it, and a paint
    // that fails still gives it back.
    const int saved = SaveDC(mem);
    struct TGiveBack {
      HDC mem, shared;
      HBITMAP own;
      HGDIOBJ old;
      int saved;
      ~TGiveBack() {
        RestoreDC(mem, saved);
        if (shared) {
          paintBuffer.Release();
          return;
        }
        SelectObject(mem, old);
        DeleteObject(own);
        DeleteDC(mem);
      }
    } giveBack{mem, shared, own, old, saved};
    // Only what waits for a paint is drawn and copied: a small change (a
    // label's colour) must not cost a paint of the whole window.
    const RECT& p = ps.rcPaint;
    IntersectClipRect(mem, p.left, p.top, p.right, p.bottom);
    EraseBackground(mem);
    PaintWindow(mem);
    PaintControls(mem);
    // A system control's own child windows (a list view's column header)
    // paint themselves and are not in the buffer; a window without
    // WS_CLIPCHILDREN would have the copy wipe them out. With it, the
    // paint's DC leaves them out already, and the walk (a round trip to
    // the server a child under Wine) is spared: a blinking label repaints
    // a panel of edits twice a second.
    const bool childrenClipped = (GetWindowLongA(handle_, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
    for (HWND child = childrenClipped ? nullptr : GetWindow(handle_, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      RECT c;
      GetWindowRect(child, &c);
      MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&c), 2);
      ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
    }
    BitBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, mem, p.left, p.top, SRCCOPY);
  } else {
    PaintWindow(dc);
    PaintControls(dc);
  }
  if (!m.WParam) EndPaint(handle_, &ps);
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  // System controls paint only through their windows.
  HandleNeeded();
  int saved = SaveDC(dc);
  OffsetWindowOrgEx(dc, -x, -y, nullptr);
  TRect r = ClientRect();
  IntersectClipRect(dc, 0, 0, r.Width(), r.Height());
  Perform(WM_ERASEBKGND, WPARAM(dc));
  Perform(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
  // Child windows from the bottom of the z-order up.
  for (TControl* c : controls_) {
    if (!c->IsWindowed() || !c->Visible()) continue;
    auto* w = static_cast<TWinControl*>(c);
    if (!w->handle_) continue;
    int s = SaveDC(dc);
    IntersectClipRect(dc, x + c->Left(), y + c->Top(), x + c->Left() + c->Width(), y + c->Top() + c->Height());
    w->PaintTo(dc, x + c->Left(), y + c->Top());
    RestoreDC(dc, s);
  }
}

// --- TControlCanvas, TCustomControl, TGraphicControl ---------------------------------------

void TControlCanvas::FreeHandle() {
  if (!ownedDC_) return;
  SetHandle(nullptr);
  ReleaseDC(window_, ownedDC_);
  ownedDC_ = nullptr;
  window_ = nullptr;
}

void TControlCanvas::CreateHandle() {
  TWinControl* parent = control_->Parent();
  bool windowed = dynamic_cast<TWinControl*>(control_) != nullptr;
  window_ = windowed ? static_cast<TWinControl*>(control_)->Handle() : parent ? parent->Handle() : nullptr;
  if (!window_) throw EInvalidOperation(Format("Control '%s' has no parent window", {control_->Name()}));
  ownedDC_ = GetDCEx(window_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!windowed) {
    TRect b = control_->BoundsRect();
    IntersectClipRect(ownedDC_, b.Left, b.Top, b.Right, b.Bottom);
    SetWindowOrgEx(ownedDC_, -b.Left, -b.Top, nullptr);
  }
  SetHandle(ownedDC_);
}

namespace {

// Lends a paint DC to a control's canvas for the length of one Paint.
class CanvasPaintScope {
 public:
  CanvasPaintScope(TControlCanvas& canvas, HDC dc) : canvas_(canvas) {
    canvas_.Lock();
    canvas_.FreeHandle();
    canvas_.SetHandle(dc);
  }
  ~CanvasPaintScope() {
    canvas_.SetHandle(nullptr);
    canvas_.Unlock();
  }
  CanvasPaintScope(const CanvasPaintScope&) = delete;
  CanvasPaintScope& operator=(const CanvasPaintScope&) = delete;

 private:
  TControlCanvas& canvas_;
};

}  // namespace

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(this) {}

TCustomControl::~TCustomControl() {
  DestroyComponents();
  canvas_.FreeHandle();
}

void TCustomControl::PaintWindow(HDC dc) {
  CanvasPaintScope scope(canvas_, dc);
  Paint();
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(this) {}

TGraphicControl::~TGraphicControl() { canvas_.FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT && m.DC()) {
    CanvasPaintScope scope(canvas_, m.DC());
    Paint();
    return;
  }
  TControl::Dispatch(m);
}
