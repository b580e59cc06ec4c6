// GDI+ images and the PNG graphic.
//
// TvdGPGraphics is a GDI+ drawing surface on a device context (buffered
// through a 32-bit bitmap on devices that cannot take alpha), TvdGPImage a
// GDI+ bitmap with its own pixel array, and TvdPNGImage the platform graphic
// that holds one: it loads whatever GDI+ decodes, saves PNG and draws with
// per-pixel alpha. An image decoded from a stream holds the pixels in the
// format GDI+'s decoder gives them; the image's own pixel array, made from
// pixels or asked for, is premultiplied ARGB (0xAARRGGBB values, the bytes
// blue, green, red, alpha), as AlphaBlend wants them.
#pragma once

#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/vdGDIPlusAPI.h"
#include "platform/ClassRegistry.h"
#include "platform/ui/Graphics.h"

class TvdGPImage;
class TvdPNGImage;

// An allocator whose new elements are left as the memory holds them: an
// array of pixels is written once, by its maker, not cleared before.
template <class T>
class TvdUninitializedAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = TvdUninitializedAllocator<U>;
  };
  TvdUninitializedAllocator() = default;
  template <class U>
  TvdUninitializedAllocator(const TvdUninitializedAllocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
    else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Premultiplied ARGB values (0xAARRGGBB), top row first: the pixels a GDI+
// image is made over.
using TvdPixelArray = std::vector<uint32_t, TvdUninitializedAllocator<uint32_t>>;

// --- Base --------------------------------------------------------------------------

// The wrappers live in GDI+'s own memory (GdipAlloc, GdipFree) while GDI+
// is started. Made while it is not, an object takes ordinary memory; one
// that outlives the GDI+ it came from is not given back to it, as that
// memory went with the shutdown.
class TvdGPBase {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
  // Whether the object (its most derived address) came from GDI+.
  static bool IsInGdiPlusMemory(const void* object);
};

// --- Graphics --------------------------------------------------------------------

class TvdGPGraphics : public TvdGPBase {
 public:
  // GDI+ graphics on dc; status checked.
  explicit TvdGPGraphics(HDC dc);
  // Takes over an existing handle.
  static std::unique_ptr<TvdGPGraphics> CreateOnHandle(Gdiplus::GpGraphics* handle);
  virtual ~TvdGPGraphics();
  TvdGPGraphics(const TvdGPGraphics&) = delete;
  TvdGPGraphics& operator=(const TvdGPGraphics&) = delete;

  Gdiplus::GpGraphics* Handle() const { return handle_; }
  // The whole bitmap into destRect at constant alpha; nothing when empty.
  void DrawBitmap(TBitmap* bitmap, const TRect& destRect, uint8_t alpha = 255);
  void DrawPNGImage(TvdPNGImage* image, const TRect& destRect, const TRect& sourceRect);
  void TilePNGImage(TvdPNGImage* image, const TRect& destRect, const TRect& sourceRect);
  HDC AcquireDC();
  void ReleaseAcquiredDC(HDC dc);
  void SetInterpolation(Gdiplus::InterpolationMode mode);
  void ReleaseHandle();

 protected:
  TvdGPGraphics() = default;
  void SetHandle(Gdiplus::GpGraphics* handle) { handle_ = handle; }

 private:
  Gdiplus::GpGraphics* handle_ = nullptr;
};

std::unique_ptr<TvdGPGraphics> vdGpWrapGraphicsHandle(Gdiplus::GpGraphics* handle);

// Draws into a 32-bit copy of r (one pixel wider and higher) and copies it
// back when freed.
class TvdGPBufferedGraphics : public TvdGPGraphics {
 public:
  TvdGPBufferedGraphics(HDC dc, const TRect& r);
  ~TvdGPBufferedGraphics() override;

 private:
  TRect rect_;
  HDC targetDC_;
  TBitmap buffer_;
};

// Fewer than 17 bits per pixel, a raster printer or a palette device.
bool vdGpNeedsDoubleBuffer(HDC dc);
std::unique_ptr<TvdGPGraphics> vdGpBeginPaint(HDC dc, const TRect& r);
// Frees graphics (a buffered one copies its buffer back first).
void vdGpEndPaint(std::unique_ptr<TvdGPGraphics>& graphics);

// --- Drawing helpers ---------------------------------------------------------------

bool vdGpIsRectVisible(Gdiplus::GpGraphics* graphics, const TRect& r);
// sourceRect of image into destRect; alpha 255 draws as it is, any other
// scales the image's alpha through a colour matrix.
void vdGpDrawImageWithAlpha(Gdiplus::GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect,
                            uint8_t alpha, Gdiplus::GpImage* image);
void vdGpFillGradientRect(Gdiplus::GpGraphics* graphics, const TRect& r, uint32_t color1, uint32_t color2,
                          Gdiplus::LinearGradientMode mode);
// Tiles sourceRect of image over destRect: through a texture brush when
// the source is smaller than the destination, tile by tile otherwise or
// when the brush cannot be made.
void vdGpTileImage(Gdiplus::GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect,
                   Gdiplus::GpImage* image);
void vdGpTileByDrawing(Gdiplus::GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect,
                       Gdiplus::GpImage* image);
// False when the texture brush cannot be made.
bool vdGpTileByTexture(Gdiplus::GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect,
                       Gdiplus::GpImage* image);

// --- Images ------------------------------------------------------------------------

class TvdGPImage : public TvdGPBase {
 public:
  TvdGPImage() = default;
  virtual ~TvdGPImage();
  TvdGPImage(const TvdGPImage&) = delete;
  TvdGPImage& operator=(const TvdGPImage&) = delete;

  // Images of the current image class (TvdGPNullImage while GDI+ is
  // unavailable).
  static std::unique_ptr<TvdGPImage> CreateFromBitmap(TBitmap* bitmap);
  static std::unique_ptr<TvdGPImage> CreateFromPixels(int width, int height, const std::vector<uint32_t>& pixels,
                                                      bool hasAlpha);
  // Decodes the stream from its position: a "BM" file through the
  // platform bitmap, anything else through LoadFromStreamData. 13 bytes or
  // fewer leave the image empty.
  static std::unique_ptr<TvdGPImage> CreateFromStream(TStream& stream);

  Gdiplus::GpImage* Handle() const { return handle_; }
  virtual void ReleaseImageHandle();
  // GDI+'s decoding of the stream (vdGpImageFromStream); raises
  // EvdGdipException when the picture does not decode.
  virtual void LoadFromStreamData(TStream& stream);
  virtual void LoadFromBitmap(TBitmap* bitmap);
  // Takes pixels (top-down, premultiplied) as the image's own; without
  // alpha every pixel becomes opaque.
  virtual void SetPixels(int width, int height, bool hasAlpha, TvdPixelArray pixels);
  // A new 32-bit bitmap of the image (the caller owns it).
  virtual std::unique_ptr<TBitmap> ToBitmap();
  std::unique_ptr<TvdGPImage> Clone();
  void GetPixels(std::vector<uint32_t>& pixels);
  const TvdPixelArray& Pixels();
  void SaveAsPng(TStream& stream);
  void DrawTo(Gdiplus::GpGraphics* graphics, const TRect& destRect, uint8_t alpha, const TRect& sourceRect);
  virtual int GetWidth();
  virtual int GetHeight();
  TRect GetFullRect() { return TRect(0, 0, GetWidth(), GetHeight()); }

 protected:
  // Fills the pixel array, when empty, from a 32-bit bitmap of the image.
  // The image stays as it is: one decoded by GDI+ keeps its own pixels.
  void EnsurePixels();

 private:
  Gdiplus::GpImage* handle_ = nullptr;
  TvdPixelArray pixels_;
  // The image is a bitmap over pixels_ (else GDI+'s own, decoded or
  // cloned, and pixels_ a copy of its pixels when they were asked for).
  bool overPixels_ = false;
};

// The image while GDI+ is unavailable: always empty, in ordinary memory.
class TvdGPNullImage : public TvdGPImage {
 public:
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* p) noexcept { ::operator delete(p); }
  void LoadFromStreamData(TStream&) override {}
  void LoadFromBitmap(TBitmap*) override {}
  void SetPixels(int, int, bool, TvdPixelArray) override {}
  std::unique_ptr<TBitmap> ToBitmap() override { return std::make_unique<TBitmap>(); }
  int GetWidth() override { return 0; }
  int GetHeight() override { return 0; }
};

