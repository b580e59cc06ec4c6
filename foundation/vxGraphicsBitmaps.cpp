// The library's bitmaps: change batching, the packed "Data", pixel arrays
// and the pixel operations of the glyph looks.
#include "foundation/vxGraphicsBitmaps.h"

#include <algorithm>
#include <cstring>

#include "foundation/vdCore.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxImageListStream.h"
#include "platform/FormStreams.h"

// Packs the colour as alpha in the top byte, then red, green and blue. ColorToRGB resolves system
// colours first. For example, pure red (255, 0, 0) with alpha 0 gives 0x00FF0000.
uint32_t vxColorToPixel(TColor color, uint8_t alpha) {
  const COLORREF rgb = ColorToRGB(color);
  return uint32_t(alpha) << 24 | uint32_t(GetRValue(rgb)) << 16 | uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

// --- TvxBitmap -------------------------------------------------------------------

TvxBitmap::TvxBitmap(TvxBitmapCreateSizedFormat, int width, int height, TPixelFormat format) {
  Initialize(width, height, format);
}

// The canvas wrapper is made before anything else. The format and size are set under a lock, and
// UnlockChanges(true) then fires exactly one Changed even if neither step marked the bitmap
// modified.
void TvxBitmap::Initialize(int width, int height, TPixelFormat format) {
  vxCanvas_ = std::make_unique<TvxCanvas>(Canvas());
  LockChanges();
  SetPixelFormat(format);
  SetSize(width, height);
  UnlockChanges(true);
}

TvxBitmap::~TvxBitmap() = default;

TvxCanvas* TvxBitmap::VxCanvas() { return vxCanvas_.get(); }

// Negative sizes clamp to 0. An unchanged size returns early, so no Changed is raised for it.
void TvxBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  LockChanges();
  TBitmap::SetSize(width, height);
  UnlockChanges();
}

// An unlock without a matching lock is ignored. Changed runs only when the count reaches 0 and
// either a change was deferred meanwhile or forceChanged asks for one.
void TvxBitmap::UnlockChanges(bool forceChanged) {
  if (lockCount_ <= 0) return;
  if (--lockCount_ == 0 && (forceChanged || modified_)) Changed();
}

// While locked, a change is only recorded, to be replayed by UnlockChanges. Otherwise the base is
// notified and then Update runs, which for TvxBitmap32 throws unless the bitmap is 32 bits per
// pixel.
void TvxBitmap::Changed() {
  if (lockCount_ > 0) {
    modified_ = true;
    return;
  }
  TBitmap::Changed();
  Update();
  modified_ = false;
}

// Copies an area of this bitmap's own size from the source's top-left corner, so a smaller source
// leaves the rest to whatever the blit gives.
void TvxBitmap::CopyFromBitmap(TBitmap* bitmap, DWORD rop) {
  BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), bitmap->Canvas()->Handle(), 0, 0, rop);
}

void TvxBitmap::CopyFromBitmapRect(TBitmap* bitmap, const TRect& destRect, DWORD rop, TPoint srcTopLeft) {
  vxBitBltRect(Canvas()->Handle(), bitmap->Canvas()->Handle(), destRect, srcTopLeft, rop);
}

void TvxBitmap::RotatePixels(TvxRotation rotation, bool flipVertically) {
  TvxCanvas::RotateBitmap(this, rotation, flipVertically);
}

// An empty bitmap writes zero-length data. The packed block size is 0 unless compressData_ is set.
void TvxBitmap::WriteData(TStream& stream) {
  TMemoryStream file;
  if (!Empty()) SaveToStream(file);
  vxWriteBitmapData(stream, file.Memory(), size_t(file.Size()),
                    compressData_ ? vxPackedBlockSize(vdBitsPerPixelOf(*this)) : 0);
}

// The callback gets a null file when there is no bitmap data, which empties the bitmap.
void TvxBitmap::ReadData(TStream& stream) {
  vxReadBitmapData(stream, [this](TStream* file) {
    if (file) LoadFromStream(*file);
    else SetSize(0, 0);
  });
}

