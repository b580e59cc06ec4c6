// GDI+ images and the PNG graphic under Wine's GDI+.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "foundation/vdGDIPlusClasses.h"
#include "foundation/vxGraphicsBitmaps.h"

namespace gdiplus_images_test {

namespace {

class GdiPlusImages : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    vdGDIPlusAPIInitialize();
    vdPNGImageRegister();
  }
  static void TearDownTestSuite() {
    vdPNGImageUnregister();
    vdGDIPlusAPIFinalize();
  }
};

uint32_t PixelAt(TBitmap& bitmap, int x, int y) { return static_cast<uint32_t*>(bitmap.ScanLine(y))[x]; }

// A 16 x 16 premultiplied picture: red left half, half-transparent blue
// right half.
std::unique_ptr<TvdGPImage> TwoHalves() {
  std::vector<uint32_t> pixels(256);
  for (int i = 0; i < 256; ++i) pixels[size_t(i)] = (i % 16) < 8 ? 0xFFFF0000 : 0x80000080;
  return TvdGPImage::CreateFromPixels(16, 16, pixels, true);
}

}  // namespace

TEST_F(GdiPlusImages, PngSavedAndLoadedIsTheSameImage) {
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  TvdPNGImage png;
  png.ReplaceImage(TwoHalves());
  EXPECT_EQ(png.Width(), 16);
  EXPECT_TRUE(png.HasTranslucentPixels());
  TMemoryStream stream;
  png.SaveToStream(stream);
  ASSERT_GT(stream.Size(), 8);
  EXPECT_EQ(std::memcmp(stream.Memory(), "\x89PNG", 4), 0);
  stream.SetPosition(0);
  TvdPNGImage loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.Height(), 16);
  EXPECT_TRUE(loaded.SameImageAs(&png));

  // One alpha byte apart is another image.
  std::vector<uint32_t> pixels;
  png.Image()->GetPixels(pixels);
  pixels[5] = 0xFEFE0000;
  TvdPNGImage other;
  other.ReplaceImage(TvdGPImage::CreateFromPixels(16, 16, pixels, true));
  EXPECT_FALSE(other.SameImageAs(&png));
  TvdPNGImage empty1, empty2;
  EXPECT_TRUE(empty1.SameImageAs(&empty2));
}

// The graphic reports a change each time it takes another image: also a
// clone of its own (assigned from itself) and the empty image of a stream
// read to its end, never when it is handed the image it holds (nil on an
// empty graphic, an empty stream, an empty source).
TEST_F(GdiPlusImages, ChangesAreReportedWhenAnotherImageIsTaken) {
  TvdPNGImage holding, empty;
  int changes = 0;
  holding.OnChange = [&](TObject*) { ++changes; };
  empty.OnChange = [&](TObject*) { ++changes; };
  TMemoryStream nothing, readOut;
  readOut.WriteBuffer("twenty bytes of data", 20);
  struct TCase {
    const char* what;
    TvdPNGImage& graphic;
    std::function<void()> action;
    int changes;
    bool emptyAfter;
  };
  TvdPNGImage emptySource;
  const TCase cases[] = {
      {"nil into an empty graphic", empty, [&] { empty.ReplaceImage(nullptr); }, 0, true},
      {"an empty stream into an empty graphic", empty, [&] { empty.LoadFromStream(nothing); }, 0, true},
      {"a stream read to its end into an empty graphic", empty, [&] { empty.LoadFromStream(readOut); }, 1, true},
      {"an empty source into an empty graphic", empty, [&] { empty.Assign(&emptySource); }, 0, true},
      {"itself into an empty graphic", empty, [&] { empty.Assign(&empty); }, 0, true},
      {"itself", holding, [&] { holding.Assign(&holding); }, 1, false},
      {"another graphic", holding, [&] { holding.Assign(&emptySource); }, 1, true},
      {"an image", holding, [&] { holding.ReplaceImage(TwoHalves()); }, 1, false},
      {"an empty stream", holding, [&] { holding.LoadFromStream(nothing); }, 1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c.graphic == &holding && !holding.Image()) holding.ReplaceImage(TwoHalves());
    if (&c.graphic == &empty) empty.ReplaceImage(nullptr);
    TvdGPImage* before = c.graphic.Image();
    changes = 0;
    c.action();
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(c.graphic.Empty(), c.emptyAfter);
    if (c.changes && !c.emptyAfter) {
      EXPECT_NE(c.graphic.Image(), before);
      EXPECT_EQ(c.graphic.Width(), 16);
    }
  }
  // The clone a graphic takes of itself has the pixels it had.
  TvdPNGImage original;
  original.ReplaceImage(TwoHalves());
  holding.ReplaceImage(TwoHalves());
  holding.Assign(&holding);
  EXPECT_TRUE(holding.SameImageAs(&original));
}

