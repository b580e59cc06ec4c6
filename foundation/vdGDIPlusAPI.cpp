/*
 * Loads GDI+ at run time and keeps one shared state for it: the library, the 108 bound entry
 * addresses, the startup and hook tokens, the cached PNG encoder CLSID and the sources of decoded
 * bitmaps. vdGpIsLibraryAvailable calls vdLoadGdiPlus, which binds every name in vdGpEntryNames
 * order through vdGpBindEntry and then starts GDI+ and its notification hook. Only after all of
 * that succeeds does available turn true and the session number advance, and until then vdGpEntry
 * and vdGpSession answer nullptr and 0. vdUnloadGdiPlus undoes the start, clears the entries and
 * frees the library; the shared TvdUnitsLoader runs it as its first-registered, and so last-run,
 * finaliser.
 */
#include "foundation/vdGDIPlusAPI.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/BitmapFile.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/SystemLibrary.h"

// Indexed by TvdGpEntry: name n must be the export for enum member n, because binding looks each
// entry up by this index. A name added to one list must go at the same place in the other.
const char* const vdGpEntryNames[gpEntryCount] = {
    "GdipAlloc", "GdipFree", "GdiplusStartup", "GdiplusShutdown", "GdipCloneBrush", "GdipDeleteBrush",
    "GdipGetBrushType", "GdipCreateSolidFill", "GdipSetSolidFillColor", "GdipGetSolidFillColor",
    "GdipCreateLineBrushFromRectI", "GdipGetLineRectI", "GdipSetLineColors", "GdipGetLineColors",
    "GdipSetLineWrapMode", "GdipGetLineWrapMode", "GdipCreateHatchBrush", "GdipGetHatchStyle",
    "GdipGetHatchForegroundColor", "GdipGetHatchBackgroundColor", "GdipCreatePen1", "GdipCreatePen2",
    "GdipClonePen", "GdipDeletePen", "GdipGetPenFillType", "GdipSetPenBrushFill", "GdipGetPenBrushFill",
    "GdipSetPenColor", "GdipGetPenColor", "GdipSetPenMode", "GdipGetPenMode", "GdipSetPenWidth",
    "GdipGetPenWidth", "GdipGetPenDashStyle", "GdipSetPenDashStyle", "GdipCreateFromHDC", "GdipDeleteGraphics",
    "GdipGetDC", "GdipReleaseDC", "GdipGraphicsClear", "GdipDrawLineI", "GdipDrawLinesI", "GdipFillRectangleI",
    "GdipDrawArcI", "GdipDrawBezierI", "GdipDrawRectangleI", "GdipDrawEllipseI", "GdipDrawPieI",
    "GdipDrawPolygonI", "GdipDrawCurve2I", "GdipDrawClosedCurve2I", "GdipFillPolygonI", "GdipFillEllipseI",
    "GdipFillPieI", "GdipFillClosedCurveI", "GdipLoadImageFromStream", "GdipCreateBitmapFromFile",
    "GdipCreateBitmapFromStream", "GdipCreateBitmapFromStreamICM", "GdipCreateHBITMAPFromBitmap",
    "GdipLoadImageFromFile", "GdipGetImageDimension", "GdipDrawImageRectI", "GdipDisposeImage",
    "GdipGetImageEncodersSize", "GdipGetImageEncoders", "GdipSaveImageToStream", "GdipCreateBitmapFromHBITMAP",
    "GdipIsVisibleRect", "GdipIsVisibleRectI", "GdipGetEncoderParameterListSize", "GdipGetEncoderParameterList",
    "GdipCreateBitmapFromGdiDib", "GdipCreateBitmapFromScan0", "GdipBitmapLockBits", "GdipBitmapUnlockBits",
    "GdipDrawImageRectRectI", "GdipDrawImageRectRect", "GdipDrawImagePointRect", "GdipCloneImage",
    "GdipCreateTexture2I", "GdipCreateImageAttributes", "GdipDisposeImageAttributes",
    "GdipSetImageAttributesColorMatrix", "GdipAddPathArc", "GdipAddPathLine", "GdipClosePathFigure",
    "GdipCreatePath", "GdipDeletePath", "GdipDrawPath", "GdipFillPath", "GdipStartPathFigure",
    "GdipSetInterpolationMode", "GdipGetInterpolationMode", "GdipCreateCachedBitmap", "GdipDeleteCachedBitmap",
    "GdipDrawCachedBitmap", "GdipCreateBitmapFromGraphics", "GdipGetImageGraphicsContext", "GdipGetImageWidth",
    "GdipGetImageHeight", "GdipSetCompositingMode", "GdipGetCompositingMode", "GdipSetCompositingQuality",
    "GdipGetCompositingQuality", "GdipSetSmoothingMode", "GdipGetSmoothingMode", "GdipCloneBitmapAreaI"};

