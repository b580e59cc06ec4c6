// GDI+ graphics, images and the PNG graphic.
#include "foundation/vdGDIPlusClasses.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/vdCore.h"
#include "platform/ClassRegistry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StreamAdapter.h"

using namespace Gdiplus;

// The bound flat-API entry of that name.
#define VD_GP(name) vdGpProc<decltype(&DllExports::name)>(gp##name)

// --- Graphics --------------------------------------------------------------------

// --- Base --------------------------------------------------------------------------

namespace {

// Ahead of each object: the GDI+ span its memory came from (0: ordinary
// memory), in a block that keeps the object's alignment.
struct alignas(std::max_align_t) TvdGPBlockHeader {
  // Set by operator new. 0 marks a block from ::operator new; any other value is the vdGpSession
  // in force when GdipAlloc handed it out.
  int Session;
};

// Steps back one header from the object pointer, so it is valid only for objects made by
// TvdGPBase::operator new.
TvdGPBlockHeader* HeaderOf(const void* object) {
  return reinterpret_cast<TvdGPBlockHeader*>(const_cast<char*>(static_cast<const char*>(object))) - 1;
}

}  // namespace

void* TvdGPBase::operator new(std::size_t size) {
  // The header is sized and aligned to max_align_t, so header + 1 keeps the object's alignment.
  const std::size_t total = sizeof(TvdGPBlockHeader) + size;
  const int session = vdGpSession();
  // Uses GDI+ memory while a session is open and ordinary memory otherwise; the header records
  // which.
  void* block = session ? VD_GP(GdipAlloc)(total) : ::operator new(total);
  // A null result from either allocator is turned into std::bad_alloc.
  if (!block) throw std::bad_alloc();
  auto* header = static_cast<TvdGPBlockHeader*>(block);
  header->Session = session;
  return header + 1;
}

void TvdGPBase::operator delete(void* p) noexcept {
  if (!p) return;
  TvdGPBlockHeader* header = HeaderOf(p);
  // Ordinary memory goes back to ::operator delete with the header pointer it was allocated at.
  if (!header->Session) return ::operator delete(header);
  // GdipFree is called only within the span that allocated the block. A block from an ended span
  // is left alone, since the GDI+ that gave it out is gone.
  if (header->Session == vdGpSession()) VD_GP(GdipFree)(header);
}

bool TvdGPBase::IsInGdiPlusMemory(const void* object) { return HeaderOf(object)->Session != 0; }

TvdGPGraphics::TvdGPGraphics(HDC dc) {
  // An unavailable GDI+ raises InvalidParameter before any entry is called.
  vdGpCheckSuccess(vdGpIsLibraryAvailable());
  vdGpCheckStatus(VD_GP(GdipCreateFromHDC)(dc, &handle_));
}

std::unique_ptr<TvdGPGraphics> TvdGPGraphics::CreateOnHandle(GpGraphics* handle) {
  // Built through the constructor that opens nothing, then given the caller's handle.
  std::unique_ptr<TvdGPGraphics> graphics(new TvdGPGraphics());
  graphics->SetHandle(handle);
  return graphics;
}

std::unique_ptr<TvdGPGraphics> vdGpWrapGraphicsHandle(GpGraphics* handle) { return TvdGPGraphics::CreateOnHandle(handle); }

TvdGPGraphics::~TvdGPGraphics() { ReleaseHandle(); }

void TvdGPGraphics::ReleaseHandle() {
  if (!handle_) return;
  // Checks the entry rather than the handle's origin: after GDI+ has shut down, the handle is
  // dropped without a call.
  if (vdGpEntry(gpGdipDeleteGraphics)) VD_GP(GdipDeleteGraphics)(handle_);
  handle_ = nullptr;
}

void TvdGPGraphics::DrawBitmap(TBitmap* bitmap, const TRect& destRect, uint8_t alpha) {
  if (!bitmap || bitmap->Empty()) return;
  // The bitmap's pixels are copied into a temporary image for this one draw, and its full rect is
  // used as the source.
  std::unique_ptr<TvdGPImage> image = vdGpImageFromBitmap(bitmap);
  image->DrawTo(handle_, destRect, alpha, image->GetFullRect());
}