// The wrappers live in GDI+'s memory while it is started and in ordinary
// memory while it is not; one made before a shutdown is freed after it
// without harm, and the null image never uses GDI+'s memory.
TEST_F(GdiPlusImages, WrappersLiveInGdiPlusMemoryWhileItIsStarted) {
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  std::unique_ptr<TvdGPImage> image = TwoHalves();
  EXPECT_TRUE(TvdGPBase::IsInGdiPlusMemory(dynamic_cast<const void*>(image.get())));
  auto graphicsOwner = std::make_unique<TBitmap>();
  graphicsOwner->SetSize(4, 4);
  auto graphics = std::make_unique<TvdGPGraphics>(graphicsOwner->Canvas()->Handle());
  EXPECT_TRUE(TvdGPBase::IsInGdiPlusMemory(graphics.get()));
  graphics.reset();
  std::unique_ptr<TvdGPImage> kept = TwoHalves();
  image.reset();

  vdUnloadGdiPlus();
  kept.reset();  // its memory went with the shutdown: nothing is given back
  auto made = std::unique_ptr<TvdGPImage>(new TvdGPImage());
  EXPECT_FALSE(TvdGPBase::IsInGdiPlusMemory(dynamic_cast<const void*>(made.get())));
  ASSERT_TRUE(vdGpIsLibraryAvailable());
  made.reset();  // ordinary memory, though GDI+ is back
  auto null = std::make_unique<TvdGPNullImage>();
  null.reset();
}

// Images are made of the class that registration found: the GDI+ image
// while the PNG graphic is registered, the empty one before and after.
TEST_F(GdiPlusImages, TheImageClassFollowsRegistration) {
  const std::vector<uint32_t> pixels(4, 0xFF102030);
  EXPECT_EQ(dynamic_cast<TvdGPNullImage*>(vdGpImageClass().get()), nullptr);
  EXPECT_EQ(TvdGPImage::CreateFromPixels(2, 2, pixels, true)->GetWidth(), 2);
  vdPNGImageUnregister();
  EXPECT_NE(dynamic_cast<TvdGPNullImage*>(vdGpImageClass().get()), nullptr);
  EXPECT_EQ(TvdGPImage::CreateFromPixels(2, 2, pixels, true)->GetWidth(), 0);
  vdPNGImageRegister();
  EXPECT_EQ(dynamic_cast<TvdGPNullImage*>(vdGpImageClass().get()), nullptr);
}

TEST_F(GdiPlusImages, ShortStreamsGiveEmptyImagesAndBitmapsLoadOpaque) {
  TMemoryStream shortStream;
  shortStream.WriteBuffer("\x89PNG\r\n\x1a\n12345", 13);
  shortStream.SetPosition(0);
  TvdPNGImage png;
  png.LoadFromStream(shortStream);
  EXPECT_TRUE(png.Empty());
  // Transparent whether or not it holds an image, and through the base class.
  EXPECT_TRUE(static_cast<const TGraphic&>(png).Transparent());
  EXPECT_EQ(png.Width(), 0);

  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->Brush()->SetColor(RGBColor(10, 20, 30));
  bitmap.Canvas()->FillRect(TRect(0, 0, 3, 2));
  TMemoryStream bmp;
  bitmap.SaveToStream(bmp);
  bmp.SetPosition(0);
  png.LoadFromStream(bmp);
  ASSERT_EQ(png.Width(), 3);
  EXPECT_FALSE(png.HasTranslucentPixels());
  EXPECT_EQ(png.Image()->Pixels()[0], 0xFF0A141Eu);
}

TEST_F(GdiPlusImages, AlphaScalesThroughTheColourMatrix) {
  TvdPNGImage png;
  png.ReplaceImage(TwoHalves());
  auto draw = [&](uint8_t alpha) {
    TvxBitmap32 dest(TvxBitmap32::CreateSized, 16, 16);
    dest.Canvas()->Brush()->SetColor(clWhite);
    dest.Canvas()->FillRect(TRect(0, 0, 16, 16));
    TvdGPGraphics graphics(dest.Canvas()->Handle());
    png.Image()->DrawTo(graphics.Handle(), TRect(0, 0, 16, 16), alpha, TRect(0, 0, 16, 16));
    graphics.ReleaseHandle();
    return PixelAt(dest, 3, 3) & 0xFFFFFF;
  };
  EXPECT_EQ(draw(255), 0xFF0000u);
  // Red at alpha 128/255 over white: green and blue 255 * 127/255.
  const uint32_t half = draw(128);
  EXPECT_GE((half >> 16) & 0xFF, 0xFDu);
  EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 3);
}