// --- TvxBitmap32 -------------------------------------------------------------------

TvxBitmap32::TvxBitmap32(TvxBitmapCreateSizedCleared, int width, int height, bool clear)
    : TvxBitmap32(CreateSized, width, height) {
  if (clear) Clear();
}

// The array is zero-filled at Width times Height. If the system read fails, the scan lines are
// used, and those leave zeros unless the bitmap is 32 bits.
void TvxBitmap32::ReadPixels(std::vector<uint32_t>& pixels) {
  pixels.assign(size_t(Width()) * size_t(Height()), 0);
  if (!pixels.empty() && !vdReadBitmapPixels(*this, reinterpret_cast<RGBQUAD*>(pixels.data()), false))
    ReadPixelsFromScanLines(pixels);
}

// Bottom row first, like the system's copy: the callers index the array
// that way whichever path filled it.
void TvxBitmap32::ReadPixelsFromScanLines(std::vector<uint32_t>& pixels) {
  if (PixelFormat() != pf32bit) return;
  const size_t width = size_t(Width()), height = size_t(Height());
  pixels.assign(width * height, 0);
  for (size_t y = 0; y < height; ++y)
    std::memcpy(pixels.data() + (height - 1 - y) * width, ScanLine(int(y)), width * sizeof(uint32_t));
}

// An array of the wrong size, or an empty one, is ignored without any error.
void TvxBitmap32::WritePixels(const std::vector<uint32_t>& pixels) {
  if (pixels.size() != size_t(Width()) * size_t(Height()) || pixels.empty()) return;
  vdWriteBitmapPixels(*this, reinterpret_cast<const RGBQUAD*>(pixels.data()), false);
}