// A class reference of the images: makes an empty image of its class.
using TvdGPImageClass = std::unique_ptr<TvdGPImage> (*)();
template <class T>
std::unique_ptr<TvdGPImage> vdGpNewImageOf() {
  return std::make_unique<T>();
}
// The image class used to create images: TvdGPNullImage at first,
// TvdGPImage once GDI+ was found available at registration.
extern TvdGPImageClass vdGpImageClass;

// An empty image of vdGpImageClass.
std::unique_ptr<TvdGPImage> vdGpNewImage();
std::unique_ptr<TvdGPImage> vdGpImageFromBitmap(TBitmap* bitmap);

// --- PNG graphic -------------------------------------------------------------------

class TvdPNGImage : public TGraphic {
 public:
  TvdPNGImage() = default;
  ~TvdPNGImage() override;
  const char* ClassName() const override { return "TvdPNGImage"; }
  void Assign(const TPersistent* source) override;
  std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TvdPNGImage>(); }

  bool GetEmpty() const override { return Width() < 1 || Height() < 1; }
  // The alpha channel decides, so a PNG is always drawn as transparent.
  bool GetTransparent() const override { return true; }
  int Width() const override;
  int Height() const override;
  void SetWidth(int) override {}
  void SetHeight(int) override {}

  // An empty stream leaves the graphic empty; any other takes the image
  // read from its position (an empty one when 13 bytes or fewer are left).
  void LoadFromStream(TStream& stream) override;
  // PNG; nothing for an empty graphic.
  void SaveToStream(TStream& stream) override;
  void LoadFromClipboardFormat(UINT format, HANDLE data);
  void SaveToClipboardFormat(UINT& format, HANDLE& data);

  TvdGPImage* Image() const { return image_.get(); }
  // Takes image over (nullptr allowed) and reports the change; nothing
  // when image is the one held.
  void ReplaceImage(std::unique_ptr<TvdGPImage> image);
  bool SameImageAs(TvdPNGImage* other);
  std::unique_ptr<TBitmap> ToBitmap();
  void LoadFromBitmap(TBitmap* bitmap);
  void DrawWhole(HDC dc, const TRect& destRect);
  void DrawPart(HDC dc, const TRect& destRect, const TRect& sourceRect);
  void DrawOnGraphics(Gdiplus::GpGraphics* graphics, const TRect& destRect, const TRect& sourceRect);
  // Some pixel is not fully opaque; cached until the next change.
  bool HasTranslucentPixels();

 protected:
  void AssignTo(TPersistent* dest) const override;
  void Changed() override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  std::unique_ptr<TvdGPImage> image_;
  bool translucent_ = false;
  bool translucentKnown_ = false;
};

// Module start: the image class follows GDI+'s availability, and with GDI+
// the graphic is registered for streaming and for the extension "PNG".
void vdPNGImageRegister();
void vdPNGImageUnregister();
TClass TvdPNGImageClass();
// The module: registers the two above with the units loader of GDI+.
void vdGDIPlusClassesInitialize();
void vdGDIPlusClassesFinalize();
