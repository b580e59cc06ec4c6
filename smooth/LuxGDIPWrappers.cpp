/*
 * Wraps the GDI+ flat API in small classes, each holding one native_ handle that its constructor
 * creates and its destructor deletes when it is set. One shared start record controls GDI+'s
 * lifetime. LuxGDIPWrappersInitialize and LuxGDIPWrappersFinalize count nested calls. Every
 * wrapper object and every GDI+ block allocated through operator new is counted as a user, so a
 * finalisation that is due waits until the last user is gone. The file also converts rectangles,
 * colours and strings for GDI+, maps raw-format GUIDs to format numbers, premultiplies pixels for
 * a DIB section, and measures and draws text runs, correcting for GDI+'s measuring.
 */
#include "smooth/LuxGDIPWrappers.h"

#include <gdiplus.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace flat = Gdiplus::DllExports;

// --- Start-up and shut-down ----------------------------------------------------------
//
// GDI+ runs without its background thread, so it does that thread's work
// through the notification hook that its start-up hands out. The hook is
// taken at every start, whatever the system's version: with neither the
// thread nor the hook, GDI+ would never do that work.
//
// Every wrapper holds a GDI+ object, and one made with new lives in GDI+'s
// memory, so GDI+ must outlive them all: the module counts each live
// wrapper and each block of GDI+ memory, and a finalisation that finds any
// of them leaves the shut-down to the moment the last one is gone.
namespace {

// The counters are as follows. initialisations counts Initialize calls not yet matched by
// Finalize. users counts live wrappers plus GDI+ memory blocks. shutdownDue is set by the last
// Finalize and cleared by the next first Initialize.
struct TGdiplusStart {
  // Version 1, no debug callback, background thread suppressed, external
  // codecs allowed.
  Gdiplus::GdiplusStartupInput input{nullptr, TRUE, FALSE};
  ULONG_PTR startupToken = 0;
  Gdiplus::GdiplusStartupOutput output{};
  ULONG_PTR hookToken = 0;
  bool started = false;
  bool hooked = false;
  int initialisations = 0;
  int users = 0;
  bool shutdownDue = false;
};

// A function-local static is built on first use, so operator new can find the record even before
// any Initialize has run.
TGdiplusStart& GdiplusStart() {
  static TGdiplusStart start;
  return start;
}

// It does nothing once started. A failed start leaves started false, so the next caller tries
// again.
bool StartGdiplus() {
  TGdiplusStart& s = GdiplusStart();
  if (s.started) return true;
  if (Gdiplus::GdiplusStartup(&s.startupToken, &s.input, &s.output) != Gdiplus::Ok) return false;
  s.started = true;
  // If the hook is missing or fails, hooked stays false and ShutDownGdiplus skips the unhook.
  s.hooked = s.output.NotificationHook && s.output.NotificationHook(&s.hookToken) == Gdiplus::Ok;
  return true;
}

void ShutDownGdiplus() {
  TGdiplusStart& s = GdiplusStart();
  if (!s.started) return;
  // The unhook comes before GdiplusShutdown. The tokens and output are reset afterwards so that a
  // later StartGdiplus begins from a clean record.
  if (s.hooked) s.output.NotificationUnhook(s.hookToken);
  Gdiplus::GdiplusShutdown(s.startupToken);
  s.started = s.hooked = false;
  s.startupToken = s.hookToken = 0;
  s.output = {};
}

void ShutDownWhenUnused() {
  const TGdiplusStart& s = GdiplusStart();
  // Both conditions are required: a finalisation must have asked for the shutdown, and no wrapper
  // or block may still be alive.
  if (s.shutdownDue && s.users == 0) ShutDownGdiplus();
}

void AddUser() { ++GdiplusStart().users; }

// Removing the last user after a due finalisation is the moment GDI+ actually shuts down.
void RemoveUser() {
  --GdiplusStart().users;
  ShutDownWhenUnused();
}

// True when this code was loaded with a DLL rather than with the program.
bool LoadedAsLibrary() {
  // The address of a static in this module identifies the module that contains this code. That
  // module is then compared with the program's own module; if the lookup fails, self stays null
  // and the result is false.
  static const char anchor = 0;
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, &anchor,
                     &self);
  return self && self != GetModuleHandleA(nullptr);
}

