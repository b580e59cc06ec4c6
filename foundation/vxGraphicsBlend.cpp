// Raster copies, alpha blending, resampling and the glyph renderer.
#include "foundation/vxGraphicsBlend.h"

#include <algorithm>
#include <vector>

#include "foundation/vdCore.h"
#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxGeometry.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxImageList.h"

// --- Creation and copies -------------------------------------------------------------

void vxSetBitmapFormatAndSize(TBitmap* bitmap, int width, int height, TPixelFormat format) {
  // Format goes first, then width, then height; each call resizes or reformats the same bitmap in
  // place.
  bitmap->SetPixelFormat(format);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
}

std::unique_ptr<TBitmap> vxCreateBitmapOfFormat(int width, int height, TPixelFormat format) {
  auto bitmap = std::make_unique<TBitmap>();
  vxSetBitmapFormatAndSize(bitmap.get(), width, height, format);
  return bitmap;
}

std::unique_ptr<TBitmap> vxCreateBitmapOfSize(const TSize& size, TPixelFormat format) {
  return vxCreateBitmapOfFormat(size.cx, size.cy, format);
}

std::unique_ptr<TBitmap> vxCreateBitmapForRect(const TRect& r, TPixelFormat format) {
  return vxCreateBitmapOfFormat(r.Width(), r.Height(), format);
}

// The copied area always has destRect's size on both sides: there is no stretching, and srcTopLeft
// only picks where in srcDC the area starts.
void vxBitBltRect(HDC destDC, HDC srcDC, const TRect& destRect, TPoint srcTopLeft, DWORD rop) {
  BitBlt(destDC, destRect.Left, destRect.Top, destRect.Width(), destRect.Height(), srcDC, srcTopLeft.X, srcTopLeft.Y,
         rop);
}

namespace {

// The colour table of a palette bitmap as a logical palette; nullptr for
// bitmaps without one.
HPALETTE PaletteOf(TBitmap* bitmap) {
  // Only bitmaps of 8 bits or fewer per pixel have a colour table, so 256 entries always suffice;
  // 1u << bits asks for every possible entry, e.g. 16 for a 4-bit bitmap.
  const int bits = vdBitsPerPixelOf(*bitmap);
  if (bits > 8 || bitmap->Empty()) return nullptr;
  RGBQUAD table[256];
  const UINT n = GetDIBColorTable(bitmap->Canvas()->Handle(), 0, 1u << bits, table);
  // GetDIBColorTable returns how many entries it copied; zero means there is no table to build a
  // palette from.
  if (n == 0) return nullptr;
  // LOGPALETTE ends in a variable-length entry array, so the header and n entries are allocated
  // together as raw bytes.
  std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  // 0x300 is the version value GDI requires in a LOGPALETTE.
  palette->palVersion = 0x300;
  palette->palNumEntries = WORD(n);
  for (UINT i = 0; i < n; ++i)
    palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  // The caller owns the returned palette and must delete it, as vxPaintBitmapToDC does.
  return CreatePalette(palette);
}

}  // namespace

void vxPaintBitmapToDC(HDC destDC, TBitmap* bitmap, const TRect& destRect, DWORD rop, TPoint srcPoint) {
  // A palette is built only when the destination device has 8 or fewer bits per pixel; on deeper
  // devices the copy goes straight through.
  HPALETTE palette = GetDeviceCaps(destDC, BITSPIXEL) <= 8 ? PaletteOf(bitmap) : nullptr;
  HPALETTE oldPalette = nullptr;
  if (palette) {
    // TRUE selects the palette as a background palette, so realising it does not take over the
    // system palette.
    oldPalette = SelectPalette(destDC, palette, TRUE);
    RealizePalette(destDC);
  }
  vxBitBltBitmapToDC(destDC, bitmap, destRect, rop, srcPoint);
  if (palette) {
    // The DC's previous palette is put back before ours is deleted, because a palette must not be
    // deleted while still selected into a DC.
    SelectPalette(destDC, oldPalette, TRUE);
    DeleteObject(palette);
  }
}