void TvdGPGraphics::DrawPNGImage(TvdPNGImage* image, const TRect& destRect, const TRect& sourceRect) {
  image->DrawOnGraphics(handle_, destRect, sourceRect);
}

void TvdGPGraphics::TilePNGImage(TvdPNGImage* image, const TRect& destRect, const TRect& sourceRect) {
  // Nothing is drawn for a PNG that has no image.
  if (image->Image()) vdGpTileImage(handle_, destRect, sourceRect, image->Image()->Handle());
}

// Each AcquireDC must be paired with ReleaseAcquiredDC on the same graphics before drawing through
// it again.
HDC TvdGPGraphics::AcquireDC() {
  HDC dc = nullptr;
  vdGpCheckStatus(VD_GP(GdipGetDC)(handle_, &dc));
  return dc;
}

void TvdGPGraphics::ReleaseAcquiredDC(HDC dc) { vdGpCheckStatus(VD_GP(GdipReleaseDC)(handle_, dc)); }

void TvdGPGraphics::SetInterpolation(InterpolationMode mode) {
  vdGpCheckStatus(VD_GP(GdipSetInterpolationMode)(handle_, mode));
}

TvdGPBufferedGraphics::TvdGPBufferedGraphics(HDC dc, const TRect& r) : rect_(r), targetDC_(dc) {
  buffer_.SetPixelFormat(pf32bit);
  // The buffer is one pixel larger than the rect each way; for example, a 100x50 rect gives a
  // 101x51 buffer.
  buffer_.SetHeight(r.Height() + 1);
  buffer_.SetWidth(r.Width() + 1);
  // The canvas stays locked for the buffer's whole life and is unlocked in the destructor, or
  // below when GDI+ creation fails.
  buffer_.Canvas()->Lock();
  HDC bufferDC = buffer_.Canvas()->Handle();
  // Copies what is already under the rect, so that translucent drawing blends with the real
  // background.
  BitBlt(bufferDC, 0, 0, buffer_.Width(), buffer_.Height(), dc, r.Left, r.Top, SRCCOPY);
  // The origin is moved to the rect's corner so callers draw in target coordinates; a point at
  // (r.Left, r.Top) lands at buffer pixel (0,0).
  SetWindowOrgEx(bufferDC, r.Left, r.Top, nullptr);
  GpGraphics* handle = nullptr;
  const Status status = VD_GP(GdipCreateFromHDC)(bufferDC, &handle);
  // The constructor throws next and the destructor will not run, so the canvas is unlocked here.
  if (status != Ok) buffer_.Canvas()->Unlock();
  vdGpCheckStatus(status);
  SetHandle(handle);
}

TvdGPBufferedGraphics::~TvdGPBufferedGraphics() {
  // The GDI+ graphics is deleted before the buffer is copied out.
  ReleaseHandle();
  TCanvas target;
  target.Lock();
  // The target DC's state is saved around borrowing it for a temporary canvas, then restored.
  const int saved = SaveDC(targetDC_);
  target.SetHandle(targetDC_);
  // The origin is reset so the whole buffer, from its pixel (0,0), is drawn at the rect's corner.
  SetWindowOrgEx(buffer_.Canvas()->Handle(), 0, 0, nullptr);
  target.Draw(rect_.Left, rect_.Top, &buffer_);
  target.SetHandle(nullptr);
  RestoreDC(targetDC_, saved);
  target.Unlock();
  buffer_.Canvas()->Unlock();
}

bool vdGpNeedsDoubleBuffer(HDC dc) {
  // Devices with 16 or fewer bits per pixel and raster printers get the buffer.
  if (GetDeviceCaps(dc, BITSPIXEL) < 17) return true;
  const int technology = GetDeviceCaps(dc, TECHNOLOGY);
  if (technology == DT_RASPRINTER) return true;
  // A display (and a memory DC, which reports its display) has a colour
  // table only at 8 bits per pixel or fewer, answered above: its NUMCOLORS
  // is -1 here. Wine reads the display's settings again at each depth or
  // colour-count question, so that one is not put to it.
  return technology != DT_RASDISPLAY && GetDeviceCaps(dc, NUMCOLORS) > 1;
}