Gdiplus::RectF ToGp(const TGPRectF& r) { return Gdiplus::RectF(r.X, r.Y, r.Width, r.Height); }
TGPRectF FromGp(const Gdiplus::RectF& r) { return TGPRectF(r.X, r.Y, r.Width, r.Height); }

template <typename T>
T* As(TGdiplusBase* object) {
  // A null wrapper becomes a null native pointer, and GDI+ then reports its own status for it.
  return object ? static_cast<T*>(object->NativeHandle()) : nullptr;
}

// The pointer is valid only while the WideString lives, which is why each caller keeps its
// converted string in a local for the whole GDI+ call.
const WCHAR* Wide(const WideString& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

}  // namespace

void LuxGDIPWrappersInitialize() {
  TGdiplusStart& s = GdiplusStart();
  // Only the first of nested Initialize calls starts GDI+. It also cancels a shutdown that is
  // still waiting for users.
  if (s.initialisations++ > 0) return;
  s.shutdownDue = false;
  StartGdiplus();
}

void LuxGDIPWrappersFinalize() {
  TGdiplusStart& s = GdiplusStart();
  // An unmatched Finalize is ignored, and only the last matched one goes further. When this code
  // is loaded with a DLL, GDI+ is left running.
  if (s.initialisations == 0 || --s.initialisations > 0 || LoadedAsLibrary()) return;
  s.shutdownDue = true;
  ShutDownWhenUnused();
}

bool LuxGDIPWrappersStarted() { return GdiplusStart().started; }