void vxBitBltBitmapToDC(HDC destDC, TBitmap* bitmap, const TRect& destRect, DWORD rop, TPoint srcPoint) {
  // Windows 9x leaves garbage in the alpha byte of a 32-bit device.
  if (vdOSFlags().OS9xFamily && GetDeviceCaps(destDC, BITSPIXEL) == 32 && vdBitsPerPixelOf(*bitmap) < 32) {
    // The source area goes into a 32-bit scratch bitmap of destRect's size by SRCCOPY, has its
    // alpha cleared, and only the final copy uses rop.
    TvxAlphaBitmap area(TvxAlphaBitmap::CreateSized, destRect.Width(), destRect.Height());
    vxBitBltRect(area.Canvas()->Handle(), bitmap->Canvas()->Handle(), area.GetFullRect(), srcPoint, SRCCOPY);
    area.ApplyPixelOperation(vxpoClearAlpha);
    vxBitBltRect(destDC, area.Canvas()->Handle(), destRect, TPoint(0, 0), rop);
    return;
  }
  // Every other case is one direct BitBlt with the caller's raster operation.
  vxBitBltRect(destDC, bitmap->Canvas()->Handle(), destRect, srcPoint, rop);
}

void vxPaintBitmapInto(TBitmap* dest, TBitmap* src) {
  // Copies dest's size from src at (0, 0) without scaling; a smaller src leaves the rest of dest
  // as the BitBlt leaves it.
  vxPaintBitmapToDC(dest->Canvas()->Handle(), src, TRect(0, 0, dest->Width(), dest->Height()));
  // A TvxBitmap is notified through its own Changed path, which respects its change lock; any
  // other bitmap gets its OnChange handler called directly, when one is set.
  if (auto* vx = dynamic_cast<TvxBitmap*>(dest))
    vx->NotifyChanged();
  else if (dest->OnChange)
    dest->OnChange(dest);
}

std::unique_ptr<TBitmap> vxDuplicateBitmap(TBitmap* bitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(bitmap);
  return copy;
}

// Windows 9x's CopyImage drops the alpha bytes of a 32-bit bitmap: there
// the bits are copied into a bottom-up DIB section of the same size.
HBITMAP vxDuplicateImageHandle(HBITMAP bitmap) {
  BITMAP bm{};
  // Off Windows 9x, when GetObjectA fails, or for bitmaps other than 32 bits, CopyImage makes the
  // DIB section copy.
  if (!vdOSFlags().OS9xFamily || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmBitsPixel != 32)
    return HBITMAP(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  BITMAPINFO info{};
  vdInitBitmapInfoHeader(info.bmiHeader, bm.bmWidth, bm.bmHeight, false);
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A failed CreateDIBSection gives nullptr; a handle without bits is returned with no pixels
  // copied.
  if (!copy || !bits) return copy;
  std::unique_ptr<TvxScreenCanvas> own;
  TvxScreenCanvas* screen = vxScreenCanvasOrOwn(own);
  // GetDIBits needs a DC, taken from the screen canvas, and fills all bmHeight rows of the new
  // section in the format described by info.
  GetDIBits(screen->DeviceContext(), bitmap, 0, UINT(bm.bmHeight), bits, &info, DIB_RGB_COLORS);
  screen->ReleaseScreenDC();
  return copy;
}

void vxStretchBitmapInto(TBitmap* dest, TBitmap* src) {
  // No stretch mode is set here, so the mode already on dest's DC decides how pixels are combined.
  StretchBlt(dest->Canvas()->Handle(), 0, 0, dest->Width(), dest->Height(), src->Canvas()->Handle(), 0, 0,
             src->Width(), src->Height(), SRCCOPY);
}

std::unique_ptr<TvxBitmap32> vxCaptureDCArea(HDC srcDC, const TRect& srcRect) {
  // Cleared to all-zero bytes first, so any pixel the BitBlt leaves unset stays 0; the area at
  // srcRect's top-left lands at (0, 0).
  auto area = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSizedCleared, srcRect.Width(), srcRect.Height(), true);
  vxBitBltRect(area->Canvas()->Handle(), srcDC, area->GetFullRect(), srcRect.TopLeft(), SRCCOPY);
  return area;
}

