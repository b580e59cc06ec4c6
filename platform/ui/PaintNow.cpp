#include "platform/ui/PaintNow.h"

bool PaintControlNow(TControl* control) {
  if (!control || !control->Visible()) return false;
  auto* own = dynamic_cast<TWinControl*>(control);
  TWinControl* window = own ? own : control->Parent();
  if (!window || !window->Showing()) return false;
  const TRect area = own ? window->ClientRect() : control->BoundsRect();
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  // The window's own child windows keep their pixels: they paint themselves.
  struct TTarget {
    HWND window;
    HDC dc, buffer;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    ~TTarget() {
      if (old) SelectObject(buffer, old);
      if (bitmap) DeleteObject(bitmap);
      if (buffer) DeleteDC(buffer);
      ReleaseDC(window, dc);
    }
  } target{window->Handle(), GetDCEx(window->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN),
           nullptr};
  if (!target.dc) return false;
  // A buffer of a fixed depth: one made to match the screen's asks Wine
  // for the display's depth (round trips to the server), and a DIB section
  // maps fresh memory each time (costly for the whole machine).
  target.buffer = CreateCompatibleDC(nullptr);
  target.bitmap = CreateBitmap(area.Width(), area.Height(), 1, 32, nullptr);
  if (!target.buffer || !target.bitmap) return false;
  target.old = SelectObject(target.buffer, target.bitmap);
  // The buffer holds the place at the window's coordinates.
  SetWindowOrgEx(target.buffer, area.Left, area.Top, nullptr);
  IntersectClipRect(target.buffer, area.Left, area.Top, area.Right, area.Bottom);
  window->Perform(WM_ERASEBKGND, WPARAM(target.buffer));
  window->Perform(WM_PRINTCLIENT, WPARAM(target.buffer), PRF_CLIENT);
  return BitBlt(target.dc, area.Left, area.Top, area.Width(), area.Height(), target.buffer, area.Left, area.Top,
                SRCCOPY) != 0;
}