ARGB ColorToARGB(uint8_t alpha, TColor color) {
  const COLORREF rgb = ColorToRGB(color);
  // For example, a COLORREF of 0x0000FF (red) with alpha 255 gives 0xFFFF0000: the COLORREF's low
  // byte moves up to bits 16 to 23.
  return ComposeARGB(alpha, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// GDI+'s allocator gives nothing while GDI+ is not running; a failure
// while it runs is plain lack of memory.
void* TGdiplusBase::operator new(size_t size) {
  void* p = flat::GdipAlloc(size);
  // It retries only when GDI+ is not running and can be started; a failure while GDI+ runs goes
  // straight to bad_alloc.
  if (!p && !GdiplusStart().started && StartGdiplus()) p = flat::GdipAlloc(size);
  if (!p) throw std::bad_alloc();
  // Each block is counted, so a wrapper created with new counts twice: once as a block and once
  // through its constructor. The destructor and operator delete then take one count each.
  AddUser();
  return p;
}

void TGdiplusBase::operator delete(void* p) noexcept {
  // A null pointer was never counted, so it must not be uncounted.
  if (!p) return;
  flat::GdipFree(p);
  RemoveUser();
}

TGdiplusBase::TGdiplusBase() { AddUser(); }

TGdiplusBase::~TGdiplusBase() { RemoveUser(); }

TGPRegion::TGPRegion(const TGPRectF& rect) {
  const Gdiplus::RectF r = ToGp(rect);
  Check(flat::GdipCreateRegionRect(&r, reinterpret_cast<Gdiplus::GpRegion**>(&native_)));
}
TGPRegion::TGPRegion(TGPGraphicsPath* path) {
  Check(flat::GdipCreateRegionPath(As<Gdiplus::GpPath>(path), reinterpret_cast<Gdiplus::GpRegion**>(&native_)));
}
TGPRegion::~TGPRegion() {
  // native_ stays null when creation failed, and then there is nothing to delete.
  if (native_) flat::GdipDeleteRegion(static_cast<Gdiplus::GpRegion*>(native_));
}

TGPImageAttributes::TGPImageAttributes() {
  Check(flat::GdipCreateImageAttributes(reinterpret_cast<Gdiplus::GpImageAttributes**>(&native_)));
}
TGPImageAttributes::~TGPImageAttributes() {
  if (native_) flat::GdipDisposeImageAttributes(static_cast<Gdiplus::GpImageAttributes*>(native_));
}
// TRUE enables the key. Every colour whose channels each lie between low and high is left out;
// equal bounds drop exactly one colour.
int TGPImageAttributes::SetColorKey(ARGB low, ARGB high, int adjustType) {
  return Check(flat::GdipSetImageAttributesColorKeys(static_cast<Gdiplus::GpImageAttributes*>(native_),
                                                     Gdiplus::ColorAdjustType(adjustType), TRUE, low, high));
}

TGPFontFamily::TGPFontFamily(const String& name) {
  const WideString wide = AnsiToWide(name);
  Check(flat::GdipCreateFontFamilyFromName(Wide(wide), nullptr,
                                           reinterpret_cast<Gdiplus::GpFontFamily**>(&native_)));
}
TGPFontFamily::~TGPFontFamily() {
  if (native_) flat::GdipDeleteFontFamily(static_cast<Gdiplus::GpFontFamily*>(native_));
}

std::unique_ptr<TGPFontFamily> TGPFontFamily::ForFont(const String& name) {
  // GDI+ sees only the TrueType faces of the font folder: a system with
  // other faces only (or none there) still has the face GDI draws its
  // message boxes with.
  std::unique_ptr<TGPFontFamily> family;
  // The faces are tried in order: the requested name, then Arial, then the system face. A face
  // that is missing, or missing its style, moves on to the next. If all three fail, the last
  // attempt is returned with its not-found status rather than nullptr.
  for (const String& face : {name, String("Arial"), SystemDefaultFace()}) {
    family = std::make_unique<TGPFontFamily>(face);
    if (family->LastStatus() != GdipFontFamilyNotFound && family->LastStatus() != GdipFontStyleNotFound) break;
  }
  return family;
}

TGPFont::TGPFont(TGPFontFamily* family, float size, int style, int unit) {
  Check(flat::GdipCreateFont(As<Gdiplus::GpFontFamily>(family), size, style, Gdiplus::Unit(unit),
                             reinterpret_cast<Gdiplus::GpFont**>(&native_)));
}
TGPFont::~TGPFont() {
  if (native_) flat::GdipDeleteFont(static_cast<Gdiplus::GpFont*>(native_));
}

TGPBrush::~TGPBrush() {
  if (native_) flat::GdipDeleteBrush(static_cast<Gdiplus::GpBrush*>(native_));
}

TGPSolidBrush::TGPSolidBrush(ARGB color) {
  Check(flat::GdipCreateSolidFill(color, reinterpret_cast<Gdiplus::GpSolidFill**>(&native_)));
}

TGPHatchBrush::TGPHatchBrush(THatchStyle hatchStyle, ARGB foreColor, ARGB backColor) {
  Check(flat::GdipCreateHatchBrush(Gdiplus::HatchStyle(hatchStyle), foreColor, backColor,
                                   reinterpret_cast<Gdiplus::GpHatch**>(&native_)));
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, int wrapMode) {
  Check(flat::GdipCreateTexture(As<Gdiplus::GpImage>(image), Gdiplus::WrapMode(wrapMode),
                                reinterpret_cast<Gdiplus::GpTexture**>(&native_)));
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                                               ARGB color2) {
  const Gdiplus::PointF p1(point1.X, point1.Y), p2(point2.X, point2.Y);
  Check(flat::GdipCreateLineBrush(&p1, &p2, color1, color2, Gdiplus::WrapModeTile,
                                  reinterpret_cast<Gdiplus::GpLineGradient**>(&native_)));
}
// mode is passed straight through as GDI+'s linear gradient mode, which picks horizontal, vertical
// or a diagonal across rect.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, int mode) {
  const Gdiplus::RectF r = ToGp(rect);
  Check(flat::GdipCreateLineBrushFromRect(&r, color1, color2, Gdiplus::LinearGradientMode(mode),
                                          Gdiplus::WrapModeTile,
                                          reinterpret_cast<Gdiplus::GpLineGradient**>(&native_)));
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle,
                                               bool angleScalable) {
  const Gdiplus::RectF r = ToGp(rect);
  Check(flat::GdipCreateLineBrushFromRectWithAngle(&r, color1, color2, angle, angleScalable,
                                                   Gdiplus::WrapModeTile,
                                                   reinterpret_cast<Gdiplus::GpLineGradient**>(&native_)));
}
int TGPLinearGradientBrush::SetGammaCorrection(bool useGamma) {
  return Check(flat::GdipSetLineGammaCorrection(static_cast<Gdiplus::GpLineGradient*>(native_), useGamma));
}

TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) {
  Check(flat::GdipCreatePathGradientFromPath(As<Gdiplus::GpPath>(path),
                                             reinterpret_cast<Gdiplus::GpPathGradient**>(&native_)));
}
int TGPPathGradientBrush::SetInterpolationColors(const ARGB* colors, const float* positions, int count) {
  // An empty or missing colour list is refused before GDI+ is called, but it still goes through
  // Check so the status is recorded the same way. positions is passed through as given.
  if (count <= 0 || !colors) return Check(GdipInvalidParameter);
  static_assert(sizeof(ARGB) == sizeof(Gdiplus::ARGB));
  return Check(flat::GdipSetPathGradientPresetBlend(static_cast<Gdiplus::GpPathGradient*>(native_),
                                                    reinterpret_cast<const Gdiplus::ARGB*>(colors), positions,
                                                    count));
}
int TGPPathGradientBrush::SetWrapMode(int wrapMode) {
  return Check(flat::GdipSetPathGradientWrapMode(static_cast<Gdiplus::GpPathGradient*>(native_),
                                                 Gdiplus::WrapMode(wrapMode)));
}
int TGPPathGradientBrush::SetCenterColor(ARGB color) {
  return Check(flat::GdipSetPathGradientCenterColor(static_cast<Gdiplus::GpPathGradient*>(native_), color));
}
int TGPPathGradientBrush::PointCount() {
  INT count = 0;
  Check(flat::GdipGetPathGradientPointCount(static_cast<Gdiplus::GpPathGradient*>(native_), &count));
  return count;
}
int TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count) {
  // count is both input and output. More colours than the path has points are refused, and on
  // success count becomes the number GDI+ actually used.
  if (!colors || count > PointCount()) return Check(GdipInvalidParameter);
  INT used = count;
  const int status = Check(flat::GdipSetPathGradientSurroundColorsWithCount(
      static_cast<Gdiplus::GpPathGradient*>(native_), reinterpret_cast<const Gdiplus::ARGB*>(colors), &used));
  if (status == GdipOk) count = used;
  return status;
}
int TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point) {
  Gdiplus::PointF p(point.X, point.Y);
  return Check(flat::GdipSetPathGradientCenterPoint(static_cast<Gdiplus::GpPathGradient*>(native_), &p));
}