std::unique_ptr<TvdGPGraphics> vdGpBeginPaint(HDC dc, const TRect& r) {
  // A buffered graphics copies back when destroyed, so the end of the returned pointer is the end
  // of the paint.
  if (vdGpNeedsDoubleBuffer(dc)) return std::make_unique<TvdGPBufferedGraphics>(dc, r);
  return std::make_unique<TvdGPGraphics>(dc);
}

void vdGpEndPaint(std::unique_ptr<TvdGPGraphics>& graphics) { graphics.reset(); }

// --- Drawing helpers ---------------------------------------------------------------

bool vdGpIsRectVisible(GpGraphics* graphics, const TRect& r) {
  BOOL visible = FALSE;
  // A GDI+ error throws rather than being reported as not visible.
  vdGpCheckStatus(VD_GP(GdipIsVisibleRectI)(graphics, r.Left, r.Top, r.Width(), r.Height(), &visible));
  return visible != FALSE;
}

void vdGpDrawImageWithAlpha(GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect, uint8_t alpha,
                            GpImage* image) {
  // Empty or inverted rectangles draw nothing.
  if (destRect.Width() < 1 || destRect.Height() < 1 || sourceRect.Width() < 1 || sourceRect.Height() < 1) return;
  if (!vdGpIsRectVisible(graphics, destRect)) return;
  // Enlarging blends the edge pixels with the transparent ones outside the
  // source; one pixel less of source keeps the edges solid.
  int sw = sourceRect.Width(), sh = sourceRect.Height();
  // For example, a 10-pixel source drawn into 40 pixels reads only 9. A 1-pixel source is kept,
  // and shrinking or same-size drawing reads the whole source.
  if (sw < destRect.Width() && sw > 1) --sw;
  if (sh < destRect.Height() && sh > 1) --sh;
  auto draw = [&](GpImageAttributes* attributes) {
    return VD_GP(GdipDrawImageRectRectI)(graphics, image, destRect.Left, destRect.Top, destRect.Width(),
                                         destRect.Height(), sourceRect.Left, sourceRect.Top, sw, sh, UnitPixel,
                                         attributes, nullptr, nullptr);
  };
  // Opaque drawing needs no attributes.
  if (alpha == 255) return vdGpCheckStatus(draw(nullptr));
  GpImageAttributes* attributes = nullptr;
  vdGpCheckStatus(VD_GP(GdipCreateImageAttributes)(&attributes));
  ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  // An identity matrix with only the alpha scaled; alpha 128 multiplies each pixel's alpha by
  // about 0.502.
  matrix.m[3][3] = float(alpha) / 255.0f;
  Status status = VD_GP(GdipSetImageAttributesColorMatrix)(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                                          ColorMatrixFlagsDefault);
  if (status == Ok) status = draw(attributes);
  // The attributes are disposed whatever the outcome, before the status is checked and possibly
  // thrown.
  VD_GP(GdipDisposeImageAttributes)(attributes);
  vdGpCheckStatus(status);
}

void vdGpFillGradientRect(GpGraphics* graphics, const TRect& r, uint32_t color1, uint32_t color2,
                          LinearGradientMode mode) {
  // The brush spans one pixel beyond r on every side, so r lies wholly inside the gradient's span.
  const Rect area(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2);
  GpLineGradient* brush = nullptr;
  vdGpCheckStatus(VD_GP(GdipCreateLineBrushFromRectI)(&area, color1, color2, mode, WrapModeTile, &brush));
  const Status status = VD_GP(GdipFillRectangleI)(graphics, brush, r.Left, r.Top, r.Width(), r.Height());
  // The brush is deleted before the fill status is checked.
  VD_GP(GdipDeleteBrush)(brush);
  vdGpCheckStatus(status);
}