// Filled in with the failing status number by the EvdGdipException constructor.
TvdResourceString svdGdipInvalidOperation("Invalid operation in GDI+ (Code: %d)");

namespace {

using namespace Gdiplus;

// What a bitmap made from a stream reads for as long as it lives: the
// file in global memory and the stream over it, which does not free the
// memory when it is released.
struct TImageSource {
  TImageSource() = default;
  TImageSource(const TImageSource&) = delete;
  TImageSource& operator=(const TImageSource&) = delete;
  // The stream is released before the block it wraps is freed. Copying is deleted so that only one
  // object ever frees a given block.
  ~TImageSource() {
    if (Stream) Stream->Release();
    if (Block) GlobalFree(Block);
  }
  IStream* Stream = nullptr;
  HGLOBAL Block = nullptr;
};

// Lives for the whole process through GdiPlus(). available is true only between a complete start
// in vdLoadGdiPlus and vdUnloadGdiPlus, and it guards every read of entries.
struct GdiPlusState {
  TSystemLibrary library;
  bool available = false;
  void* entries[gpEntryCount] = {};
  ULONG_PTR startupToken = 0;
  // The startup input suppresses the background thread, so GdiplusStartup fills in
  // NotificationHook and NotificationUnhook, and this code must call both itself.
  GdiplusStartupOutput hooks{};
  ULONG_PTR hookToken = 0;
  // Stays zero until vdGpLookupPngEncoder finds the encoder; reset on unload so that a new session
  // looks it up again.
  CLSID pngEncoder{};
  // What each bitmap made from a stream reads for as long as it lives.
  std::map<GpImage*, TImageSource> sources;
};

// A function-local static: it is built on first use, so it is ready whichever initialiser reaches
// it first.
GdiPlusState& GdiPlus() {
  static GdiPlusState state;
  return state;
}

// Returned by reference so that vdGDIPlusAPIInitialize and Finalize can set and clear the one
// pointer.
TvdUnitsLoader*& SharedLoader() {
  static TvdUnitsLoader* loader = nullptr;
  return loader;
}

// Runs as the shared loader's init. It only clears the flag; the library itself is loaded lazily
// by the first availability query.
void MarkGdiPlusUnavailable() { GdiPlus().available = false; }

}  // namespace

void vdGpBindEntry(const std::function<void*(const char* name)>& lookup, TvdGpEntry entry, void*& variable,
                   bool& found) {
  // Once found is false, every later entry is cleared without calling lookup. For example, with
  // entry 5 missing, entries 5 to 107 all end as nullptr and found stays false.
  variable = found ? lookup(vdGpEntryNames[entry]) : nullptr;
  if (!variable) found = false;
}

// Answers nullptr while GDI+ is unavailable, even when entries still hold addresses left by a
// partial bind.
void* vdGpEntry(TvdGpEntry entry) { return GdiPlus().available ? GdiPlus().entries[entry] : nullptr; }

namespace {
// Counts successful starts and is never reset, so each span gets a new number and blocks from an
// earlier span can be told apart.
int gdiPlusSession = 0;
}  // namespace

int vdGpSession() { return GdiPlus().available ? gdiPlusSession : 0; }

void vdLoadGdiPlus() {
  GdiPlusState& s = GdiPlus();
  if (s.available) return;
  // The library stays loaded after a failed bind or start, so a retry skips the load and only
  // binds again.
  if (!s.library.Loaded() && !s.library.Load("gdiplus.dll")) return;
  const auto lookup = [&](const char* name) { return reinterpret_cast<void*>(s.library.Proc(name)); };
  bool bound = true;
  for (int i = 0; i < gpEntryCount; ++i) vdGpBindEntry(lookup, TvdGpEntry(i), s.entries[i], bound);
  // Any missing name leaves GDI+ unstarted; vdGpEntry hides the entries that were bound.
  if (!bound) return;
  GdiplusStartupInput input(nullptr, TRUE, FALSE);
  auto startup = reinterpret_cast<decltype(&GdiplusStartup)>(s.entries[gpGdiplusStartup]);
  // Because the background thread is suppressed, the notification hook must exist and succeed;
  // without it GDI+ stays unavailable.
  if (startup(&s.startupToken, &input, &s.hooks) != Ok || !s.hooks.NotificationHook ||
      s.hooks.NotificationHook(&s.hookToken) != Ok) {
    s.hooks = {};
    return;
  }
  s.available = true;
  // available is set first; vdGpSession then reports the new span number.
  ++gdiPlusSession;
}