TGPPen::TGPPen(ARGB color, float width) {
  // The width is in world units, so the graphics transform scales it.
  Check(flat::GdipCreatePen1(color, width, Gdiplus::UnitWorld, reinterpret_cast<Gdiplus::GpPen**>(&native_)));
}
TGPPen::~TGPPen() {
  if (native_) flat::GdipDeletePen(static_cast<Gdiplus::GpPen*>(native_));
}
int TGPPen::SetDashStyle(int dashStyle) {
  return Check(flat::GdipSetPenDashStyle(static_cast<Gdiplus::GpPen*>(native_), Gdiplus::DashStyle(dashStyle)));
}

TGPStringFormat::TGPStringFormat(int flags, LANGID language) {
  Check(flat::GdipCreateStringFormat(flags, language, reinterpret_cast<Gdiplus::GpStringFormat**>(&native_)));
}
TGPStringFormat::~TGPStringFormat() {
  if (native_) flat::GdipDeleteStringFormat(static_cast<Gdiplus::GpStringFormat*>(native_));
}
int TGPStringFormat::SetAlignment(int alignment) {
  return Check(flat::GdipSetStringFormatAlign(static_cast<Gdiplus::GpStringFormat*>(native_),
                                              Gdiplus::StringAlignment(alignment)));
}