void vdGpTileByDrawing(GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect, GpImage* image) {
  const int sw = sourceRect.Width(), sh = sourceRect.Height();
  // Tile counts are rounded up; for example, 100 wide with a 30-wide source gives 4 columns, the
  // last cut to 10.
  const int rows = (destRect.Height() + sh - 1) / sh, columns = (destRect.Width() + sw - 1) / sw;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      TRect tile(destRect.Left + c * sw, destRect.Top + r * sh, destRect.Left + (c + 1) * sw,
                 destRect.Top + (r + 1) * sh);
      TRect source = sourceRect;
      // A tile past the right or bottom edge is cut back, its source too.
      if (tile.Right > destRect.Right) {
        // The source shrinks by the same amount as the tile, so a cut tile is clipped rather than
        // scaled.
        source.Right -= tile.Right - destRect.Right;
        tile.Right = destRect.Right;
      }
      if (tile.Bottom > destRect.Bottom) {
        source.Bottom -= tile.Bottom - destRect.Bottom;
        tile.Bottom = destRect.Bottom;
      }
      vdGpDrawImageWithAlpha(graphics, tile, source, 255, image);
    }
  }
}

bool vdGpTileByTexture(GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect, GpImage* image) {
  GpTexture* brush = nullptr;
  // Returns false when GDI+ refuses the texture, so the caller falls back to drawing tile by tile.
  if (VD_GP(GdipCreateTexture2I)(image, WrapModeTile, sourceRect.Left, sourceRect.Top, sourceRect.Width(),
                                 sourceRect.Height(), &brush) != Ok)
    return false;
  GpBitmap* area = nullptr;
  GpGraphics* areaGraphics = nullptr;
  // The tiles are filled into an offscreen bitmap the size of destRect, which is then drawn once.
  // The pattern therefore starts at destRect's corner.
  Status status = VD_GP(GdipCreateBitmapFromScan0)(destRect.Width(), destRect.Height(), 0, PixelFormat32bppPARGB,
                                                   nullptr, &area);
  if (status == Ok) status = VD_GP(GdipGetImageGraphicsContext)(area, &areaGraphics);
  if (status == Ok) status = VD_GP(GdipFillRectangleI)(areaGraphics, brush, 0, 0, destRect.Width(), destRect.Height());
  if (status == Ok)
    status = VD_GP(GdipDrawImageRectI)(graphics, area, destRect.Left, destRect.Top, destRect.Width(), destRect.Height());
  // Whatever was created is cleaned up. A failure after the texture exists then throws instead of
  // falling back.
  if (areaGraphics) VD_GP(GdipDeleteGraphics)(areaGraphics);
  if (area) VD_GP(GdipDisposeImage)(area);
  VD_GP(GdipDeleteBrush)(brush);
  vdGpCheckStatus(status);
  return true;
}

void vdGpTileImage(GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect, GpImage* image) {
  if (sourceRect.IsEmpty() || destRect.IsEmpty() || !vdGpIsRectVisible(graphics, destRect)) return;
  // A source at least as large as the target needs one draw, which goes through the tiling loop so
  // that it is clipped.
  const bool covers = sourceRect.Width() >= destRect.Width() && sourceRect.Height() >= destRect.Height();
  if (covers || !vdGpTileByTexture(graphics, destRect, sourceRect, image))
    vdGpTileByDrawing(graphics, destRect, sourceRect, image);
}

// --- Images ------------------------------------------------------------------------

TvdGPImageClass vdGpImageClass = vdGpNewImageOf<TvdGPNullImage>;

namespace {

// GDI+ images are on only while vdPNGImageRegister has switched the factory.
bool GdiPlusImages() { return vdGpImageClass == vdGpNewImageOf<TvdGPImage>; }

}  // namespace

std::unique_ptr<TvdGPImage> vdGpNewImage() { return vdGpImageClass(); }

