// The GDI+ wrappers under Wine: colours, the module's start-up and
// shut-down, status recording, image formats through the stream adapter,
// the font fall-back and the text-run helper.
#include <gtest/gtest.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "SmoothFixture.h"
#include "smooth/LuxGDIPWrappers.h"

namespace {

TEST(GdiplusWrappers, ColorToARGB) {
  // ColorToARGB puts the alpha in the top byte and turns the COLORREF's red-low order around:
  // 0x0000FF is red 0xFF, so alpha 128 gives 0x80FF0000, and RGBColor(1, 2, 3) with alpha 0 gives
  // 0x00010203.
  EXPECT_EQ(ColorToARGB(128, 0x0000FF), 0x80FF0000u);
  EXPECT_EQ(ColorToARGB(0, RGBColor(1, 2, 3)), 0x00010203u);
  // clBtnFace is a system colour, so the opaque conversion has to resolve it through GetSysColor;
  // building the expected value from the live COLOR_BTNFACE keeps the check independent of the
  // colour scheme.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ColorToOpaqueARGB(clBtnFace), OpaqueARGB(GetRValue(face), GetGValue(face), GetBValue(face)));
}

TEST(GdiplusWrappers, PixelFormatFields) {
  const struct {
    int32_t format;
    int bits;
    bool alpha, indexed;
  } cases[] = {{0x0026200A, 32, true, false},   // 32 bpp ARGB
               {0x000E200B, 32, true, false},   // 32 bpp premultiplied ARGB
               {0x00021808, 24, false, false},  // 24 bpp RGB
               {0x00030803, 8, false, true},    // 8 bpp indexed
               {0x00030101, 1, false, true}};   // 1 bpp indexed
  // Every format value is checked for bit count, alpha and indexed flags; the hex format on
  // failure names the case.
  for (const auto& c : cases) {
    EXPECT_EQ(PixelFormatBitsPerPixel(c.format), c.bits) << std::hex << c.format;
    EXPECT_EQ(PixelFormatHasAlpha(c.format), c.alpha) << std::hex << c.format;
    EXPECT_EQ(PixelFormatIsIndexed(c.format), c.indexed) << std::hex << c.format;
  }
}

// Initialisations and finalisations are counted, and a live wrapper holds GDI+ up past the last
// finalisation: shut-down comes only when the count is zero and the last wrapper is destroyed.
TEST(GdiplusStartup, ShutsDownAtTheLastFinalisationAfterTheLastWrapper) {
  LuxGDIPWrappersInitialize();
  LuxGDIPWrappersInitialize();
  ASSERT_TRUE(LuxGDIPWrappersStarted());
  LuxGDIPWrappersFinalize();
  // Two starts and one finalisation leave the count at one.
  EXPECT_TRUE(LuxGDIPWrappersStarted()) << "only the last finalisation shuts down";

  // Made with new so that it outlives the block below and can be destroyed at a chosen point by
  // reset.
  auto family = std::make_unique<TGPFontFamily>("Tahoma");
  ASSERT_EQ(family->LastStatus(), GdipOk);
  {
    TGPSolidBrush brush(0xFF000000);
    // The count reaches zero here, but the brush and the font family still exist, so GDI+ has to
    // stay up and drawing still has to work.
    LuxGDIPWrappersFinalize();
    EXPECT_TRUE(LuxGDIPWrappersStarted()) << "a wrapper on the stack still lives";
    TArgbCanvas canvas(4, 4);
    EXPECT_EQ(canvas.graphics.FillRectangle(&brush, 0, 0, 4, 4), GdipOk);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF000000u);
  }
  EXPECT_TRUE(LuxGDIPWrappersStarted()) << "a wrapper made with new still lives";
  // Destroying the last wrapper after the count has reached zero is what shuts GDI+ down.
  family.reset();
  EXPECT_FALSE(LuxGDIPWrappersStarted()) << "the last wrapper is gone";

  // A finalisation without a start does nothing; a new start serves again.
  LuxGDIPWrappersFinalize();
  LuxGDIPWrappersInitialize();
  EXPECT_TRUE(LuxGDIPWrappersStarted());
  TGPFontFamily again("Tahoma");
  EXPECT_EQ(again.LastStatus(), GdipOk);
  // This finalisation leaves GDI+ started because again is still alive until the end of the test.
  LuxGDIPWrappersFinalize();
  EXPECT_TRUE(LuxGDIPWrappersStarted());
}

