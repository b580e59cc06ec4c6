#include "framed/FmGrafx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Each band is filled with a brush of its own colour, made and deleted for
// it; an L-shaped ring takes two rectangles with the one brush.
void FillBands(HDC dc, const std::vector<TGradientBand>& bands) {
  for (const TGradientBand& band : bands) {
    HBRUSH brush = CreateSolidBrush(band.Color);
    for (int i = 0; i < band.Count; ++i) {
      const RECT r = band.Rects[i];
      FillRect(dc, &r, brush);
    }
    DeleteObject(brush);
  }
}

void FillPolygons(HDC dc, const std::vector<TGradientPolygon>& bands) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  for (const TGradientPolygon& band : bands) {
    HBRUSH brush = CreateSolidBrush(band.Color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const POINT corners[4] = {{band.X[0], band.Y[0]}, {band.X[1], band.Y[1]}, {band.X[2], band.Y[2]},
                              {band.X[3], band.Y[3]}};
    Polygon(dc, corners, 4);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  SelectObject(dc, oldPen);
}

// Copies what the bands left on the strip or in the quadrant over the rest
// of the w x h picture.
void Complete(HDC dc, int w, int h, TGradientCompletion completion) {
  switch (completion) {
    case gcNone: break;
    case gcCopyAcross:
      for (int done = kGradientStrip; done < w; done *= 2) BitBlt(dc, done, 0, std::min(done, w - done), h, dc, 0, 0, SRCCOPY);
      break;
    case gcCopyDown:
      for (int done = kGradientStrip; done < h; done *= 2) BitBlt(dc, 0, done, w, std::min(done, h - done), dc, 0, 0, SRCCOPY);
      break;
    case gcMirrorQuadrant: {
      // A negative extent flips: the upper quarter, one column past the
      // middle, goes upside down into the lower half, then the left half
      // goes the other way round into the right half.
      const int qw = w / 2 + 1, qh = h / 2;
      StretchBlt(dc, 0, h - 1, qw, -qh, dc, 0, 0, qw, qh, SRCCOPY);
      StretchBlt(dc, w - 1, 0, -(w / 2), h, dc, 0, 0, w / 2, h, SRCCOPY);
      break;
    }
  }
}

}  // namespace

void PaintTwoColorGradient(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor startColor,
                           TColor stopColor, uint8_t colorCount) {
  if (r.Width() == 0 || r.Height() == 0) return;
  const int w = std::abs(r.Width()), h = std::abs(r.Height());
  const uint32_t start = ResolveColor(startColor), stop = ResolveColor(stopColor);
  TBitmap work;
  work.SetSize(w, h);
  HDC dc = work.Canvas()->Handle();
  if (direction == gdDiagonalUp || direction == gdDiagonalDown) {
    FillPolygons(dc, DiagonalGradientBands(w, h, direction == gdDiagonalUp, start, stop, colorCount));
  } else {
    const TGradientPlan plan = PlanTwoColorGradient(w, h, direction, start, stop, colorCount);
    FillBands(dc, plan.Bands);
    Complete(dc, w, h, plan.Completion);
  }
  canvas->Draw(r.Left, r.Top, &work);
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