std::unique_ptr<TvdGPImage> vdGpImageFromBitmap(TBitmap* bitmap) {
  // The result is ignored; the call loads GDI+ if needed before the image is built.
  vdGpIsLibraryAvailable();
  return TvdGPImage::CreateFromBitmap(bitmap);
}

TvdGPImage::~TvdGPImage() { ReleaseImageHandle(); }

void TvdGPImage::ReleaseImageHandle() {
  // Disposing also lets go of the stream and the memory a decoded image
  // reads from.
  if (handle_) vdGpDisposeImage(handle_);
  handle_ = nullptr;
  // overPixels_ marks a handle that reads pixels_ in place, so it is cleared together with the
  // handle.
  overPixels_ = false;
}

std::unique_ptr<TvdGPImage> TvdGPImage::CreateFromBitmap(TBitmap* bitmap) {
  std::unique_ptr<TvdGPImage> image = vdGpNewImage();
  // Looking the encoder up here leaves it cached for a later save.
  if (GdiPlusImages()) vdGpLookupPngEncoder();
  image->LoadFromBitmap(bitmap);
  return image;
}

std::unique_ptr<TvdGPImage> TvdGPImage::CreateFromPixels(int width, int height, const std::vector<uint32_t>& pixels,
                                                         bool hasAlpha) {
  std::unique_ptr<TvdGPImage> image = vdGpNewImage();
  // Copied into an array the image owns, since the GDI+ bitmap reads it in place.
  image->SetPixels(width, height, hasAlpha, TvdPixelArray(pixels.begin(), pixels.end()));
  return image;
}

std::unique_ptr<TvdGPImage> TvdGPImage::CreateFromStream(TStream& stream) {
  std::unique_ptr<TvdGPImage> image = vdGpNewImage();
  // A bitmap file header alone is 14 bytes.
  constexpr int kSniff = 14;
  // Without GDI+ images, or with fewer than 14 bytes left, the empty image is returned and the
  // stream is not read.
  if (!GdiPlusImages() || stream.Size() - stream.Position() < kSniff) return image;
  uint8_t head[kSniff];
  stream.ReadBuffer(head, kSniff);
  // The peeked bytes are put back so that either loader starts at the same position.
  stream.Seek(-kSniff, soCurrent);
  // Bitmap files go through TBitmap and are copied in as pixels; any other format is decoded by
  // GDI+ from the stream's bytes.
  if (head[0] == 'B' && head[1] == 'M') {
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    vdGpLookupPngEncoder();
    image->LoadFromBitmap(&bitmap);
  } else {
    image->LoadFromStreamData(stream);
  }
  return image;
}

void TvdGPImage::LoadFromStreamData(TStream& stream) {
  ReleaseImageHandle();
  // Old pixels are cleared so that EnsurePixels derives them from the new handle.
  pixels_.clear();
  handle_ = vdGpImageFromStream(stream);
}

namespace {

// The bitmap's pixels as a top-down 32-bit array.
TvdPixelArray PixelArrayOf(TBitmap& bitmap) {
  std::vector<RGBQUAD> quads;
  vdGetBitmapPixelArray(bitmap, quads, true);
  TvdPixelArray pixels(quads.size());
  // RGBQUAD and uint32_t are both four bytes, so the copy is one to one. Blue lands in the low
  // byte and the reserved byte in the top, matching ARGB order.
  if (!quads.empty()) std::memcpy(pixels.data(), quads.data(), quads.size() * sizeof(uint32_t));
  return pixels;
}

}  // namespace

void TvdGPImage::LoadFromBitmap(TBitmap* bitmap) {
  // Only a bitmap of 32 or more bits per pixel is taken to carry alpha; SetPixels makes the others
  // opaque.
  SetPixels(bitmap->Width(), bitmap->Height(), vdBitsPerPixelOf(*bitmap) >= 32, PixelArrayOf(*bitmap));
}