TEST_F(GdiPlusImages, TilingByTextureAndByDrawingAgree) {
  // A 16 x 16 picture with a marked corner, tiled over 40 x 40 at (4, 4).
  std::vector<uint32_t> pixels(256, 0xFF00FF00);
  pixels[0] = 0xFFFF0000;
  std::unique_ptr<TvdGPImage> image = TvdGPImage::CreateFromPixels(16, 16, pixels, true);
  auto tile = [&](bool texture) {
    auto dest = std::make_unique<TvxBitmap32>(TvxBitmap32::CreateSized, 48, 48);
    dest->Canvas()->Brush()->SetColor(clWhite);
    dest->Canvas()->FillRect(TRect(0, 0, 48, 48));
    TvdGPGraphics graphics(dest->Canvas()->Handle());
    const TRect area(4, 4, 44, 44), source(0, 0, 16, 16);
    if (texture)
      EXPECT_TRUE(vdGpTileByTexture(graphics.Handle(), area, source, image->Handle()));
    else
      vdGpTileByDrawing(graphics.Handle(), area, source, image->Handle());
    graphics.ReleaseHandle();
    return dest;
  };
  for (bool texture : {true, false}) {
    SCOPED_TRACE(texture ? "texture" : "drawing");
    auto dest = tile(texture);
    for (int cell : {4, 20, 36}) {
      EXPECT_EQ(PixelAt(*dest, cell, cell) & 0xFFFFFF, 0xFF0000u) << "corner of the tile at " << cell;
      EXPECT_EQ(PixelAt(*dest, cell + 1, cell) & 0xFFFFFF, 0x00FF00u);
    }
    EXPECT_EQ(PixelAt(*dest, 43, 43) & 0xFFFFFF, 0x00FF00u);  // the last tile cut at 8
    EXPECT_EQ(PixelAt(*dest, 44, 44) & 0xFFFFFF, 0xFFFFFFu);  // nothing past the area
    EXPECT_EQ(PixelAt(*dest, 3, 3) & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST_F(GdiPlusImages, RegisteredForTheExtension) {
  EXPECT_TRUE(bool(TPicture::FindFileFormat("png")));
  std::unique_ptr<TvdGPImage> image = TwoHalves();
  std::unique_ptr<TBitmap> bitmap = image->ToBitmap();
  EXPECT_EQ(bitmap->Width(), 16);
  EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
  EXPECT_EQ(PixelAt(*bitmap, 1, 1), 0xFFFF0000u);
}

namespace {

// What the device itself says: GDI+ draws through a 32-bit buffer on it.
bool DeviceAsksForBuffer(HDC dc) {
  return GetDeviceCaps(dc, BITSPIXEL) < 17 || GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER ||
         GetDeviceCaps(dc, NUMCOLORS) > 1;
}

// A memory DC holding a DIB section of that depth (a paletted one with a
// grey colour table).
struct TMemoryDevice {
  explicit TMemoryDevice(WORD bits) : dc(CreateCompatibleDC(nullptr)) {
    struct {
      BITMAPINFOHEADER Header;
      RGBQUAD Colors[256];
    } info{};
    info.Header.biSize = sizeof info.Header;
    info.Header.biWidth = 8;
    info.Header.biHeight = 8;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = bits;
    for (int i = 0; i < 256; ++i) info.Colors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    void* pixels = nullptr;
    bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~TMemoryDevice() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

}  // namespace

// Every device gets its own answer: the screen, a window, memory DCs of an
// 8-, a 16- and a 32-bit bitmap, asked twice each in turns.
TEST_F(GdiPlusImages, DoubleBufferAnswerIsEachDevicesOwn) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC screen = GetDC(nullptr);
  HDC windowDC = GetDC(window);
  TMemoryDevice deep(32), shallow(16), paletted(8);
  ASSERT_NE(paletted.bitmap, nullptr);
  for (int round = 0; round < 2; ++round)
    for (HDC dc : {screen, windowDC, paletted.dc, shallow.dc, deep.dc}) EXPECT_EQ(vdGpNeedsDoubleBuffer(dc), DeviceAsksForBuffer(dc));
  ReleaseDC(window, windowDC);
  ReleaseDC(nullptr, screen);
  DestroyWindow(window);
}

// A buffered drawing: each pixel lands where it was drawn, what it leaves
// inside the device's clip keeps the device's earlier pixels, and nothing
// outside the clip changes.
TEST_F(GdiPlusImages, BufferedDrawingLandsInPlaceWithinTheClip) {
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetWidth(60);
  target.SetHeight(40);
  HDC dc = target.Canvas()->Handle();
  PatBlt(dc, 0, 0, 60, 40, WHITENESS);
  SetPixel(dc, 29, 10, RGB(0, 255, 0));
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 10, 5, 30, 25);
  {
    TvdGPBufferedGraphics graphics(dc, TRect(0, 0, 59, 39));
    HDC buffer = graphics.AcquireDC();
    const RECT red = {4, 4, 28, 30};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(buffer, &red, brush);
    DeleteObject(brush);
    SetPixel(buffer, 25, 15, RGB(0, 0, 0));
    graphics.ReleaseAcquiredDC(buffer);
  }
  RestoreDC(dc, saved);
  GdiFlush();
  struct Expect {
    int x, y;
    uint32_t rgb;
  };
  for (const Expect& e : {Expect{10, 5, 0xFF0000}, Expect{27, 24, 0xFF0000}, Expect{25, 15, 0x000000},
                          Expect{24, 15, 0xFF0000}, Expect{26, 15, 0xFF0000}, Expect{29, 10, 0x00FF00},
                          Expect{28, 10, 0xFFFFFF}, Expect{9, 5, 0xFFFFFF}, Expect{10, 4, 0xFFFFFF},
                          Expect{20, 25, 0xFFFFFF}, Expect{4, 4, 0xFFFFFF}})
    EXPECT_EQ(PixelAt(target, e.x, e.y) & 0xFFFFFF, e.rgb) << e.x << "," << e.y;
}

// Buffered paints one after another and one inside another, on two
// targets: each lands where it is drawn and nowhere else, a large paint
// before a small one leaves nothing of its own in it, and a clip, a
// window origin or a brush left set on one paint's device does not reach
// the next.
TEST_F(GdiPlusImages, BufferedPaintsInTurnAndNestedStayTheirOwn) {
  auto makeTarget = [](TBitmap& target, int w, int h) {
    target.SetPixelFormat(pf32bit);
    target.SetWidth(w);
    target.SetHeight(h);
    PatBlt(target.Canvas()->Handle(), 0, 0, w, h, WHITENESS);
  };
  auto fill = [](TvdGPGraphics& graphics, const RECT& r, COLORREF colour) {
    HDC dc = graphics.AcquireDC();
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    graphics.ReleaseAcquiredDC(dc);
  };
  TBitmap large, small;
  makeTarget(large, 120, 90);
  makeTarget(small, 30, 20);
  {
    TvdGPBufferedGraphics outer(large.Canvas()->Handle(), TRect(0, 0, 120, 90));
    fill(outer, RECT{0, 0, 120, 90}, RGB(255, 0, 0));
    {
      // Inside the outer paint, on the other target.
      TvdGPBufferedGraphics inner(small.Canvas()->Handle(), TRect(5, 5, 25, 15));
      fill(inner, RECT{5, 5, 25, 15}, RGB(0, 0, 255));
    }
    // Left set on the outer paint's device.
    HDC dc = outer.AcquireDC();
    IntersectClipRect(dc, 0, 0, 2, 2);
    SetWindowOrgEx(dc, 40, 40, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    outer.ReleaseAcquiredDC(dc);
  }
  {
    TvdGPBufferedGraphics next(small.Canvas()->Handle(), TRect(10, 2, 20, 18));
    fill(next, RECT{12, 4, 18, 16}, RGB(0, 255, 0));
    HDC dc = next.AcquireDC();
    PatBlt(dc, 10, 2, 1, 1, PATCOPY);
    next.ReleaseAcquiredDC(dc);
  }
  GdiFlush();
  EXPECT_EQ(PixelAt(large, 0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PixelAt(large, 119, 89) & 0xFFFFFF, 0xFF0000u);
  struct Expect {
    int x, y;
    uint32_t rgb;
  };
  for (const Expect& e : {Expect{5, 5, 0x0000FF}, Expect{24, 14, 0x0000FF}, Expect{11, 5, 0x0000FF},
                          Expect{12, 4, 0x00FF00}, Expect{17, 15, 0x00FF00}, Expect{15, 10, 0x00FF00},
                          Expect{10, 2, 0xFFFFFF}, Expect{19, 17, 0xFFFFFF}, Expect{4, 4, 0xFFFFFF},
                          Expect{25, 15, 0xFFFFFF}, Expect{21, 3, 0xFFFFFF}, Expect{0, 0, 0xFFFFFF}})
    EXPECT_EQ(PixelAt(small, e.x, e.y) & 0xFFFFFF, e.rgb) << e.x << "," << e.y;
}

}  // namespace gdiplus_images_test