void vdUnloadGdiPlus() {
  GdiPlusState& s = GdiPlus();
  if (s.available) {
    // Bitmap sources are freed while GDI+ is still running; each TImageSource releases its stream
    // and frees its block.
    s.sources.clear();
    // Unhooks before shutdown, the reverse of the start order.
    if (s.hooks.NotificationUnhook) s.hooks.NotificationUnhook(s.hookToken);
    reinterpret_cast<decltype(&GdiplusShutdown)>(s.entries[gpGdiplusShutdown])(s.startupToken);
    s.hooks = {};
    s.available = false;
  }
  // Entries are cleared even after a partial bind, so no address outlives the freed library.
  for (void*& e : s.entries) e = nullptr;
  s.pngEncoder = CLSID{};
  s.library.Free();
}

bool vdGpIsLibraryAvailable() {
  if (!GdiPlus().available) vdLoadGdiPlus();
  return GdiPlus().available;
}

// --- Errors ------------------------------------------------------------------------

EvdGdipException::EvdGdipException(int status)
    : EvdException(Format(svdGdipInvalidOperation.Text, {status})), status_(status) {}

void vdGpCheckStatus(int status) {
  if (status != Ok) throw EvdGdipException(status);
}

void vdGpCheckSuccess(bool success) {
  if (!success) throw EvdGdipException(InvalidParameter);
}

// --- Helpers -----------------------------------------------------------------------

int vdGpFindEncoderClsid(const WideString& mimeType, CLSID& clsid) {
  if (!vdGpIsLibraryAvailable()) return 1;
  UINT count = 0, size = 0;
  // The first call yields only the encoder count and the byte size of their array, which includes
  // the strings the records point into. That is why the buffer is sized in bytes rather than in
  // records.
  vdGpProc<decltype(&DllExports::GdipGetImageEncodersSize)>(gpGdipGetImageEncodersSize)(&count, &size);
  if (count == 0 || size == 0) return 1;
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (vdGpProc<decltype(&DllExports::GdipGetImageEncoders)>(gpGdipGetImageEncoders)(count, size, codecs) != Ok)
    return 1;
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, reinterpret_cast<const wchar_t*>(mimeType.c_str())) == 0) {
      clsid = codecs[i].Clsid;
      return 0;
    }
  return 1;
}

const CLSID& vdGpLookupPngEncoder() {
  CLSID& c = GdiPlus().pngEncoder;
  // Treated as not yet found while Data1, Data2 and Data3 are all zero. When no PNG encoder
  // exists, the search runs again on each call.
  if (c.Data1 == 0 && c.Data2 == 0 && c.Data3 == 0) vdGpFindEncoderClsid(u"image/png", c);
  return c;
}

GpBitmap* vdGpNewBitmap(int width, int height) {
  GpBitmap* bitmap = nullptr;
  // Throws InvalidParameter when GDI+ cannot be loaded, instead of returning null.
  vdGpCheckSuccess(vdGpIsLibraryAvailable());
  // Stride 0 and no scan0, so GDI+ allocates and owns the pixels.
  vdGpCheckStatus(vdGpProc<decltype(&DllExports::GdipCreateBitmapFromScan0)>(gpGdipCreateBitmapFromScan0)(
      width, height, 0, PixelFormat32bppPARGB, nullptr, &bitmap));
  return bitmap;
}

// For example, the rect (10,20,110,70) gives a 100 by 50 bitmap.
GpBitmap* vdGpNewBitmapOfRectSize(const RECT& r) { return vdGpNewBitmap(r.right - r.left, r.bottom - r.top); }