void TvdGPImage::SetPixels(int width, int height, bool hasAlpha, TvdPixelArray pixels) {
  ReleaseImageHandle();
  pixels_ = std::move(pixels);
  // A size mismatch, such as 3x3 with 8 pixels, leaves the image empty without throwing.
  if (width <= 0 || height <= 0 || pixels_.size() != size_t(width) * size_t(height)) {
    pixels_.clear();
    return;
  }
  if (!hasAlpha)
    for (uint32_t& p : pixels_) p |= 0xFF000000u;
  // The bitmap reads the array in place: it lives as long as the handle.
  GpBitmap* bitmap = nullptr;
  // The stride is width*4 bytes, one uint32 per pixel, read as premultiplied. pixels_ must
  // therefore not be resized or replaced before ReleaseImageHandle.
  vdGpCheckStatus(VD_GP(GdipCreateBitmapFromScan0)(width, height, width * 4, PixelFormat32bppPARGB,
                                                   reinterpret_cast<BYTE*>(pixels_.data()), &bitmap));
  handle_ = bitmap;
  overPixels_ = true;
}

std::unique_ptr<TBitmap> TvdGPImage::ToBitmap() {
  auto bitmap = std::make_unique<TBitmap>();
  if (!handle_) return bitmap;
  HBITMAP h = nullptr;
  // The new HBITMAP is handed to the TBitmap, which is then marked as 32-bit.
  vdGpCheckStatus(VD_GP(GdipCreateHBITMAPFromBitmap)(static_cast<GpBitmap*>(handle_), &h, 0));
  bitmap->SetHandle(h);
  bitmap->SetPixelFormat(pf32bit);
  return bitmap;
}

std::unique_ptr<TvdGPImage> TvdGPImage::Clone() {
  std::unique_ptr<TvdGPImage> image = vdGpNewImage();
  // An image over pixels is rebuilt from a copy of the array, so the clone never shares the
  // original's memory.
  if (overPixels_) {
    image->SetPixels(GetWidth(), GetHeight(), true, pixels_);
  } else if (handle_) {
    // The clone has pixels of its own, in the image's own format.
    vdGpCheckStatus(VD_GP(GdipCloneImage)(handle_, &image->handle_));
  }
  return image;
}

// The array holds what the image would, reloaded from the bitmap; the image
// is not reloaded: premultiplied, a translucent pixel keeps only the share
// of its colour its alpha leaves, and a picture decoded, then asked for its
// pixels (to compare it or to judge its translucency) and saved, would lose
// its colours.
void TvdGPImage::EnsurePixels() {
  // Nothing is derived when the pixels are already known or there is no image.
  if (!pixels_.empty() || !handle_) return;
  std::unique_ptr<TBitmap> bitmap = ToBitmap();
  pixels_ = PixelArrayOf(*bitmap);
}

const TvdPixelArray& TvdGPImage::Pixels() {
  EnsurePixels();
  return pixels_;
}

void TvdGPImage::GetPixels(std::vector<uint32_t>& pixels) {
  const TvdPixelArray& own = Pixels();
  pixels.assign(own.begin(), own.end());
}

void TvdGPImage::SaveAsPng(TStream& stream) {
  if (!handle_) return;
  // An adapter presents the caller's stream to GDI+; the Release after saving drops this code's
  // reference.
  auto* adapter = new TStreamAdapter(stream, soReference);
  const Status status = VD_GP(GdipSaveImageToStream)(handle_, adapter, &vdGpLookupPngEncoder(), nullptr);
  adapter->Release();
  // The adapter is released before a failure throws.
  vdGpCheckStatus(status);
}

void TvdGPImage::DrawTo(GpGraphics* graphics, const TRect& destRect, uint8_t alpha, const TRect& sourceRect) {
  if (handle_) vdGpDrawImageWithAlpha(graphics, destRect, sourceRect, alpha, handle_);
}

int TvdGPImage::GetWidth() {
  UINT width = 0;
  // An empty image reports 0 rather than an error.
  if (handle_) vdGpCheckStatus(VD_GP(GdipGetImageWidth)(handle_, &width));
  return int(width);
}

int TvdGPImage::GetHeight() {
  UINT height = 0;
  if (handle_) vdGpCheckStatus(VD_GP(GdipGetImageHeight)(handle_, &height));
  return int(height);
}