TGPGraphicsPath::TGPGraphicsPath(int fillMode) {
  Check(flat::GdipCreatePath(Gdiplus::FillMode(fillMode), reinterpret_cast<Gdiplus::GpPath**>(&native_)));
}
TGPGraphicsPath::~TGPGraphicsPath() {
  if (native_) flat::GdipDeletePath(static_cast<Gdiplus::GpPath*>(native_));
}
int TGPGraphicsPath::Reset() { return Check(flat::GdipResetPath(static_cast<Gdiplus::GpPath*>(native_))); }
int TGPGraphicsPath::CloseFigureStatus() {
  return Check(flat::GdipClosePathFigure(static_cast<Gdiplus::GpPath*>(native_)));
}
int TGPGraphicsPath::AddLineStatus(float x1, float y1, float x2, float y2) {
  return Check(flat::GdipAddPathLine(static_cast<Gdiplus::GpPath*>(native_), x1, y1, x2, y2));
}
int TGPGraphicsPath::AddArcStatus(float x, float y, float width, float height, float startAngle,
                                  float sweepAngle) {
  return Check(
      flat::GdipAddPathArc(static_cast<Gdiplus::GpPath*>(native_), x, y, width, height, startAngle, sweepAngle));
}
int TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
  return Check(flat::GdipAddPathEllipse(static_cast<Gdiplus::GpPath*>(native_), x, y, width, height));
}

// The stream must outlive the image, because GDI+ may keep reading from it after loading; this is
// why TDecoded keeps the two together.
TGPImage::TGPImage(IStream* stream, bool useICM) {
  auto** out = reinterpret_cast<Gdiplus::GpImage**>(&native_);
  Check(useICM ? flat::GdipLoadImageFromStreamICM(stream, out) : flat::GdipLoadImageFromStream(stream, out));
}
TGPImage::~TGPImage() {
  if (native_) flat::GdipDisposeImage(static_cast<Gdiplus::GpImage*>(native_));
}
unsigned TGPImage::Width() {
  UINT value = 0;
  Check(flat::GdipGetImageWidth(static_cast<Gdiplus::GpImage*>(native_), &value));
  return value;
}
unsigned TGPImage::Height() {
  UINT value = 0;
  Check(flat::GdipGetImageHeight(static_cast<Gdiplus::GpImage*>(native_), &value));
  return value;
}
int32_t TGPImage::PixelFormat() {
  Gdiplus::PixelFormat value = 0;
  Check(flat::GdipGetImagePixelFormat(static_cast<Gdiplus::GpImage*>(native_), &value));
  return int32_t(value);
}