// --- Alpha blending ------------------------------------------------------------------

bool vxAlphaBlendAvailable() { return vxAlphaBlendEntry() != nullptr; }

bool vxAlphaBlendRaw(HDC destDC, HDC srcDC, const TRect& destRect, uint8_t alpha, const TRect& srcRect) {
  const TvxAlphaBlendProc alphaBlend = vxAlphaBlendEntry();
  if (!alphaBlend) return false;
  // AC_SRC_ALPHA makes AlphaBlend use each pixel's alpha on top of the constant alpha, so the
  // source pixels must be premultiplied.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  return alphaBlend(destDC, destRect.Left, destRect.Top, destRect.Width(), destRect.Height(), srcDC, srcRect.Left,
                    srcRect.Top, srcRect.Width(), srcRect.Height(), blend) != FALSE;
}

void vxAlphaBlendDCs(HDC destDC, HDC srcDC, const TRect& destRect, uint8_t alpha, bool smooth, const TRect& srcRect) {
  // Smoothing is kept only when scaling happens; e.g. a 16x16 area into a 16x16 rect drops smooth,
  // so it can still take the native path.
  smooth = smooth && (destRect.Width() != srcRect.Width() || destRect.Height() != srcRect.Height());
  const TvdOSFlags& os = vdOSFlags();
  // The native AlphaBlend path; its result is not checked, so whatever it does ends the call.
  if (!os.Wow64 && !os.OS9xFamily && vxAlphaBlendAvailable() && !smooth) {
    vxAlphaBlendRaw(destDC, srcDC, destRect, alpha, srcRect);
    return;
  }
  // The software paths need every side positive; any empty or inverted rect returns without
  // drawing.
  if (destRect.Width() <= 0 || destRect.Height() <= 0 || srcRect.Width() <= 0 || srcRect.Height() <= 0) return;
  std::unique_ptr<TvxBitmap32> source = vxCaptureDCArea(srcDC, srcRect);
  // Under WOW64, GDI+ draws the captured source into destRect at alpha, with bicubic or
  // low-quality interpolation chosen by smooth.
  if (os.Wow64) {
    std::unique_ptr<TvdGPGraphics> graphics = vdGpBeginPaint(destDC, destRect);
    graphics->SetInterpolation(smooth ? Gdiplus::InterpolationModeHighQualityBicubic : Gdiplus::InterpolationModeLowQuality);
    graphics->DrawBitmap(source.get(), destRect, alpha);
    vdGpEndPaint(graphics);
    return;
  }
  // Otherwise the destination area is captured, the source is scaled to its size, the two are
  // blended, and the result is copied back.
  std::unique_ptr<TvxBitmap32> dest = vxCaptureDCArea(destDC, destRect);
  TvxBitmap32 scaled(TvxBitmap32::CreateSized, destRect.Width(), destRect.Height());
  if (smooth) {
    vxResampleBitmap(source.get(), &scaled, true);
    if (scaled.HasAlpha()) {
      // The filter's negative lobes can leave a colour above its own alpha
      // beside an edge; the blend adds premultiplied colours, so such a
      // pixel would wrap the destination round to a dark or false colour.
      std::vector<uint32_t> pixels;
      scaled.ReadPixels(pixels);
      for (uint32_t& p : pixels) {
        // Each colour channel is clamped to the pixel's alpha; e.g. 0x80FF4020 has alpha 0x80, so
        // red 0xFF becomes 0x80 and the pixel becomes 0x80804020.
        const uint32_t a = p >> 24;
        p = a << 24 | std::min(a, p >> 16 & 0xFF) << 16 | std::min(a, p >> 8 & 0xFF) << 8 | std::min(a, p & 0xFF);
      }
      scaled.WritePixels(pixels);
    }
  } else
    vxStretchBitmapInto(&scaled, source.get());
  vxBlendBitmapOnto(dest.get(), &scaled, alpha);
  // dest was captured from destRect, so copying it back at destRect puts the blended pixels
  // exactly where they came from.
  vxBitBltRect(destDC, dest->Canvas()->Handle(), destRect, TPoint(0, 0), SRCCOPY);
}