// --- PNG graphic -------------------------------------------------------------------

TvdPNGImage::~TvdPNGImage() = default;

int TvdPNGImage::Width() const {
  if (!image_ || !image_->Handle()) return 0;
  REAL w = 0, h = 0;
  vdGpCheckStatus(VD_GP(GdipGetImageDimension)(image_->Handle(), &w, &h));
  // The float dimension is truncated to an int.
  return int(w);
}

int TvdPNGImage::Height() const {
  if (!image_ || !image_->Handle()) return 0;
  REAL w = 0, h = 0;
  vdGpCheckStatus(VD_GP(GdipGetImageDimension)(image_->Handle(), &w, &h));
  return int(h);
}

void TvdPNGImage::ReplaceImage(std::unique_ptr<TvdGPImage> image) {
  // Two unique_ptrs never own the same object, so this matches only when both are null; clearing
  // an already empty picture then signals no change.
  if (image == image_) return;
  image_ = std::move(image);
  Changed();
}

void TvdPNGImage::Changed() {
  // Any change forgets the cached translucency answer.
  translucentKnown_ = false;
  TGraphic::Changed();
}

void TvdPNGImage::LoadFromStream(TStream& stream) {
  // A stream with no bytes at all clears the picture.
  if (stream.Size() == 0) return ReplaceImage(nullptr);
  ReplaceImage(TvdGPImage::CreateFromStream(stream));
}

void TvdPNGImage::SaveToStream(TStream& stream) {
  if (!image_) return;
  // Encoded into memory first, so a failing encode writes nothing to the destination.
  TMemoryStream png;
  image_->SaveAsPng(png);
  stream.WriteBuffer(png.Memory(), png.Size());
}

void TvdPNGImage::Assign(const TPersistent* source) {
  if (auto* png = dynamic_cast<const TvdPNGImage*>(source))
    return ReplaceImage(png->image_ ? png->image_->Clone() : nullptr);
  if (auto* bitmap = dynamic_cast<const TBitmap*>(source))
    return ReplaceImage(vdGpImageFromBitmap(const_cast<TBitmap*>(bitmap)));
  TGraphic::Assign(source);
}

void TvdPNGImage::AssignTo(TPersistent* dest) const {
  if (auto* png = dynamic_cast<TvdPNGImage*>(dest)) return png->Assign(this);
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
    // Goes through a temporary HBITMAP copy that the destination assigns from.
    std::unique_ptr<TBitmap> copy = const_cast<TvdPNGImage*>(this)->ToBitmap();
    return bitmap->Assign(copy.get());
  }
  TGraphic::AssignTo(dest);
}

void TvdPNGImage::LoadFromClipboardFormat(UINT format, HANDLE data) {
  if (format != CF_DIB || !data) return;
  // A packed DIB: the bitmap file image without its file header.
  const SIZE_T size = GlobalSize(data);
  const auto* dib = static_cast<const uint8_t*>(GlobalLock(data));
  if (!dib) return;
  TMemoryStream file;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  // The file header's size is the header plus the packed DIB.
  header.bfSize = DWORD(sizeof header + size);
  file.WriteBuffer(&header, sizeof header);
  file.WriteBuffer(dib, int64_t(size));
  GlobalUnlock(data);
  // Rewound so that TBitmap reads the built file from its start.
  file.SetPosition(0);
  TBitmap bitmap;
  bitmap.LoadFromStream(file);
  // Forced to 32 bits so that LoadFromBitmap keeps the alpha channel.
  bitmap.SetPixelFormat(pf32bit);
  LoadFromBitmap(&bitmap);
}