// A library's finalisation leaves GDI+ running: a library's unloading is
// no place to stop it.
TEST(GdiplusStartup, ALibrarysFinalisationDoesNothing) {
  HMODULE library = LoadLibraryA("smooth_library_probe.dll");
  ASSERT_NE(library, nullptr);
  // The FARPROC is cast through void* to the probe's signature; the probe must answer 1, which the
  // test takes as GDI+ still running after the library's finalisation.
  const auto probe =
      reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(library, "StartedAfterFinalisation")));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(), 1);
  FreeLibrary(library);
}

// Saves source through the installed GDI+ encoder whose MIME type matches, into a memory stream
// behind the stream adapter; an empty vector when the encoder list cannot be read or no encoder
// matches.
std::vector<uint8_t> Encoded(TGPImage& source, const wchar_t* mimeType) {
  namespace flat = Gdiplus::DllExports;
  UINT count = 0, size = 0;
  // The first call gives the encoder count and the byte size of the whole list, which holds the
  // ImageCodecInfo array and the strings it points to, so the buffer is sized in bytes and only
  // then viewed as the array.
  flat::GdipGetImageEncodersSize(&count, &size);
  std::vector<uint8_t> list(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(list.data());
  if (size == 0 || flat::GdipGetImageEncoders(count, size, encoders) != Gdiplus::Ok) return {};
  for (UINT i = 0; i < count; ++i) {
    if (std::wcscmp(encoders[i].MimeType, mimeType) != 0) continue;
    TMemoryStream file;
    // The adapter is handed to GDI+ as a COM stream and given up with Release after the save,
    // before the memory stream's bytes are taken.
    IStream* out = new TFixedStreamAdapter(file);
    flat::GdipSaveImageToStream(static_cast<Gdiplus::GpImage*>(source.NativeHandle()), out, &encoders[i].Clsid,
                                nullptr);
    out->Release();
    return file.Bytes();
  }
  return {};
}

// Records a 20 by 10 rectangle into a memory-based enhanced metafile; the first GetEnhMetaFileBits
// call, with no buffer, returns the size the second call fills.
std::vector<uint8_t> EnhancedMetafile() {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dc, 0, 0, 20, 10);
  HENHMETAFILE emf = CloseEnhMetaFile(dc);
  std::vector<uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
  GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
  DeleteEnhMetaFile(emf);
  return bytes;
}

// Each kind of image file, read through the stream adapter, names its
// format; a bitmap made in memory is a memory bitmap. (Icons are left out:
// the GDI+ these tests run on reads them as bitmaps.)
TEST(GdiplusWrappers, ImageFormatNumberOfEachKindOfFile) {
  // An 8 by 6 bitmap made in memory; it is also the source each encoder below turns into a file.
  TGPBitmap source(8, 6, kPixelFormat32bppARGB);
  ASSERT_EQ(source.LastStatus(), GdipOk);
  EXPECT_EQ(source.ImageFormatNumber(), ifMemoryBMP);

  // One transparent pixel.
  const std::vector<uint8_t> gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                    0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                    0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                    0x44, 0x01, 0x00, 0x3B};
  const struct {
    const char* kind;
    std::vector<uint8_t> bytes;
    int format;
  } cases[] = {{"BMP", Encoded(source, L"image/bmp"), ifBMP},   {"JPEG", Encoded(source, L"image/jpeg"), ifJPEG},
               {"TIFF", Encoded(source, L"image/tiff"), ifTIFF}, {"PNG", Encoded(source, L"image/png"), ifPNG},
               {"GIF", gif, ifGIF},                              {"EMF", EnhancedMetafile(), ifEMF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_FALSE(c.bytes.empty());
    TMemoryStream file;
    file.WriteBuffer(c.bytes.data(), int64_t(c.bytes.size()));
    file.SetPosition(0);
    // Each file is copied into a memory stream and rewound to position 0 so the image is read from
    // its first byte.
    IStream* in = new TFixedStreamAdapter(file);
    STATSTG stat;
    // pwcsName is preset to a non-null value so that the check below shows Stat itself set it to
    // null; the reported size must be the file's byte count.
    stat.pwcsName = reinterpret_cast<LPOLESTR>(&stat);
    EXPECT_EQ(in->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stat.cbSize.QuadPart, uint64_t(c.bytes.size()));
    {
      // The image lives in its own block so that it is destroyed before the stream is released.
      TGPImage image(in);
      EXPECT_EQ(image.LastStatus(), GdipOk);
      EXPECT_EQ(image.ImageFormatNumber(), c.format);
    }
    in->Release();
  }
}