// The published image-format GUIDs share all but their first field,
// b96b3caa (memory bitmap) to b96b3cb5 (icon).
int TGPImage::ImageFormatNumber() {
  GUID format{};
  // A failed lookup and a GUID outside the shared family both give ifUnknown, as do codes in the
  // range that are not listed.
  if (Check(flat::GdipGetImageRawFormat(static_cast<Gdiplus::GpImage*>(native_), &format)) != GdipOk) return ifUnknown;
  static const GUID kTail = {0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  if (format.Data2 != kTail.Data2 || format.Data3 != kTail.Data3 ||
      std::memcmp(format.Data4, kTail.Data4, sizeof kTail.Data4) != 0)
    return ifUnknown;
  switch (format.Data1) {
    case 0xb96b3caa: return ifMemoryBMP;
    case 0xb96b3cab: return ifBMP;
    case 0xb96b3cac: return ifEMF;
    case 0xb96b3cad: return ifWMF;
    case 0xb96b3cae: return ifJPEG;
    case 0xb96b3caf: return ifPNG;
    case 0xb96b3cb0: return ifGIF;
    case 0xb96b3cb1: return ifTIFF;
    case 0xb96b3cb2: return ifEXIF;
    case 0xb96b3cb5: return ifIcon;
    default: return ifUnknown;
  }
}

int TGPImage::SaveToPngFile(const String& fileName) {
  // The PNG encoder's class identifier, as GDI+ publishes it.
  static const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  const WideString wide = AnsiToWide(fileName);
  // No encoder parameters are passed, so GDI+ uses the encoder's defaults.
  return Check(flat::GdipSaveImageToFile(static_cast<Gdiplus::GpImage*>(native_), Wide(wide), &kPngEncoder, nullptr));
}

TGPBitmap::TGPBitmap(IStream* stream, bool useICM) {
  auto** out = reinterpret_cast<Gdiplus::GpBitmap**>(&native_);
  Check(useICM ? flat::GdipCreateBitmapFromStreamICM(stream, out) : flat::GdipCreateBitmapFromStream(stream, out));
}
TGPBitmap::TGPBitmap(int width, int height, int32_t pixelFormat) {
  // A stride of 0 with no pixel buffer lets GDI+ allocate and own the pixel memory.
  Check(flat::GdipCreateBitmapFromScan0(width, height, 0, Gdiplus::PixelFormat(pixelFormat), nullptr,
                                        reinterpret_cast<Gdiplus::GpBitmap**>(&native_)));
}
TGPBitmap::TGPBitmap(int width, int height, int stride, int32_t pixelFormat, uint8_t* pixels) {
  // Here GDI+ uses the caller's pixels in place, so that buffer must outlive the bitmap.
  Check(flat::GdipCreateBitmapFromScan0(width, height, stride, Gdiplus::PixelFormat(pixelFormat), pixels,
                                        reinterpret_cast<Gdiplus::GpBitmap**>(&native_)));
}
int TGPBitmap::GetHBITMAP(ARGB background, HBITMAP& bitmap) {
  // The handle is set to null first, so a failure leaves the caller with no handle. A returned
  // handle belongs to the caller.
  bitmap = nullptr;
  return Check(flat::GdipCreateHBITMAPFromBitmap(static_cast<Gdiplus::GpBitmap*>(native_), &bitmap, background));
}
HBITMAP CreatePremultipliedHBITMAP(const uint32_t* pixels, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // The negative height makes row 0 the top row. width * height pixels are read from pixels.
  info.bmiHeader.biHeight = -height;  // top-down, as the pixels
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t a = p >> 24;
    // An opaque pixel needs no scaling and is copied unchanged.
    if (a == 255) {
      out[i] = p;
      continue;
    }
    // Each colour times alpha / 255, rounded to the nearest.
    auto times = [a](uint32_t c) {
      const uint32_t x = c * a + 128;
      // This rounds c * a / 255 without dividing. For example, c = 255 and a = 128 give x = 32768,
      // and (32768 + 128) >> 8 = 128. With a = 0, x = 128 and the result is 0.
      return (x + (x >> 8)) >> 8;
    };
    out[i] = a << 24 | times(p >> 16 & 0xFF) << 16 | times(p >> 8 & 0xFF) << 8 | times(p & 0xFF);
  }
  return bitmap;
}

int TGPBitmap::GetPixel(int x, int y, ARGB& color) {
  Gdiplus::ARGB value = 0;
  const int status = Check(flat::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(native_), x, y, &value));
  // color is written even on failure, and then holds 0.
  color = value;
  return status;
}

// --- Graphics ------------------------------------------------------------------------

namespace {
Gdiplus::GpGraphics* G(void* native) { return static_cast<Gdiplus::GpGraphics*>(native); }
}  // namespace

TGPGraphics::TGPGraphics(HDC dc) {
  Check(flat::GdipCreateFromHDC(dc, reinterpret_cast<Gdiplus::GpGraphics**>(&native_)));
}
TGPGraphics::TGPGraphics(TGPImage* image) {
  // A null image leaves native_ null.
  if (image) Check(flat::GdipGetImageGraphicsContext(As<Gdiplus::GpImage>(image),
                                                     reinterpret_cast<Gdiplus::GpGraphics**>(&native_)));
}
TGPGraphics::~TGPGraphics() {
  if (native_) flat::GdipDeleteGraphics(G(native_));
}

