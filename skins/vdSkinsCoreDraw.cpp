#include "skins/vdSkinsCoreDraw.h"

#include <algorithm>
#include <array>
#include <map>

#include "foundation/vdOffice11.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphicsBlend.h"

using namespace Gdiplus;

#define VD_SKIN_GP(name) vdGpProc<decltype(&DllExports::name)>(gp##name)

namespace {

// A temporary canvas on dc whose paint ends also when drawing throws.
class TvdSkinPaint {
 public:
  TvdSkinPaint(HDC dc, const TRect& r) { canvas_.BeginPaint(dc, r); }
  ~TvdSkinPaint() { canvas_.EndPaint(); }
  TvdSkinCanvas& Canvas() { return canvas_; }

 private:
  TvdSkinCanvas canvas_;
};

bool IsVisibleOn(HDC dc, const TRect& r) {
  const RECT rect = r;
  return !r.IsEmpty() && RectVisible(dc, &rect);
}

}  // namespace

// --- TvdSkinCanvas ---------------------------------------------------------------

TvdSkinCanvas::~TvdSkinCanvas() { EndPaint(); }

namespace {

// GDI+ under Wine bounds the drawing on a window's DC by the window's client
// rectangle placed at the DC's origin: on the DC of a whole window (a
// caption band or a border painted in the non-client area) what lies below
// or right of the client's size is not drawn at all.
bool ReachesBeyondTheClient(HDC dc, const TRect& r) {
  HWND wnd = WindowFromDC(dc);
  RECT client;
  if (!wnd || !GetClientRect(wnd, &client)) return false;
  POINT corners[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
  LPtoDP(dc, corners, 2);
  return corners[0].x < 0 || corners[0].y < 0 || corners[1].x > client.right || corners[1].y > client.bottom;
}

// Graphics over a bitmap compatible with the DC, one pixel wider and
// higher than r, that holds what the DC shows there and is copied back in
// whole when freed: GDI copies it beyond the client rectangle, and it is
// the cheapest buffer to make.
class TvdSkinBeyondClientGraphics : public TvdGPGraphics {
 public:
  // Takes over bitmap, made compatible with dc at r's size plus one.
  TvdSkinBeyondClientGraphics(HDC dc, const TRect& r, HBITMAP bitmap)
      : targetDC_(dc),
        rect_(r),
        bufferDC_(CreateCompatibleDC(dc)),
        bitmap_(bitmap),
        oldBitmap_(SelectObject(bufferDC_, bitmap_)) {
    BitBlt(bufferDC_, 0, 0, r.Width() + 1, r.Height() + 1, dc, r.Left, r.Top, SRCCOPY);
    SetWindowOrgEx(bufferDC_, r.Left, r.Top, nullptr);
    GpGraphics* handle = nullptr;
    const Status status = VD_SKIN_GP(GdipCreateFromHDC)(bufferDC_, &handle);
    if (status != Ok) FreeBuffer();
    vdGpCheckStatus(status);
    SetHandle(handle);
  }

  ~TvdSkinBeyondClientGraphics() override {
    ReleaseHandle();
    SetWindowOrgEx(bufferDC_, 0, 0, nullptr);
    BitBlt(targetDC_, rect_.Left, rect_.Top, rect_.Width() + 1, rect_.Height() + 1, bufferDC_, 0, 0, SRCCOPY);
    FreeBuffer();
  }

 private:
  void FreeBuffer() {
    SelectObject(bufferDC_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(bufferDC_);
  }

  HDC targetDC_;
  TRect rect_;
  HDC bufferDC_;
  HBITMAP bitmap_;
  HGDIOBJ oldBitmap_;
};

// The buffer for drawing into r beyond the client rectangle of dc's window.
// A window's DC has the display's depth, which the compatible bitmap tells
// as the device would: below 17 bits the drawing goes through the 32-bit
// buffer that such a device asks for.
std::unique_ptr<TvdGPGraphics> BeyondClientGraphics(HDC dc, const TRect& r) {
  HBITMAP bitmap = CreateCompatibleBitmap(dc, r.Width() + 1, r.Height() + 1);
  BITMAP format{};
  if (!bitmap || !GetObjectA(bitmap, sizeof format, &format) || format.bmBitsPixel < 17) {
    if (bitmap) DeleteObject(bitmap);
    return std::make_unique<TvdGPBufferedGraphics>(dc, r);
  }
  return std::make_unique<TvdSkinBeyondClientGraphics>(dc, r, bitmap);
}

}  // namespace

void TvdSkinCanvas::BeginPaint(HDC dc, const TRect& r) {
  // Such drawing goes through a buffer, which GDI copies in whole.
  if (ReachesBeyondTheClient(dc, r))
    graphics_ = BeyondClientGraphics(dc, r);
  else
    graphics_ = vdGpBeginPaint(dc, r);
}

void TvdSkinCanvas::BeginPaintOnGraphics(GpGraphics* graphics) { graphics_ = vdGpWrapGraphicsHandle(graphics); }

void TvdSkinCanvas::EndPaint() {
  if (graphics_) vdGpEndPaint(graphics_);
}

void TvdSkinCanvas::FillRect(const TRect& r, TColor color) {
  HDC dc = graphics_->AcquireDC();
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  const RECT rect = r;
  ::FillRect(dc, &rect, brush);
  DeleteObject(brush);
  graphics_->ReleaseAcquiredDC(dc);
}

void TvdSkinCanvas::FillGradientRect(const TRect& r, TColor c1, TvdSkinGradientMode mode, TColor c2) {
  if (c1 == c2 || c2 == vdSkinColorNone || c2 == vdSkinColorDefault) {
    FillRect(r, c1);
    return;
  }
  switch (mode) {
    case gmHorizontal:
    case gmVertical: {
      HDC dc = graphics_->AcquireDC();
      vdFillRectGradient(dc, r, c1, c2, mode == gmHorizontal);
      graphics_->ReleaseAcquiredDC(dc);
      break;
    }
    case gmForwardDiagonal:
    case gmBackwardDiagonal:
      vdGpFillGradientRect(graphics_->Handle(), r, vdGpColorFromColor(c1, 255), vdGpColorFromColor(c2, 255),
                           mode == gmForwardDiagonal ? LinearGradientModeForwardDiagonal
                                                     : LinearGradientModeBackwardDiagonal);
      break;
  }
}

// --- Pictures ----------------------------------------------------------------------

// A part scaled by GDI+ loses a row or column at the start of its
// destination under Wine when the scale does not come out even, and samples
// up to a pixel beyond its source, into the neighbouring part. So a scaled
// part is drawn from its own copy framed by one pixel that repeats its edges,
// into a destination one pixel larger all round, with the source widened to
// keep the scale, clipped to the real destination. The copies are made once
// per picture and part.
class TvdSkinPictureParts {
 public:
  // Nil when the part does not lie inside the picture.
  TvdGPImage* Framed(TvdPNGImage& picture, const TRect& part) {
    const std::array<int32_t, 4> key = {part.Left, part.Top, part.Right, part.Bottom};
    auto found = framed_.find(key);
    if (found != framed_.end()) return found->second.get();
    std::unique_ptr<TvdGPImage>& copy = framed_[key];
    const int w = picture.Width(), h = picture.Height();
    if (part.Left < 0 || part.Top < 0 || part.Right > w || part.Bottom > h || part.IsEmpty()) return nullptr;
    const TvdPixelArray& pixels = picture.Image()->Pixels();
    const int pw = part.Width() + 2, ph = part.Height() + 2;
    std::vector<uint32_t> framed(size_t(pw) * size_t(ph));
    for (int y = 0; y < ph; ++y) {
      const int sy = std::clamp(part.Top + y - 1, part.Top, part.Bottom - 1);
      for (int x = 0; x < pw; ++x) {
        const int sx = std::clamp(part.Left + x - 1, part.Left, part.Right - 1);
        framed[size_t(y) * size_t(pw) + size_t(x)] = pixels[size_t(sy) * size_t(w) + size_t(sx)];
      }
    }
    copy = TvdGPImage::CreateFromPixels(pw, ph, framed, true);
    return copy.get();
  }

 private:
  std::map<std::array<int32_t, 4>, std::unique_ptr<TvdGPImage>> framed_;
};

namespace {

// Clipping of a GDI+ graphics, which only this drawing needs: bound from the
// loaded library on first use.
struct TvdSkinGpClip {
  decltype(&DllExports::GdipSetClipRectI) SetClipRect = nullptr;
  decltype(&DllExports::GdipResetClip) ResetClip = nullptr;
  TvdSkinGpClip() {
    HMODULE library = GetModuleHandleA("gdiplus.dll");
    if (!library) return;
    SetClipRect = reinterpret_cast<decltype(SetClipRect)>(
        reinterpret_cast<void*>(GetProcAddress(library, "GdipSetClipRectI")));
    ResetClip = reinterpret_cast<decltype(ResetClip)>(reinterpret_cast<void*>(GetProcAddress(library, "GdipResetClip")));
  }
};

TvdGPImage* FramedPart(const TvdSkinPicture& picture, const TRect& source) {
  std::shared_ptr<TvdSkinPictureParts>& parts = picture.DrawingParts();
  if (!parts) parts = std::make_shared<TvdSkinPictureParts>();
  return parts->Framed(*picture.Image(), source);
}

// A part drawn at its own size, or tiled: GDI+ under Wine copies the whole
// picture it draws from into a new bitmap at each unscaled draw, so the
// part's own framed copy (the same pixels, a pixel in from its edges) is
// drawn instead; a part outside the picture is drawn from the picture.
void DrawPartUnscaled(TvdGPGraphics& graphics, const TvdSkinPicture& picture, const TRect& dest,
                      const TRect& source) {
  const bool sameSize = dest.Width() == source.Width() && dest.Height() == source.Height();
  TvdGPImage* framed = sameSize && !source.IsEmpty() ? FramedPart(picture, source) : nullptr;
  if (!framed) return graphics.DrawPNGImage(picture.Image(), dest, source);
  framed->DrawTo(graphics.Handle(), dest, 255, TRect(1, 1, source.Width() + 1, source.Height() + 1));
}

void TilePart(TvdGPGraphics& graphics, const TvdSkinPicture& picture, const TRect& dest, const TRect& source) {
  TvdGPImage* framed = source.IsEmpty() ? nullptr : FramedPart(picture, source);
  if (!framed) return graphics.TilePNGImage(picture.Image(), dest, source);
  vdGpTileImage(graphics.Handle(), dest, TRect(1, 1, source.Width() + 1, source.Height() + 1), framed->Handle());
}

void StretchPart(TvdGPGraphics& graphics, const TvdSkinPicture& picture, const TRect& dest, const TRect& source) {
  static const TvdSkinGpClip clip;
  if (dest.Width() == source.Width() && dest.Height() == source.Height())
    return DrawPartUnscaled(graphics, picture, dest, source);
  if (!clip.SetClipRect || !clip.ResetClip) return graphics.DrawPNGImage(picture.Image(), dest, source);
  if (dest.IsEmpty() || !vdGpIsRectVisible(graphics.Handle(), dest)) return;
  TvdGPImage* framed = FramedPart(picture, source);
  if (!framed) return;
  const REAL kx = REAL(source.Width()) / REAL(dest.Width()), ky = REAL(source.Height()) / REAL(dest.Height());
  vdGpCheckStatus(clip.SetClipRect(graphics.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(),
                                   CombineModeReplace));
  const Status status = VD_SKIN_GP(GdipDrawImageRectRect)(
      graphics.Handle(), framed->Handle(), REAL(dest.Left - 1), REAL(dest.Top - 1), REAL(dest.Width() + 2),
      REAL(dest.Height() + 2), 1 - kx, 1 - ky, REAL(source.Width()) + 2 * kx, REAL(source.Height()) + 2 * ky,
      UnitPixel, nullptr, nullptr, nullptr);
  clip.ResetClip(graphics.Handle());
  vdGpCheckStatus(status);
}

}  // namespace

void vdSkinDrawImage(TvdSkinCanvas& canvas, TvdSkinImage& image, const TRect& d, const TRect& s) {
  TvdPNGImage* picture = image.Picture().Image();
  TvdGPGraphics& graphics = *canvas.Graphics();
  const TvdSkinImagePieces pieces = vdSkinImagePieces(image, d, s);
  if (image.Stretch() == smNoResize) {
    graphics.SetInterpolation(InterpolationModeNearestNeighbor);
  } else {
    graphics.SetInterpolation(InterpolationModeDefault);
  }
  for (int i = 0; i < pieces.Count; ++i) {
    const TvdSkinImagePiece& piece = pieces.Items[size_t(i)];
    if (piece.Gradient)
      canvas.FillGradientRect(piece.Dest, image.GradientBeginColor(), image.Gradient(), image.GradientEndColor());
    else if (!picture)
      continue;
    else if (image.Stretch() == smTile)
      TilePart(graphics, image.Picture(), piece.Dest, piece.Source);
    else if (image.Stretch() == smStretch)
      StretchPart(graphics, image.Picture(), piece.Dest, piece.Source);
    else
      DrawPartUnscaled(graphics, image.Picture(), piece.Dest, piece.Source);
  }
}

void TvdSkinImage::DrawEx(TvdSkinCanvas& canvas, const TRect& r, int imageIndex, TvdSkinElementState state) {
  if (IsEmpty()) {
    if (gradientBeginColor_ != vdSkinColorNone)
      canvas.FillGradientRect(vxRectInsideMargins(r, Margins()), gradientBeginColor_, gradient_, gradientEndColor_);
    return;
  }
  CheckInfo();
  vdSkinDrawImage(canvas, *this, r, GetImageRect(imageIndex, CheckState(state)));
}

void TvdSkinImage::Draw(HDC dc, const TRect& r, int imageIndex, TvdSkinElementState state) {
  CheckInfo();
  if (apart_->PartSize.cx < 1 || apart_->PartSize.cy < 1 || !IsVisibleOn(dc, r)) return;
  TvdSkinPaint paint(dc, r);
  DrawEx(paint.Canvas(), r, imageIndex, state);
}

// --- Borders -------------------------------------------------------------------------

void TvdSkinBorder::DrawEx(TvdSkinCanvas& canvas, const TRect& r) const {
  if (color_ != vdSkinColorNone) canvas.FillRect(StripRect(r), color_);
}

void TvdSkinBorder::Draw(HDC dc, const TRect& r) {
  if (color_ == vdSkinColorNone) return;
  TvdSkinPaint paint(dc, r);
  DrawEx(paint.Canvas(), r);
}

void TvdSkinBorders::DrawEx(TvdSkinCanvas& canvas, const TRect& r) const {
  for (int side = 0; side < 4; ++side) (*this)[side].DrawEx(canvas, r);
}

// --- Elements ------------------------------------------------------------------------

void TvdSkinElementCacheFree::operator()(TvdSkinElementCache* cache) const { delete cache; }

void TvdSkinBrushFree::operator()(GpSolidFill* brush) const {
  if (Session == vdGpSession()) VD_SKIN_GP(GdipDeleteBrush)(brush);
}

TvdSkinElementDrawing& TvdSkinElement::Drawing() {
  if (!drawing_) drawing_ = std::make_unique<TvdSkinElementDrawing>();
  return *drawing_;
}

void TvdSkinElement::UpdateBrush() {
  if (!vdGpIsLibraryAvailable()) return;
  auto& brush = Drawing().Brush;
  // A brush of a GDI+ that was shut down since is gone with it.
  if (brush && brush.get_deleter().Session != vdGpSession()) brush.reset();
  const ARGB color = vdGpColorFromColor(color_, alpha_);
  if (brush) return vdGpCheckStatus(VD_SKIN_GP(GdipSetSolidFillColor)(brush.get(), color));
  GpSolidFill* made = nullptr;
  vdGpCheckStatus(VD_SKIN_GP(GdipCreateSolidFill)(color, &made));
  brush = std::unique_ptr<GpSolidFill, TvdSkinBrushFree>(made, TvdSkinBrushFree{vdGpSession()});
}

void TvdSkinElement::FillBackground(TvdSkinCanvas& canvas, const TRect& r) {
  if (!FillsBackground()) return;
  if (alpha_ == 255) {
    canvas.FillRect(r, color_);
    return;
  }
  vdGpCheckStatus(
      VD_SKIN_GP(GdipFillRectangleI)(canvas.Graphics()->Handle(), Brush(), r.Left, r.Top, r.Width(), r.Height()));
}

void TvdSkinElement::DrawCore(TvdSkinCanvas& canvas, const TRect& r, int imageIndex, TvdSkinElementState state) {
  FillBackground(canvas, r);
  image_.DrawEx(canvas, r, imageIndex, state);
  borders_.DrawEx(canvas, r);
  glyph_.DrawEx(canvas, vxRectInsideMargins(r, ContentOffset()), imageIndex, state);
}

void TvdSkinElement::Draw(HDC dc, const TRect& r, int imageIndex, TvdSkinElementState state) {
  if (!IsVisibleOn(dc, r)) return;
  if (useCache_) {
    auto& cache = Drawing().Cache;
    if (!cache) cache.reset(new TvdSkinElementCache());
    cache->Draw(dc, this, r, state, imageIndex);
    return;
  }
  TvdSkinPaint paint(dc, r);
  DrawCore(paint.Canvas(), r, imageIndex, state);
}

void TvdSkinElement::FlushCache() {
  if (TvdSkinElementCache* cache = Cache()) cache->Flush();
}

void TvdSkinEmptyElement::Draw(HDC dc, const TRect& r, int, TvdSkinElementState) {
  const RECT rect = r;
  ::FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(dc, &rect, red);
  DeleteObject(red);
}

// --- TvdSkinElementCache -----------------------------------------------------------

TvdSkinElementCache::~TvdSkinElementCache() { FreePicture(); }

void TvdSkinElementCache::Draw(HDC dc, TvdSkinElement* element, const TRect& r, TvdSkinElementState state,
                               int imageIndex) {
  CheckCacheState(element, r, imageIndex, state);
  DrawFromCache(dc, r);
}

void TvdSkinElementCache::CheckCacheState(TvdSkinElement* element, const TRect& r, int imageIndex,
                                          TvdSkinElementState state) {
  if (element == element_ && state == state_ && imageIndex == imageIndex_ && r.Width() == rect_.Width() &&
      r.Height() == rect_.Height())
    return;
  element_ = element;
  rect_ = r;
  state_ = state;
  imageIndex_ = imageIndex;
  FreePicture();
  if (r.IsEmpty()) return;
  const TRect local(0, 0, r.Width(), r.Height());
  ++renderCount_;
  if (element->IsAlphaUsed()) {
    gpBitmap_ = vdGpNewBitmapOfRectSize(RECT(r));
    GpGraphics* graphics = nullptr;
    vdGpCheckStatus(VD_SKIN_GP(GdipGetImageGraphicsContext)(gpBitmap_, &graphics));
    TvdSkinCanvas canvas;
    canvas.BeginPaintOnGraphics(graphics);
    element->DrawCore(canvas, local, imageIndex, state);
  } else {
    bitmap_ = std::make_unique<TvxBitmap>(TvxBitmap::CreateForRectAndFormat, r, pf32bit);
    TvdSkinCanvas canvas;
    canvas.BeginPaint(bitmap_->Canvas()->Handle(), local);
    element->DrawCore(canvas, local, imageIndex, state);
  }
}

void TvdSkinElementCache::DrawFromCache(HDC dc, const TRect& r) {
  if (bitmap_) {
    vxBitBltRect(dc, bitmap_->Canvas()->Handle(), r, TPoint{0, 0}, SRCCOPY);
  } else if (gpBitmap_) {
    TvdSkinPaint paint(dc, r);
    vdGpCheckStatus(VD_SKIN_GP(GdipDrawImageRectI)(paint.Canvas().Graphics()->Handle(), gpBitmap_, r.Left, r.Top,
                                                   r.Width(), r.Height()));
  }
}

void TvdSkinElementCache::Flush() {
  element_ = nullptr;
  rect_ = TRect();
  FreePicture();
}

void TvdSkinElementCache::FreePicture() {
  bitmap_.reset();
  if (gpBitmap_) {
    vdGpDisposeImage(gpBitmap_);
    gpBitmap_ = nullptr;
  }
}