void TvdPNGImage::SaveToClipboardFormat(UINT& format, HANDLE& data) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(Width(), Height());
  // Translucent pixels are flattened onto white.
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
  DrawWhole(bitmap.Canvas()->Handle(), TRect(0, 0, Width(), Height()));
  TMemoryStream file;
  bitmap.SaveToStream(file);
  // The clipboard takes the file bytes minus the 14-byte file header.
  const int64_t size = file.Size() - int64_t(sizeof(BITMAPFILEHEADER));
  format = CF_DIB;
  data = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(std::max<int64_t>(size, 0)));
  if (!data) throw EOutOfResources("Out of system resources");
  std::memcpy(GlobalLock(data), file.Memory() + sizeof(BITMAPFILEHEADER), size_t(size));
  GlobalUnlock(data);
}

bool TvdPNGImage::SameImageAs(TvdPNGImage* other) {
  if (Width() != other->Width() || Height() != other->Height()) return false;
  // Equal sizes count as the same image when either picture is empty.
  if (Empty() || other->Empty()) return true;
  // The pixel arrays are compared element by element and derived from the handles where needed.
  return image_->Pixels() == other->image_->Pixels();
}

std::unique_ptr<TBitmap> TvdPNGImage::ToBitmap() {
  return image_ ? image_->ToBitmap() : std::make_unique<TBitmap>();
}

void TvdPNGImage::LoadFromBitmap(TBitmap* bitmap) { ReplaceImage(vdGpImageFromBitmap(bitmap)); }

void TvdPNGImage::Draw(TCanvas& canvas, const TRect& rect) { DrawWhole(canvas.Handle(), rect); }

void TvdPNGImage::DrawWhole(HDC dc, const TRect& destRect) {
  if (image_) DrawPart(dc, destRect, image_->GetFullRect());
}

void TvdPNGImage::DrawPart(HDC dc, const TRect& destRect, const TRect& sourceRect) {
  if (!image_ || !image_->Handle()) return;
  // Buffered or direct graphics is chosen for the DC; ending the paint copies any buffer back.
  std::unique_ptr<TvdGPGraphics> graphics = vdGpBeginPaint(dc, destRect);
  DrawOnGraphics(graphics->Handle(), destRect, sourceRect);
  vdGpEndPaint(graphics);
}

void TvdPNGImage::DrawOnGraphics(GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect) {
  if (image_) image_->DrawTo(graphics, destRect, 255, sourceRect);
}

bool TvdPNGImage::HasTranslucentPixels() {
  if (!translucentKnown_) {
    translucent_ = false;
    if (image_)
      for (uint32_t p : image_->Pixels())
        if ((p >> 24) != 0xFF) {
          translucent_ = true;
          break;
        }
    translucentKnown_ = true;
  }
  return translucent_;
}

// --- Registration ------------------------------------------------------------------

TClass TvdPNGImageClass() {
  static const TClassInfo info("TvdPNGImage", TPersistentClass());
  return &info;
}

void vdPNGImageRegister() {
  // Null images are set first, so a failed load leaves PNG support off.
  vdGpImageClass = vdGpNewImageOf<TvdGPNullImage>;
  if (!vdGpIsLibraryAvailable()) return;
  // The encoder is looked up while GDI+ is known to be running.
  vdGpLookupPngEncoder();
  vdGpImageClass = vdGpNewImageOf<TvdGPImage>;
  RegisterPersistentClass(TvdPNGImageClass());
  TPicture::RegisterFileFormat("PNG", "Portable Network Graphics", [] { return std::make_unique<TvdPNGImage>(); });
}

void vdPNGImageUnregister() {
  TPicture::UnregisterFileFormat("PNG");
  UnregisterPersistentClass(TvdPNGImageClass());
  // Later images are null images again, even though GDI+ may still be loaded.
  vdGpImageClass = vdGpNewImageOf<TvdGPNullImage>;
}

void vdGDIPlusClassesInitialize() {
  // Without a shared loader, PNG support is never registered. With one, registration runs at once
  // and the unregister joins the finalisers that run ahead of GDI+'s shutdown.
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->RegisterUnit(vdPNGImageRegister, vdPNGImageUnregister);
}

void vdGDIPlusClassesFinalize() {
  // Runs vdPNGImageUnregister now, but only if it is still listed.
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->UnregisterUnit(vdPNGImageUnregister);
}