int TGPGraphics::Clear(ARGB color) { return Check(flat::GdipGraphicsClear(G(native_), color)); }
int TGPGraphics::GetHDC(HDC& dc) { return Check(flat::GdipGetDC(G(native_), &dc)); }
int TGPGraphics::ReleaseHDC(HDC dc) { return Check(flat::GdipReleaseDC(G(native_), dc)); }
int TGPGraphics::SetTextRenderingHint(int hint) {
  return Check(flat::GdipSetTextRenderingHint(G(native_), Gdiplus::TextRenderingHint(hint)));
}
int TGPGraphics::SetSmoothingMode(int mode) {
  return Check(flat::GdipSetSmoothingMode(G(native_), Gdiplus::SmoothingMode(mode)));
}
int TGPGraphics::SmoothingMode() {
  Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeDefault;
  // -1 stands for a failed query, as opposed to any real mode.
  if (Check(flat::GdipGetSmoothingMode(G(native_), &mode)) != GdipOk) return -1;
  return int(mode);
}
int TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path) {
  return Check(flat::GdipDrawPath(G(native_), As<Gdiplus::GpPen>(pen), As<Gdiplus::GpPath>(path)));
}
int TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path) {
  return Check(flat::GdipFillPath(G(native_), As<Gdiplus::GpBrush>(brush), As<Gdiplus::GpPath>(path)));
}
int TGPGraphics::FillRectangle(TGPBrush* brush, float x, float y, float width, float height) {
  return Check(flat::GdipFillRectangle(G(native_), As<Gdiplus::GpBrush>(brush), x, y, width, height));
}
int TGPGraphics::FillEllipse(TGPBrush* brush, int x, int y, int width, int height) {
  return Check(flat::GdipFillEllipseI(G(native_), As<Gdiplus::GpBrush>(brush), x, y, width, height));
}
int TGPGraphics::DrawRectangle(TGPPen* pen, float x, float y, float width, float height) {
  return Check(flat::GdipDrawRectangle(G(native_), As<Gdiplus::GpPen>(pen), x, y, width, height));
}
int TGPGraphics::DrawLine(TGPPen* pen, float x1, float y1, float x2, float y2) {
  return Check(flat::GdipDrawLine(G(native_), As<Gdiplus::GpPen>(pen), x1, y1, x2, y2));
}
int TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height) {
  return Check(flat::GdipDrawImageRect(G(native_), As<Gdiplus::GpImage>(image), x, y, width, height));
}
int TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& dest, float srcX, float srcY, float srcWidth,
                           float srcHeight, int srcUnit, TGPImageAttributes* attributes) {
  // The source rectangle is read in srcUnit, and attributes may be null to draw with none.
  return Check(flat::GdipDrawImageRectRect(G(native_), As<Gdiplus::GpImage>(image), dest.X, dest.Y, dest.Width,
                                           dest.Height, srcX, srcY, srcWidth, srcHeight, Gdiplus::Unit(srcUnit),
                                           As<Gdiplus::GpImageAttributes>(attributes), nullptr, nullptr));
}
int TGPGraphics::SetClip(TGPRegion* region, int combineMode) {
  return Check(flat::GdipSetClipRegion(G(native_), As<Gdiplus::GpRegion>(region), Gdiplus::CombineMode(combineMode)));
}
int TGPGraphics::ResetClip() { return Check(flat::GdipResetClip(G(native_))); }

int TGPGraphics::MeasureString(const String& text, TGPFont* font, const TGPRectF& layout, TGPStringFormat* format,
                               TGPRectF& bounds) {
  const WideString wide = AnsiToWide(text);
  const Gdiplus::RectF r = ToGp(layout);
  Gdiplus::RectF out;
  // The length is the wide string's own count, so no terminator is needed.
  const int status = Check(flat::GdipMeasureString(G(native_), Wide(wide), int(wide.size()), As<Gdiplus::GpFont>(font),
                                                   &r, As<Gdiplus::GpStringFormat>(format), &out, nullptr, nullptr));
  bounds = FromGp(out);
  return status;
}
int TGPGraphics::MeasureString(const String& text, TGPFont* font, const TGPPointF& origin, TGPStringFormat* format,
                               TGPRectF& bounds) {
  // A zero-size layout makes GDI+ measure without width or height limits.
  return MeasureString(text, font, TGPRectF(origin.X, origin.Y, 0, 0), format, bounds);
}
int TGPGraphics::DrawString(const String& text, TGPFont* font, const TGPRectF& layout, TGPStringFormat* format,
                            TGPBrush* brush) {
  const WideString wide = AnsiToWide(text);
  const Gdiplus::RectF r = ToGp(layout);
  return Check(flat::GdipDrawString(G(native_), Wide(wide), int(wide.size()), As<Gdiplus::GpFont>(font), &r,
                                    As<Gdiplus::GpStringFormat>(format), As<Gdiplus::GpBrush>(brush)));
}
int TGPGraphics::DrawString(const String& text, TGPFont* font, const TGPPointF& origin, TGPStringFormat* format,
                            TGPBrush* brush) {
  return DrawString(text, font, TGPRectF(origin.X, origin.Y, 0, 0), format, brush);
}

