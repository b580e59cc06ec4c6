#include "framed/FmGrafx.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Sets the gradient's pixels on the canvas in one operation, straight from
// memory (a bitmap made for them at each paint costs more than the
// gradient); they are turned into the DIB's order on the way.
void DrawPixels(HDC dc, int left, int top, TGradientPixels& p) {
  for (uint32_t& c : p.Pixels) c = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.Width;
  info.bmiHeader.biHeight = -p.Height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, left, top, p.Width, p.Height, 0, 0, p.Width, p.Height, p.Pixels.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

}  // namespace

void PaintTwoColorGradient(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor startColor,
                           TColor stopColor, uint8_t colorCount) {
  if (r.Width() == 0 || r.Height() == 0) return;
  if (direction == gdDiagonalUp || direction == gdDiagonalDown) {
    const int w = std::abs(r.Width()), h = std::abs(r.Height());
    TBitmap work;
    work.SetSize(w, h);
    HDC dc = work.Canvas()->Handle();
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (const TGradientPolygon& band : DiagonalGradientBands(w, h, direction == gdDiagonalUp,
                                                              ResolveColor(startColor), ResolveColor(stopColor),
                                                              colorCount)) {
      HBRUSH brush = CreateSolidBrush(band.Color);
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      const POINT corners[4] = {{band.X[0], band.Y[0]}, {band.X[1], band.Y[1]}, {band.X[2], band.Y[2]},
                                {band.X[3], band.Y[3]}};
      Polygon(dc, corners, 4);
      SelectObject(dc, oldBrush);
      DeleteObject(brush);
    }
    SelectObject(dc, oldPen);
    BitBlt(canvas->Handle(), r.Left, r.Top, w, h, dc, 0, 0, SRCCOPY);
    return;
  }
  TGradientPixels pixels = RenderTwoColorGradient(r.Width(), r.Height(), direction, ResolveColor(startColor),
                                                  ResolveColor(stopColor), colorCount);
  DrawPixels(canvas->Handle(), r.Left, r.Top, pixels);
}

void PaintTransparentStretched(TCanvas* canvas, const TRect& destRect, TBitmap* bitmap, const TRect& sourceRect,
                               TColor transparentColor) {
  const int w = destRect.Width(), h = destRect.Height();
  TBitmap work;
  work.SetSize(w, h);
  HDC workDC = work.Canvas()->Handle();
  StretchBlt(workDC, 0, 0, w, h, bitmap->Canvas()->Handle(), sourceRect.Left, sourceRect.Top, sourceRect.Width(),
             sourceRect.Height(), SRCCOPY);
  // The mask: 1 where the work bitmap shows the transparent colour.
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(w, h);
  HDC maskDC = mask.Canvas()->Handle();
  const COLORREF transparent = ColorToRGB(transparentColor);
  SetBkColor(workDC, transparent);
  BitBlt(maskDC, 0, 0, w, h, workDC, 0, 0, SRCCOPY);
  if (transparent != 0) {
    // Transparent pixels become black, so that SRCPAINT leaves the target.
    SetBkColor(workDC, RGB(0, 0, 0));
    SetTextColor(workDC, RGB(255, 255, 255));
    BitBlt(workDC, 0, 0, w, h, maskDC, 0, 0, 0x00220326);  // DSna: work AND NOT mask
  }
  const TRect all(0, 0, w, h);
  canvas->SetCopyMode(SRCAND);
  canvas->CopyRect(destRect, mask.Canvas(), all);
  canvas->SetCopyMode(SRCPAINT);
  canvas->CopyRect(destRect, work.Canvas(), all);
}

void FlipBitmapVertically(TBitmap* bitmap) {
  const int h = bitmap->Height(), bytes = bitmap->BytesPerRow();
  std::vector<uint8_t> swap(bytes);
  for (int y = 0; y < h / 2; ++y) {
    auto* top = static_cast<uint8_t*>(bitmap->ScanLine(y));
    auto* bottom = static_cast<uint8_t*>(bitmap->ScanLine(h - 1 - y));
    std::memcpy(swap.data(), top, bytes);
    std::memcpy(top, bottom, bytes);
    std::memcpy(bottom, swap.data(), bytes);
  }
}

void PaintParentBackground(TControl* control, HDC dc, bool invalidateParent) {
  TWinControl* parent = control->Parent();
  if (!parent) return;
  const int saved = SaveDC(dc);
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  SetViewportOrgEx(dc, origin.x - control->Left(), origin.y - control->Top(), nullptr);
  IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
  // In a designer a parent half made may fail to paint: the control shows
  // what there is rather than failing itself.
  const bool designing = control->IsDesigning();
  try {
    parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
    parent->Perform(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
  } catch (...) {
    RestoreDC(dc, saved);
    if (!designing) throw;
    return;
  }
  RestoreDC(dc, saved);
  if (invalidateParent && !designing && !dynamic_cast<TCustomControl*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    parent->Invalidate();
}