TEST(GdiplusWrappers, UnknownFontFamilyFallsBackToArial) {
  TGPFontFamily unknown("No Such Family 123");
  // An unknown family reports GdipFontFamilyNotFound and holds no native handle, with no
  // exception.
  EXPECT_EQ(unknown.LastStatus(), GdipFontFamilyNotFound);
  EXPECT_EQ(unknown.NativeHandle(), nullptr);

  // When ArialReady answers false the rest of the test is skipped by returning early.
  if (!ArialReady("GdiplusWrappers.UnknownFontFamilyFallsBackToArial")) return;
  TFont missing, arial;
  missing.SetName("No Such Family 123");
  arial.SetName("Arial");
  missing.SetSize(12);
  arial.SetSize(12);
  // A TFont naming a missing family still yields a font with a handle; measuring the same text
  // with it and with Arial must give equal rectangles, and a width over 50 shows both measured
  // something.
  std::unique_ptr<TGPFont> a(TGPGraphics::FontFromTFont(&missing)), b(TGPGraphics::FontFromTFont(&arial));
  ASSERT_NE(a->NativeHandle(), nullptr);
  TDibCanvas canvas(10, 10);
  TGPGraphics g(canvas.DC());
  TGPRectF ra, rb;
  EXPECT_EQ(g.MeasureString("Fall-back text", a.get(), TGPRectF(0, 0, 1000, 1000), nullptr, ra), GdipOk);
  EXPECT_EQ(g.MeasureString("Fall-back text", b.get(), TGPRectF(0, 0, 1000, 1000), nullptr, rb), GdipOk);
  EXPECT_EQ(ra, rb);
  EXPECT_GT(ra.Width, 50);
}

TEST(GdiplusWrappers, BoldTahomaDrawsInItsBoldFace) {
  // The same caption in Tahoma at 18 points, regular and bold, black on
  // white: the bold face's strokes darken clearly more.
  auto ink = [](TFontStyles style) {
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(18);
    font.SetStyle(style);
    TDibCanvas canvas(400, 50);
    {
      // The graphics and font live in an inner block so that they are gone before the pixels are
      // read.
      TGPGraphics g(canvas.DC());
      std::unique_ptr<TGPFont> gpFont(TGPGraphics::FontFromTFont(&font));
      TGPSolidBrush black(0xFF000000);
      EXPECT_EQ(g.DrawString("Software Installer", gpFont.get(), TGPPointF(4, 4), nullptr, &black), GdipOk);
    }
    int dark = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 400; ++x) dark += 255 - int(canvas.Pixel(x, y) & 0xFF);
    return dark;
  };
  const int regular = ink(0), bold = ink(fsBold);
  EXPECT_GT(regular, 200);
  // Bold must carry more than 10% more ink than regular: with regular at 1000, bold has to exceed
  // 1100.
  EXPECT_GT(bold * 10, regular * 11) << "regular " << regular << ", bold " << bold;
}

TEST(GdiplusWrappers, FailuresAreRecordedNotRaised) {
  TGPGraphicsPath path;
  path.AddEllipse(0, 0, 40, 20);
  TGPPathGradientBrush brush(&path);
  ASSERT_NE(brush.NativeHandle(), nullptr);
  const int points = brush.PointCount();
  ASSERT_GT(points, 0);
  // One colour more than the path has points makes SetSurroundColors fail with
  // GdipInvalidParameter, which is returned and kept in LastStatus, while count is left as passed.
  std::vector<ARGB> colors(size_t(points) + 1, 0xFF00FF00);
  int count = points + 1;
  EXPECT_EQ(brush.SetSurroundColors(colors.data(), count), GdipInvalidParameter);
  EXPECT_EQ(count, points + 1);
  EXPECT_EQ(brush.LastStatus(), GdipInvalidParameter);
  // An empty list of interpolation colours is rejected the same way.
  EXPECT_EQ(brush.SetInterpolationColors(colors.data(), nullptr, 0), GdipInvalidParameter);

  // A graphics without a bitmap has no handle; its calls fail quietly.
  TGPGraphics none(static_cast<TGPImage*>(nullptr));
  EXPECT_EQ(none.NativeHandle(), nullptr);
  EXPECT_NE(none.Clear(0), GdipOk);
  EXPECT_EQ(none.SmoothingMode(), -1);
}