TGPFont* TGPGraphics::FontFromTFont(TFont* font) {
  // family is destroyed when this returns. The font keeps its own copy, and the caller owns and
  // deletes the returned font.
  const std::unique_ptr<TGPFontFamily> family = TGPFontFamily::ForFont(font->Name());
  int style = FontStyleRegular;
  if (font->Style() & fsBold) style |= FontStyleBold;
  if (font->Style() & fsItalic) style |= FontStyleItalic;
  if (font->Style() & fsUnderline) style |= FontStyleUnderline;
  if (font->Style() & fsStrikeOut) style |= FontStyleStrikeout;
  // GDI+ keeps its own copy of the family in the font.
  return new TGPFont(family.get(), float(font->Size()), style, UnitPoint);
}

int TGPGraphics::TextRunHeight(const String& text, TGPFont* font) {
  TGPRectF bounds;
  // The large layout box keeps the text from wrapping, so the height is that of a single run,
  // rounded to the nearest pixel.
  MeasureString(text, font, TGPRectF(0, 0, 10000, 10000), nullptr, bounds);
  return int(std::lrint(bounds.Height));
}

int TGPGraphics::DrawTextRun(const String& text, int length, TColor background, int flags, TFont* font,
                             RECT& rect) {
  // A negative length takes the whole text.
  const String run = text.substr(0, length < 0 ? String::npos : size_t(length));
  std::unique_ptr<TGPFont> gpFont(FontFromTFont(font));
  if ((flags & kTextRunCalculate) || background != clNone) {
    // GDI+ measures a trailing blank as nothing, and its boxes carry some
    // overhang on the right that grows with the size.
    const int size = font->Size();
    // For example, size 14 gives 2 + lrint(6 / 1.5) = 6, size 12 gives 2 + lrint(2.67) = 5, and
    // size 8 or less gives 2.
    const float correction = 2.0f + (size > 8 ? float(std::lrint((size - 8) / 1.5)) : 0.0f);
    String measured = run;
    // The trailing blank is replaced with a visible narrow letter so its width is counted. A text
    // that is a single space is left as it is.
    if (measured.size() > 1 && measured.back() == ' ') measured.back() = 'i';
    TGPRectF bounds;
    // The extra 1000 of width keeps the measured run on one line.
    MeasureString(measured, gpFont.get(),
                  TGPRectF(float(rect.left), float(rect.top), float(rect.right - rect.left + 1000),
                           float(rect.bottom - rect.top)),
                  nullptr, bounds);
    rect.right = rect.left + int(std::lrint(bounds.Width - correction));
    rect.bottom = rect.top + int(std::lrint(bounds.Height));
    if (background != clNone) {
      TGPSolidBrush brush(ColorToOpaqueARGB(background));
      // The fill starts one pixel right of rect.left and is one pixel wider than the corrected
      // width.
      FillRectangle(&brush, float(rect.left + 1), float(rect.top), bounds.Width - correction + 1, bounds.Height);
    }
  }
  if (!(flags & kTextRunCalculate)) {
    TGPSolidBrush brush(ColorToOpaqueARGB(font->Color()));
    // It draws from rect's corner with a zero-size layout, so the text is neither wrapped nor
    // clipped to rect.
    DrawString(run, gpFont.get(), TGPPointF(float(rect.left), float(rect.top)), nullptr, &brush);
  }
  return rect.bottom - rect.top;
}

HRESULT TFixedStreamAdapter::Stat(STATSTG* stat, DWORD flags) {
  const HRESULT result = TStreamAdapter::Stat(stat, flags);
  // The returned statistics never carry a name, whatever the base Stat filled in.
  if (stat) stat->pwcsName = nullptr;
  return result;
}
