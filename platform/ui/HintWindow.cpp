/*
 * Splits hint strings at '|' into short and long parts, and runs the popup hint window that shows
 * them. CalcHintRect and Paint share the text inset and the border width, so text measured for
 * sizing wraps exactly where it is later drawn. ActivateHint sets the caption, keeps the window
 * inside the monitor's work area and shows it without taking focus. The window paints its own edge
 * and lets mouse hits pass through.
 */
#include "platform/ui/HintWindow.h"

#include <algorithm>

#include "platform/ui/Forms.h"

// The text before the first '|', or the whole hint when there is none: "Save|Saves the file" gives
// "Save".
String GetShortHint(const String& hint) {
  size_t bar = hint.find('|');
  return bar == String::npos ? hint : hint.substr(0, bar);
}

// Everything after the first '|', later bars included: "a|b|c" gives "b|c".
String GetLongHint(const String& hint) {
  size_t bar = hint.find('|');
  return bar == String::npos ? hint : hint.substr(bar + 1);
}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  Font()->Assign(Screen->HintFont());
  Canvas()->Font()->Assign(Font());
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style = WS_POPUP | WS_BORDER;
  p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  p.WndParent = Application->Handle();
  // CS_SAVEBITS lets the system restore the pixels under the popup when it hides, without
  // repainting them.
  p.WindowClass.style |= CS_SAVEBITS;
}

namespace {

// Paint draws the text this far inside the client area, which lies inside
// the window's border.
constexpr int kTextInset = 2;

int BorderWidth() { return GetSystemMetrics(SM_CXBORDER); }

}  // namespace

// The text is measured at the width Paint draws it in, so that it wraps
// there the same way, and the window takes the text with its inset on
// every side and the border around: the last line's descenders stay in.
TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, void* data) {
  // Example: with a border width of 1, frame is 2*(2+1) = 6, so a maxWidth of 200 measures the
  // text at 194 wide.
  const int frame = 2 * (kTextInset + BorderWidth());
  RECT r{0, 0, std::max(1, maxWidth - frame), 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, hint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return TRect(0, 0, r.right + frame, r.bottom + frame);
}

void THintWindow::ActivateHint(const TRect& r, const String& hint) {
  SetCaption(hint);
  TRect b = r;
  TRect work = Screen->MonitorFromPoint(b.TopLeft()).WorkareaRect;
  // Right is clamped before left, so a hint wider than the work area ends up aligned to its left
  // edge; the top is not clamped.
  if (b.Right > work.Right) b = Bounds(work.Right - b.Width(), b.Top, b.Width(), b.Height());
  if (b.Left < work.Left) b = Bounds(work.Left, b.Top, b.Width(), b.Height());
  if (b.Bottom > work.Bottom) b = Bounds(b.Left, work.Bottom - b.Height(), b.Width(), b.Height());
  ChangeBounds(b.Left, b.Top, b.Width(), b.Height());
  SetWindowPos(Handle(), HWND_TOPMOST, b.Left, b.Top, b.Width(), b.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  Canvas()->Font()->Assign(Font());
  RECT text = TRect(r.Left + kTextInset, r.Top + kTextInset, r.Right - kTextInset, r.Bottom - kTextInset);
  // The background was already filled, so the text is drawn without its own background box.
  SetBkMode(Canvas()->Handle(), TRANSPARENT);
  String caption = Caption();
  DrawTextA(Canvas()->Handle(), caption.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void THintWindow::NCPaint(HDC dc) {
  RECT r{};
  GetWindowRect(Handle(), &r);
  // Window DC coordinates start at the window's top-left corner, so the screen rectangle is moved
  // to the origin.
  OffsetRect(&r, -r.left, -r.top);
  DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
}

void THintWindow::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using H = THintWindow;
  static constexpr TMessageEntry<H> table[] = {
      {WM_NCHITTEST, B::Instead, &H::WMNCHitTest},
      {WM_NCPAINT, B::Instead, &H::WMNCPaint},
      {CM_TEXTCHANGED, B::Instead, &H::CMTextChanged},
  };
  DispatchMessageTable<TCustomControl>(this, table, m);
}

void THintWindow::WMNCHitTest(TMessage& m) { m.Result = HTTRANSPARENT; }

void THintWindow::WMNCPaint(TMessage&) {
  HDC dc = GetWindowDC(Handle());
  NCPaint(dc);
  ReleaseDC(Handle(), dc);
}

void THintWindow::CMTextChanged(TMessage&) { Invalidate(); }