GpBitmap* vdGpImageFromStream(TStream& stream) {
  if (!vdGpIsLibraryAvailable()) return nullptr;
  // Counts the bytes left after the current position, clamped at zero when the position is past
  // the end.
  const int64_t size = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  // Larger input is refused before any allocation, because the allocation and read take the size
  // as a 32-bit value.
  if (size > INT32_MAX) throw EvdGdipException(InvalidParameter);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, SIZE_T(size));
  if (!block) throw EvdGdipException(OutOfMemory);
  void* bytes = GlobalLock(block);
  try {
    stream.ReadBuffer(bytes, size);
  } catch (...) {
    GlobalUnlock(block);
    GlobalFree(block);
    throw;
  }
  // A damaged bitmap header is refused here: the system's decoder would
  // read wherever it points.
  const bool keeps = BitmapFileKeepsToItsBytes(static_cast<const uint8_t*>(bytes), size_t(size));
  // Unlocked before a stream takes the block over.
  GlobalUnlock(block);
  if (!keeps) {
    GlobalFree(block);
    throw EvdGdipException(InvalidParameter);
  }
  IStream* istream = nullptr;
  if (CreateStreamOnHGlobal(block, FALSE, &istream) != S_OK) {
    GlobalFree(block);
    throw EvdGdipException(InvalidParameter);
  }
  GpBitmap* bitmap = nullptr;
  const Status status =
      vdGpProc<decltype(&DllExports::GdipCreateBitmapFromStream)>(gpGdipCreateBitmapFromStream)(istream, &bitmap);
  // Frees the stream and the block before vdGpCheckStatus throws; it always throws here, since
  // status is not Ok.
  if (status != Ok) {
    istream->Release();
    GlobalFree(block);
    vdGpCheckStatus(status);
  }
  // Keyed by the bitmap, so vdGpDisposeImage and vdUnloadGdiPlus free the source together with it.
  TImageSource& source = GdiPlus().sources[bitmap];
  source.Stream = istream;
  source.Block = block;
  return bitmap;
}

void vdGpDisposeImage(GpImage* image) {
  // Without GDI+ there is no entry to dispose with, so both the handle and its source are kept.
  if (!image || !GdiPlus().available) return;
  vdGpProc<decltype(&DllExports::GdipDisposeImage)>(gpGdipDisposeImage)(image);
  // Erased only after the dispose, because the bitmap may read the stream until then.
  GdiPlus().sources.erase(image);
}

uint32_t vdGpColorFromColor(int32_t color, uint8_t alpha) {
  if (color == clNone) return 0;
  const COLORREF rgb = ColorToRGB(color);
  // Packs the colour as ARGB; for example, COLORREF 0x0000FF with alpha 128 gives 0x80FF0000.
  return uint32_t(alpha) << 24 | uint32_t(GetRValue(rgb)) << 16 | uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

// --- Units loader ------------------------------------------------------------------

void TvdUnitsLoader::RegisterUnit(TvdUnitProc init, TvdUnitProc final) {
  if (init) {
    init();
    // Only a registration with an init sets this flag. Finalisers registered without any init are
    // later dropped, not run.
    finalizationNeeded_ = true;
  }
  if (final) finalizers_.push_back(final);
}

void TvdUnitsLoader::UnregisterUnit(TvdUnitProc final) {
  // Only the first match is removed and run. A finaliser that is not listed is neither run nor
  // reported.
  for (auto it = finalizers_.begin(); it != finalizers_.end(); ++it)
    if (*it == final) {
      // Removed before it runs, so RunFinalizers cannot run it a second time.
      finalizers_.erase(it);
      if (final) final();
      return;
    }
}

// The last one registered runs first. The list is emptied either way, so a second call, such as
// the destructor's after an explicit call, does nothing.
void TvdUnitsLoader::RunFinalizers() {
  if (finalizationNeeded_)
    for (auto it = finalizers_.rbegin(); it != finalizers_.rend(); ++it)
      if (*it) (*it)();
  finalizationNeeded_ = false;
  finalizers_.clear();
}

TvdUnitsLoader* vdSharedUnitsLoader() { return SharedLoader(); }

void vdGDIPlusAPIInitialize() {
  // A second call keeps the existing loader and its registrations.
  if (SharedLoader()) return;
  SharedLoader() = new TvdUnitsLoader;
  // The first registration: GDI+ shuts down after every later finaliser.
  SharedLoader()->RegisterUnit(MarkGdiPlusUnavailable, vdUnloadGdiPlus);
}

void vdGDIPlusAPIFinalize() {
  // Deleting the loader runs the remaining finalisers in reverse order, ending with
  // vdUnloadGdiPlus. A later Initialize builds a fresh loader.
  delete SharedLoader();
  SharedLoader() = nullptr;
}