void TvxBitmap32::Clear() {
  if (Empty()) return;
  RECT r{0, 0, Width(), Height()};
  FillRect(Canvas()->Handle(), &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

bool TvxBitmap32::HasAlpha() { return vdBitmapHasAlpha(*this); }

void TvxBitmap32::AlphaBlendTo(TBitmap* dest, const TRect& destRect, uint8_t alpha, bool smooth) {
  vxAlphaBlendBitmapToDC(dest->Canvas()->Handle(), this, destRect, alpha, smooth, GetFullRect());
}

void TvxBitmap32::ClearMaskedPixels(TBitmap* mask) { CopyFromBitmap(mask, 0x220326); }

// On failure the lock is released without forcing Changed before rethrowing. On success the forced
// Changed makes Update check the 32-bit format set just above.
void TvxBitmap32::LoadFromStream(TStream& stream) {
  LockChanges();
  try {
    TBitmap::LoadFromStream(stream);
    SetPixelFormat(pf32bit);
  } catch (...) {
    UnlockChanges();
    throw;
  }
  UnlockChanges(true);
}

// Reached through Changed after every unlocked change.
void TvxBitmap32::Update() {
  if (vdBitsPerPixelOf(*this) != 32) throw EvdException("Wrong PixelFormat");
}

// --- TvxAlphaBitmap ----------------------------------------------------------------

void TvxColorList::AddColor(TColor color) { colors_.push_back(vxColorToPixel(color, 0) & 0xFFFFFF); }

// The background colour is only recorded here; the pixels stay as created until Clear or a pixel
// operation uses it.
std::unique_ptr<TvxAlphaBitmap> TvxAlphaBitmap::CreateWithBkColor(int width, int height, uint32_t bkColor) {
  auto bitmap = std::make_unique<TvxAlphaBitmap>(CreateSized, width, height);
  bitmap->SetTransparentBkColor(bkColor);
  return bitmap;
}

// Operations outside the range vxpoLighten to vxpoClearAlpha do nothing. The others run on a copy
// of the pixels that is written back, with the button shadow colour passed along.
void TvxAlphaBitmap::ApplyPixelOperation(int operation) {
  if (operation < vxpoLighten || operation > vxpoClearAlpha) return;
  std::vector<uint32_t> pixels;
  ReadPixels(pixels);
  vxApplyPixelOperation(pixels.data(), pixels.size(), operation, Transparency(), vxColorToPixel(clBtnShadow, 0));
  WritePixels(pixels);
  Changed();
}

// Replaces every earlier transparent colour with this one, stores it with alpha 0 as the
// background, and then makes the alpha solid.
void TvxAlphaBitmap::SetTransparentColor(TColor color) {
  transparentPixels_.Clear();
  transparentPixels_.AddColor(color);
  transparentBkColor_ = vxColorToPixel(color, 0);
  ApplyPixelOperation(vxpoSolidAlpha);
}

void TvxAlphaBitmap::ResetSized(int width, int height) {
  SetSize(width, height);
  transparentPixels_.Clear();
  TvxBitmap32::Clear();
}

// A background with a nonzero alpha byte is filled in; otherwise the bitmap goes black.
void TvxAlphaBitmap::Clear() {
  if ((transparentBkColor_ >> 24) != 0)
    ApplyPixelOperation(vxpoFillBk);
  else
    TvxBitmap32::Clear();
}

// The work bitmap is larger by d on each side. With w = h = 16 and d = 2, work is 20x20 and the
// result is 18x18.
void TvxAlphaBitmap::DrawOffsetShape(TBitmap* mask, int offset, TColor color, bool grow) {
  const int w = Width(), h = Height(), d = offset;
  // The mask, white around it, in a frame of d pixels.
  auto work = CreateWithBkColor(w + 2 * d, h + 2 * d, 0xFFFFFFFF);
  work->Clear();
  HDC workDC = work->Canvas()->Handle();
  BitBlt(workDC, d, d, w, h, mask->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Where the mask is transparent and the pixel d up and left of it is not:
  // the colour; 0 elsewhere (destination AND brush AND NOT source).
  HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
  HGDIOBJ oldBrush = SelectObject(workDC, brush);
  // The blit copies the bitmap onto itself shifted by d; the part that falls beyond the bitmap's
  // edge is clipped away.
  BitBlt(workDC, d, d, work->Width(), work->Height(), workDC, 0, 0, 0x200F09);
  SelectObject(workDC, oldBrush);
  DeleteObject(brush);
  work->SetTransparentBkColor(0);
  work->ApplyPixelOperation(vxpoSolidAlpha);

  TvxBitmap32 result(CreateSizedCleared, w + d, h + d, true);
  HDC resultDC = result.Canvas()->Handle();
  BitBlt(resultDC, 0, 0, w, h, Canvas()->Handle(), 0, 0, SRCCOPY);
  // SRCPAINT ORs the shape over this bitmap's pixels. Work is 0 outside the shape, so those pixels
  // pass through unchanged.
  BitBlt(resultDC, 0, 0, w + d, h + d, workDC, d, d, SRCPAINT);
  if (grow) SetSize(w + d, h + d);
  // CopyFromBitmap copies only this bitmap's size. Without grow, the result's extra d columns and
  // rows are dropped.
  CopyFromBitmap(&result, SRCCOPY);
}

// --- Streaming -------------------------------------------------------------------

TClass TvxBitmapClass() {
  // The class info is built once, on the first call. Its filer callback routes the "Data" property
  // to vxDefineBitmapData.
  static const TClassInfo info("TvxBitmap", TPersistentClass(), {}, {}, [](TPersistent& instance, TFiler& filer) {
    vxDefineBitmapData(static_cast<TvxBitmap&>(instance), filer);
  });
  return &info;
}

TClass TvxBitmap32Class() {
  // Inherits TvxBitmap's streaming, since it names TvxBitmap as its parent and adds no callback of
  // its own.
  static const TClassInfo info("TvxBitmap32", TvxBitmapClass());
  return &info;
}

void vxRegisterBitmapClasses() { RegisterPersistentClasses({TvxBitmapClass(), TvxBitmap32Class()}); }