void vxAlphaBlendBitmaps(TBitmap* dest, TBitmap* src, const TRect& destRect, uint8_t alpha, bool smooth,
                         const TRect& srcRect) {
  vxAlphaBlendDCs(dest->Canvas()->Handle(), src->Canvas()->Handle(), destRect, alpha, smooth, srcRect);
}

void vxAlphaBlendBitmapToDC(HDC destDC, TBitmap* bitmap, const TRect& destRect, uint8_t alpha, bool smooth,
                            const TRect& srcRect) {
  vxAlphaBlendDCs(destDC, bitmap->Canvas()->Handle(), destRect, alpha, smooth, srcRect);
}

void vxBlendBitmapOnto(TvxBitmap32* dest, TvxBitmap32* src, uint8_t alpha) {
  // Both full rects are passed, so no scaling is intended; when AlphaBlend is missing or fails,
  // the per-pixel blend does the work.
  if (vxAlphaBlendRaw(dest->Canvas()->Handle(), src->Canvas()->Handle(), dest->GetFullRect(), alpha,
                      src->GetFullRect()))
    return;
  vxBlendPixelsByAlpha(dest, src, alpha);
}

void vxBlendPixelsByAlpha(TvxBitmap32* dest, TvxBitmap32* src, uint8_t alpha) {
  std::vector<uint32_t> over, under;
  src->ReadPixels(over);
  dest->ReadPixels(under);
  // Bitmaps of different pixel counts leave dest unchanged.
  if (over.size() != under.size()) return;
  for (size_t i = 0; i < under.size(); ++i) under[i] = vxBlendColorOverPixel(over[i], under[i], alpha);
  dest->WritePixels(under);
}

// --- Resampling ----------------------------------------------------------------------

void vxResampleBitmap(TBitmap* src, TBitmap* dest, bool forceSoftware) {
  // An empty src or dest returns before any canvas is locked.
  if (src->Empty() || dest->Empty()) return;
  // Both canvases stay locked for the whole operation and are unlocked in reverse order.
  src->Canvas()->Lock();
  dest->Canvas()->Lock();
  if (vdOSFlags().NTFamily && !forceSoftware) {
    HDC destDC = dest->Canvas()->Handle();
    // HALFTONE averages source pixels; the old mode is restored afterwards so later stretches on
    // this DC keep their own mode.
    const int oldMode = SetStretchBltMode(destDC, HALFTONE);
    StretchBlt(destDC, 0, 0, dest->Width(), dest->Height(), src->Canvas()->Handle(), 0, 0, src->Width(),
               src->Height(), SRCCOPY);
    SetStretchBltMode(destDC, oldMode);
  } else {
    // result holds one pixel per destination pixel; each RGBQUAD is four bytes and is passed to
    // the resampler as one uint32_t.
    std::vector<RGBQUAD> source, result(size_t(dest->Width()) * size_t(dest->Height()));
    vdGetBitmapPixelArray(*src, source, false);
    vxLanczosResample(reinterpret_cast<const uint32_t*>(source.data()), src->Width(), src->Height(),
                      reinterpret_cast<uint32_t*>(result.data()), dest->Width(), dest->Height());
    vdPutBitmapPixelArray(*dest, result, false);
  }
  dest->Canvas()->Unlock();
  src->Canvas()->Unlock();
}

// --- Masks -------------------------------------------------------------------------

