#include "editors_ext/vxMemo.h"

#include <cstring>

#include "platform/ui/ControlClasses.h"

void TvxMemoProperties::SetReadOnly(bool value) {
  readOnly_ = value;
  owner_->SetReadOnly(value);
}

TScrollStyle TvxMemoProperties::ScrollBars() const { return owner_->ScrollBars(); }

void TvxMemoProperties::SetScrollBars(TScrollStyle value) { owner_->SetScrollBars(value); }

TFont* TvxMemoStyle::Font() { return owner_->Font(); }

TvxMemo::TvxMemo(TComponent* owner) : TMemo(owner) {}

void TvxMemo::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxMemo> table[] = {
      {WM_NCPAINT, TBaseCall::Instead, &TvxMemo::WMNCPaint},
      {WM_THEMECHANGED, TBaseCall::Before, &TvxMemo::WMFrameLooksChanged},
      {WM_SYSCOLORCHANGE, TBaseCall::Before, &TvxMemo::WMFrameLooksChanged},
  };
  DispatchMessageTable<TMemo>(this, table, m);
}

bool TvxMemo::TFrameState::operator==(const TFrameState& o) const {
  auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
  };
  return Width == o.Width && Height == o.Height && Style == o.Style && ExStyle == o.ExStyle && Focused == o.Focused &&
         same(Vertical, o.Vertical) && same(Horizontal, o.Horizontal);
}

TvxMemo::TFrameState TvxMemo::FrameState() const {
  HWND h = const_cast<TvxMemo*>(this)->Handle();
  TFrameState s;
  RECT r;
  GetWindowRect(h, &r);
  s.Width = r.right - r.left;
  s.Height = r.bottom - r.top;
  s.Style = GetWindowLongA(h, GWL_STYLE);
  s.ExStyle = GetWindowLongA(h, GWL_EXSTYLE);
  s.Focused = GetFocus() == h;
  for (SCROLLINFO* info : {&s.Vertical, &s.Horizontal}) {
    info->cbSize = sizeof *info;
    info->fMask = SIF_ALL;
  }
  if (s.Style & WS_VSCROLL) GetScrollInfo(h, SB_VERT, &s.Vertical);
  if (s.Style & WS_HSCROLL) GetScrollInfo(h, SB_HORZ, &s.Horizontal);
  return s;
}

// Over the frame itself: the text's area has no hot parts.
bool TvxMemo::PointerOver() const {
  HWND h = const_cast<TvxMemo*>(this)->Handle();
  if (GetCapture() == h) return true;
  POINT p;
  RECT window, client;
  if (!GetCursorPos(&p) || !GetWindowRect(h, &window) || !PtInRect(&window, p)) return false;
  GetClientRect(h, &client);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return !PtInRect(&client, p);
}

void TvxMemo::WMNCPaint(TMessage& m) {
  const TFrameState state = FrameState();
  if (frameKept_ && state == keptState_ && !PointerOver()) {
    DrawKeptFrame();
    return;
  }
  // Drawn whole, so that all of it can be kept.
  m.WParam = 1;
  TMemo::Dispatch(m);
  KeepFrame(state);
}

void TvxMemo::WMFrameLooksChanged(TMessage&) { frameKept_ = false; }

// The frame is read back from the window: only while the window stands
// wholly on the screen, and never with a hot part under the pointer.
void TvxMemo::KeepFrame(const TFrameState& state) {
  frameKept_ = false;
  HWND h = Handle();
  RECT r;
  GetWindowRect(h, &r);
  const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT inside;
  if (!IsWindowVisible(h) || PointerOver() || !IntersectRect(&inside, &r, &screen) ||
      std::memcmp(&inside, &r, sizeof r) != 0)
    return;
  keptFrame_.SetSize(state.Width, state.Height);
  HDC dc = GetWindowDC(h);
  frameKept_ = BitBlt(keptFrame_.Canvas()->Handle(), 0, 0, state.Width, state.Height, dc, 0, 0, SRCCOPY);
  ReleaseDC(h, dc);
  keptState_ = state;
}

void TvxMemo::DrawKeptFrame() {
  HWND h = Handle();
  RECT window, client;
  GetWindowRect(h, &window);
  GetClientRect(h, &client);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  HDC dc = GetWindowDC(h);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  BitBlt(dc, 0, 0, keptState_.Width, keptState_.Height, keptFrame_.Canvas()->Handle(), 0, 0, SRCCOPY);
  ReleaseDC(h, dc);
}

TClass TvxMemoClass() {
  static const TClassInfo info("TvxMemo", TMemoClass(), {},
                               [](TComponent* owner) -> TComponent* { return new TvxMemo(owner); });
  return &info;
}