TEST(GdiplusWrappers, DrawTextRunMeasuresATrailingBlankAsAnI) {
  TDibCanvas canvas(400, 60);
  TGPGraphics g(canvas.DC());
  TFont font;
  font.SetName("Tahoma");
  font.SetSize(14);
  std::unique_ptr<TGPFont> gpFont(TGPGraphics::FontFromTFont(&font));
  TGPRectF measured;
  // The layout rectangle is wide enough that "abi" stays on one line; its measured size is the
  // reference for the run.
  g.MeasureString("abi", gpFont.get(), TGPRectF(10, 5, 1100, 40), nullptr, measured);

  RECT r{10, 5, 110, 45};
  // With kTextRunCalculate only the rectangle's right and bottom are set and the run's height is
  // returned, and nothing is drawn.
  const int height = g.DrawTextRun("ab ", 3, clNone, kTextRunCalculate, &font, r);
  // The run "ab " must end 6 units short of the measured "abi", rounded to whole pixels, from its
  // left edge at 10.
  EXPECT_EQ(r.right, 10 + std::lrint(measured.Width - 6));  // 2 + round((14 - 8) / 1.5)
  EXPECT_EQ(r.bottom, 5 + std::lrint(measured.Height));
  EXPECT_EQ(height, r.bottom - r.top);
  // Measuring alone draws nothing.
  EXPECT_EQ(canvas.Pixel(15, 20), 0xFFFFFFFFu);

  // A background is filled under the run, and the text drawn over it.
  RECT drawn{10, 5, 110, 45};
  font.SetColor(clBlack);
  // With flags 0 the run is drawn: the lime background is filled first, then the black text.
  g.DrawTextRun("ab ", 3, clLime, 0, &font, drawn);
  // Two pixels left of the run's right edge, on the second row, must be exactly lime (tolerance
  // 0), so the fill reaches the measured edge.
  EXPECT_TRUE(PixelNear(canvas.Pixel(drawn.right - 2, 6), 0xFF00FF00, 0));
  int dark = 0;
  for (int y = drawn.top; y < drawn.bottom; ++y)
    for (int x = drawn.left; x < drawn.right; ++x) dark += canvas.Pixel(x, y) == 0xFF000000u;
  EXPECT_GT(dark, 5);
}

// The pixels of a GDI bitmap, top row first, as 32-bit values.
std::vector<uint32_t> DibPixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for a top-down layout, so row 0 of the result is the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // 32-bit BI_RGB rows need no padding, so width times height entries hold the bitmap exactly.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(rows, height);
  return pixels;
}

// Every alpha with colour values at the ends and around the halves, and a
// row of one colour at the other's places: the splash pushes this bitmap
// where it pushed GDI+'s, so every byte must be GDI+'s own.
TEST(GdiplusWrappers, PremultipliedBitmapIsTheOneGdiplusMakes) {
  const uint8_t values[] = {0, 1, 2, 63, 64, 127, 128, 129, 191, 200, 253, 254, 255};
  // One column per alpha from 0 to 255, and three bands of 13 rows, 39 rows in all.
  const int width = 256, height = int(sizeof values) * 3;
  std::vector<uint32_t> pixels;
  for (int row = 0; row < height; ++row) {
    // v walks the values by row, and w picks from them with stride 7 and offset 3: row 1 has v = 1
    // and w = values[10] = 253.
    const uint32_t v = values[row % sizeof values], w = values[(row * 7 + 3) % sizeof values];
    // The three bands put v and w in different channels, the later ones with the complements 255 -
    // v and 255 - w.
    const uint32_t color = row < int(sizeof values) ? v << 16 | w << 8 | v
                           : row < 2 * int(sizeof values) ? w << 16 | v << 8 | (255 - v)
                                                        : v << 16 | (255 - w) << 8 | w;
    for (uint32_t alpha = 0; alpha < 256; ++alpha) pixels.push_back(alpha << 24 | color);
  }
  TGPBitmap bitmap(width, height, width * 4, kPixelFormat32bppARGB, reinterpret_cast<uint8_t*>(pixels.data()));
  HBITMAP theirs = nullptr;
  // GDI+'s own HBITMAP of the same pixels, made with background 0, is what each pixel of ours is
  // compared against.
  ASSERT_EQ(bitmap.GetHBITMAP(0, theirs), GdipOk);
  HBITMAP ours = CreatePremultipliedHBITMAP(pixels.data(), width, height);
  ASSERT_NE(ours, nullptr);
  const std::vector<uint32_t> expected = DibPixels(theirs, width, height), actual = DibPixels(ours, width, height);
  DeleteObject(theirs);
  DeleteObject(ours);
  int differing = 0;
  // Every differing pixel is counted, but only the first five are reported with the source value,
  // ours and GDI+'s.
  for (size_t i = 0; i < pixels.size(); ++i)
    if (actual[i] != expected[i] && differing++ < 5)
      ADD_FAILURE() << std::hex << "source " << pixels[i] << ": " << actual[i] << ", GDI+ " << expected[i];
  EXPECT_EQ(differing, 0);
}

}  // namespace