std::unique_ptr<TvxAlphaBitmap> vxAlphaCopyOfBitmap32(TBitmap* bitmap) {
  // TvxAlphaBitmap's CreateSized gives 32 bits per pixel; when the pixel array cannot be read, the
  // copy stays as created.
  auto copy = std::make_unique<TvxAlphaBitmap>(TvxAlphaBitmap::CreateSized, bitmap->Width(), bitmap->Height());
  std::vector<RGBQUAD> pixels;
  if (vdGetBitmapPixelArray(*bitmap, pixels, false)) vdPutBitmapPixelArray(*copy, pixels, false);
  return copy;
}

void vxMaskOfBitmap32(TBitmap* bitmap, TBitmap* dest) {
  std::unique_ptr<TvxAlphaBitmap> copy = vxAlphaCopyOfBitmap32(bitmap);
  // Without alpha, the bitmap's transparent colour decides transparency; a bitmap with alpha keeps
  // its own alpha for that.
  if (!copy->HasAlpha()) copy->SetTransparentColor(bitmap->TransparentColor());
  copy->ApplyPixelOperation(vxpoMask);
  // Copies the mask's size into dest at (0, 0); BitBlt clips, so a smaller dest receives only the
  // overlap.
  BitBlt(dest->Canvas()->Handle(), 0, 0, copy->Width(), copy->Height(), copy->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// --- Glyphs --------------------------------------------------------------------------

namespace {

// The glyph renderer's working bitmaps; because they are shared by every call, concurrent calls
// would overwrite each other's pixels.
struct TvxScratchBitmaps {
  std::unique_ptr<TvxAlphaBitmap> background, glyph, mask;
};

TvxScratchBitmaps& Scratch() {
  // A function-local static, created on the first call to Scratch.
  static TvxScratchBitmaps scratch;
  return scratch;
}

}  // namespace

// The first use makes a cleared bitmap; later uses resize and reset the existing one, so
// transparent colours left from a previous draw are dropped.
void vxPrepareScratchBitmap(std::unique_ptr<TvxAlphaBitmap>& bitmap, int width, int height) {
  if (!bitmap)
    bitmap = std::make_unique<TvxAlphaBitmap>(TvxAlphaBitmap::CreateSizedCleared, width, height, true);
  else
    bitmap->ResetSized(width, height);
}

// Afterwards the next vxDrawGlyphOrImage recreates all three bitmaps on demand.
void vxFreeScratchBitmaps() {
  TvxScratchBitmaps& s = Scratch();
  s.background.reset();
  s.glyph.reset();
  s.mask.reset();
}

void vxDrawGlyphOrImage(HDC dc, const TRect& glyphRect, const TRect& destRect, bool useGlyphTransparency,
                        TColor maskColor, HBRUSH backgroundBrush, bool smooth, int drawMode, int imageIndex,
                        TCustomImageList* images, TBitmap* glyph) {
  const bool hasGlyph = glyph && !glyph->Empty();
  // A non-empty glyph wins over the image list; with neither a glyph nor a valid image index,
  // nothing is drawn.
  if (!hasGlyph && !vxIsImageIndexValid(images, imageIndex)) return;
  TvxScratchBitmaps& s = Scratch();

  vxPrepareScratchBitmap(s.background, destRect.Width(), destRect.Height());
  HDC backgroundDC = s.background->Canvas()->Handle();
  // background holds what the glyph is blended onto: a brush fill, or a copy of what dc shows
  // under destRect.
  if (backgroundBrush) {
    RECT full{0, 0, destRect.Width(), destRect.Height()};
    FillRect(backgroundDC, &full, backgroundBrush);
  } else {
    BitBlt(backgroundDC, 0, 0, destRect.Width(), destRect.Height(), dc, destRect.Left, destRect.Top, SRCCOPY);
  }

  // glyphRect is in dc coordinates and is moved into background's; e.g. destRect at (10, 10) and
  // glyphRect (20, 20, 36, 36) give target (10, 10, 26, 26).
  TRect target = vxShiftedRect(glyphRect, -destRect.Left, -destRect.Top);
  const int w = hasGlyph ? glyph->Width() : images->Width();
  const int h = hasGlyph ? glyph->Height() : images->Height();

  vxPrepareScratchBitmap(s.glyph, w, h);
  bool hasAlpha;
  if (hasGlyph) {
    BitBlt(s.glyph->Canvas()->Handle(), 0, 0, w, h, glyph->Canvas()->Handle(), 0, 0, SRCCOPY);
    hasAlpha = vdBitsPerPixelOf(*glyph) >= 32;
  } else {
    // Only the image is wanted here; the list's mask is fetched and discarded.
    TvxBitmap32 mask;
    vxGetImageListImage(images, imageIndex, s.glyph.get(), &mask);
    hasAlpha = TvxImageList::NativePixelFormat(images->Handle()) >= 32;
  }
  // A 32-bit source whose alpha bytes are all zero is treated as having no alpha and goes through
  // vxpoOpaque.
  hasAlpha = hasAlpha && s.glyph->HasAlpha();
  if (!hasAlpha) s.glyph->ApplyPixelOperation(vxpoOpaque);

  vxPrepareScratchBitmap(s.mask, w, h);
  // The mask starts as a copy of the glyph; vxpoMask later turns it white wherever a pixel counts
  // as transparent.
  s.mask->CopyFromBitmap(s.glyph.get(), SRCCOPY);
  if (!hasAlpha) {
    // An image-list image without alpha fetches the list's own mask, and its pixels are cleared
    // from s.mask where that mask is white.
    if (!hasGlyph) {
      TvxAlphaBitmap listMask(TvxAlphaBitmap::CreateSized, w, h);
      TvxBitmap32 image;
      vxGetImageListImage(images, imageIndex, &image, &listMask);
      if (!listMask.Empty()) {
        listMask.ApplyPixelOperation(vxpoSolidAlpha);
        s.mask->ClearMaskedPixels(&listMask);
      }
    }
    // Both extra transparent colours apply only to a glyph without alpha; an alpha glyph relies on
    // its alpha alone.
    if (maskColor != clNone) s.mask->TransparentPixels().AddColor(maskColor);
    if (useGlyphTransparency && hasGlyph) s.mask->TransparentPixels().AddColor(glyph->TransparentColor());
  }
  s.mask->ApplyPixelOperation(vxpoMask);
  // Clearing the glyph where the mask is white zeroes those pixels, so the blend leaves the
  // background showing through there.
  s.glyph->ClearMaskedPixels(s.mask.get());

  uint8_t alpha = 255;
  switch (drawMode) {
    case vxgdmDisabled:
      if (hasAlpha) {
        s.glyph->ApplyPixelOperation(vxpoGreenGray);
        // A disabled alpha glyph is grayed and blended at 151 of 255; one without alpha is
        // shadow-grayed over a highlight copy of its shape one pixel down and right.
        alpha = 151;
      } else {
        s.glyph->ApplyPixelOperation(vxpoShadowGray);
        s.glyph->DrawOffsetShape(s.mask.get(), 1, clBtnHighlight, false);
      }
      break;
    case vxgdmFaded:
      s.glyph->ApplyPixelOperation(vxpoGray);
      alpha = 64;
      break;
    case vxgdmGrayed:
      s.glyph->ApplyPixelOperation(vxpoAverageGray);
      break;
    case vxgdmLightened:
      s.glyph->ApplyPixelOperation(vxpoLighten);
      break;
    case vxgdmShadowed:
      // The shadow grows the glyph by 2 pixels each way, so target moves up-left by 1 and grows by
      // 2; e.g. 16x16 at (10, 10) becomes 18x18 at (9, 9).
      s.glyph->DrawOffsetShape(s.mask.get(), 2, clBtnShadow, true);
      target = Bounds(target.Left - 1, target.Top - 1, target.Width() + 2, target.Height() + 2);
      break;
    default:
      break;
  }
  // All drawing happens in background, and dc then receives it in a single copy at destRect.
  s.glyph->AlphaBlendTo(s.background.get(), target, alpha, smooth);
  vxPaintBitmapToDC(dc, s.background.get(), destRect, SRCCOPY, TPoint(0, 0));
}
